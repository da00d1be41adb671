#pragma once
// A launcher that starts nothing and keeps, in order, what it was asked to start: programs with their arguments,
// batch files as ("/bin/sh", {path}), documents as ("open", {path}).

#include <string>
#include <utility>
#include <vector>

#include "base/launcher.h"

namespace tribolog::test {

struct RecordingLauncher : Launcher {
    using Start = std::pair<std::string, std::vector<std::string>>;
    std::vector<Start> started;
    bool succeed = true;

    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool) override {
        started.emplace_back(program, arguments);
        return succeed;
    }
    bool StartBatchFile(const std::string& path) override { return StartProgram("/bin/sh", {path}, false); }
    bool OpenDocument(const std::string& path) override { return StartProgram("open", {path}, false); }
};

}  // namespace tribolog::test
