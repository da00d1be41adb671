#pragma once
// Launcher over QProcess: programs with argument lists (never a shell string built from settings), the site's
// batch files with /bin/sh, documents and web addresses with the desktop's handler (xdg-open). None of them
// inherits the mail password.

#include "base/launcher.h"

namespace tribolog {

class QtLauncher final : public Launcher {
public:
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      bool minimized = false) override;
    bool StartBatchFile(const std::string& path) override;
    bool OpenDocument(const std::string& pathOrUrl) override;
};

}  // namespace tribolog
