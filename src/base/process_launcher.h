#pragma once
// The launcher of the station and of the programs without windows (tribolog-cli): programs with argument lists (never
// a shell string built from settings), the site's batch files with /bin/sh in their own folder, documents and web
// addresses with the desktop's handler (xdg-open). Each starts detached, in a session of its own with standard input
// from /dev/null, and is never waited for. Names come in Windows-1252, as the settings hold them, and are found in any
// letter case. What only this program may know (the mail password) is not passed on.

#include <string>
#include <vector>

#include "base/launcher.h"

namespace tribolog {

class ProcessLauncher final : public Launcher {
public:
    // `withheld`: environment variables the started programs do not inherit.
    explicit ProcessLauncher(std::vector<std::string> withheld = {}) : withheld_(std::move(withheld)) {}

    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      bool minimized = false) override;
    bool StartBatchFile(const std::string& path) override;
    bool OpenDocument(const std::string& pathOrUrl) override;

private:
    bool Start(const std::vector<std::string>& args, const std::string& folder) const;

    std::vector<std::string> withheld_;
};

}  // namespace tribolog
