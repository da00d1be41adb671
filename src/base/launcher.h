#pragma once
// Starting other programs and opening documents. Programs get an argument list, never a shell string built
// from settings; the site's batch files are shell scripts run with /bin/sh.

#include <string>
#include <vector>

namespace tribolog {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts without waiting; false when the program cannot be started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              bool minimized = false) = 0;
    // Runs a site batch file (SYNCH.BAT, M1Task.BAT, ...) with /bin/sh without waiting.
    virtual bool StartBatchFile(const std::string& path) = 0;
    // Opens a document or web address with the desktop's default program; false on failure.
    virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
};

}  // namespace tribolog
