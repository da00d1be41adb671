#pragma once
// Runs one of the built programs (tribolog-cli, the companions) in a test's folder, as a user or cron would, and
// captures what it printed.

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tribolog::test {

struct RunResult {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs TRIBOLOG_BIN_DIR/`name` with `args` in `dir` (its program directory) under LC_ALL=`locale`, without a
// display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset), so the companions run windowless.
RunResult RunProgram(const TempDir& dir, const std::string& name, const std::vector<std::string>& args,
                     const std::string& locale = "C");

inline RunResult RunCli(const TempDir& dir, const std::vector<std::string>& args, const std::string& locale = "C") {
    return RunProgram(dir, "tribolog-cli", args, locale);
}

}  // namespace tribolog::test
