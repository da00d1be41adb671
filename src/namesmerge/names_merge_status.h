#pragma once
// What the names merge shows while it runs: the status line, the file being read with its line count, and the
// file written with its record count. The Names window shows them in its labels; without a window they go to the
// terminal. Every method has an empty default.

#include <string>

namespace tribolog {

class NamesMergeStatus {
public:
    virtual ~NamesMergeStatus() = default;
    virtual void ShowStatus(const std::string& text) {}
    virtual void ShowInputFile(const std::string& path) {}
    virtual void ShowInputLines(long lines) {}
    virtual void ShowOutputFile(const std::string& path) {}
    virtual void ShowOutputLines(long records) {}
};

}  // namespace tribolog
