/*
 * Merges the inherited environment with the requested changes, then builds null-terminated pointer
 * arrays over strings the object owns. Exec passes those arrays on unchanged, so construction must
 * come before the fork.
 */
#include "support/prepared_program.h"

#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace tribolog::test {

namespace {

std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

PreparedProgram::PreparedProgram(std::string program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment) {
    args_.push_back(std::move(program));
    args_.insert(args_.end(), args.begin(), args.end());
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::string name = NameOf(entry);
        const bool changed = std::any_of(environment.begin(), environment.end(),
                                         [&name](const std::string& change) { return NameOf(change) == name; });
        // A variable named in the changes is dropped whether it is set or removed: given
        // "LC_ALL=C" and "DISPLAY", both inherited entries go and only LC_ALL=C is added below.
        if (!changed) environment_.push_back(entry);
    }
    for (const std::string& change : environment) {
        if (change.find('=') != std::string::npos) environment_.push_back(change);
    }
    // The pointers are taken once every string is in place, so none of them moves afterwards.
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    for (std::string& e : environment_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
}

// _exit is reached only when exec fails; it skips exit handlers and stdio buffers copied from the
// parent.
void PreparedProgram::Exec(bool search) const {
    if (search) {
        ::execvpe(argv_[0], argv_.data(), envp_.data());
    } else {
        ::execve(argv_[0], argv_.data(), envp_.data());
    }
    ::_exit(127);
}

}  // namespace tribolog::test
