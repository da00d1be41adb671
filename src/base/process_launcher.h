#pragma once
// Launcher for the programs without windows (tribolog-cli): programs and the site's batch files are started
// detached, in a session of their own with standard input from /dev/null, and never waited for; documents open
// with xdg-open.

#include "base/launcher.h"

namespace tribolog {

class ProcessLauncher final : public Launcher {
public:
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      bool minimized = false) override;
    // Runs in the batch file's own folder, as the site wrote it to.
    bool StartBatchFile(const std::string& path) override;
    bool OpenDocument(const std::string& pathOrUrl) override;
};

}  // namespace tribolog
