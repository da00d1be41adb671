#pragma once
// A program with its arguments and environment made ready before a fork. Between fork and exec, the child of a
// process with threads may only call what is async-signal-safe: another thread may have held the allocator's lock
// at the fork (the sanitizers' allocator too), and an allocation in the child then waits for ever. So everything
// the child needs is built here, in the parent, and the child only calls dup2, chdir, open and Exec().

#include <string>
#include <vector>

namespace tribolog::test {

class PreparedProgram {
public:
    // `environment` changes this process's environment for the child: "NAME=VALUE" sets NAME, "NAME" removes it.
    PreparedProgram(std::string program, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {});
    PreparedProgram(const PreparedProgram&) = delete;
    PreparedProgram& operator=(const PreparedProgram&) = delete;

    // In the forked child: replaces it with the program; exits 127 when it cannot be started. `search` looks the
    // program up on PATH when it names no folder.
    [[noreturn]] void Exec(bool search = false) const;

private:
    std::vector<std::string> args_, environment_;
    std::vector<char*> argv_, envp_;
};

}  // namespace tribolog::test
