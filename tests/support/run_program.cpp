/*
 * Forks a child that sends its output to two files in the test's folder, waits for it, then reads
 * the files back. With files instead of pipes, a long output cannot block the child while the
 * parent waits.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/file_util.h"
#include "support/prepared_program.h"

namespace tribolog::test {

RunResult RunProgram(const TempDir& dir, const std::string& name, const std::vector<std::string>& args,
                     const std::string& locale) {
    const std::string program = std::string(TRIBOLOG_BIN_DIR) + "/" + name;
    const std::string outPath = dir.File(".run-out"), errPath = dir.File(".run-err");
    const PreparedProgram prepared(program, args,
                                   {"LC_ALL=" + locale, "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    pid_t pid = ::fork();
    if (pid == 0) {
        // 126 marks a folder that could not be entered, apart from Exec's 127 for a program that
        // did not start.
        if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
        ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        prepared.Exec();
    }
    RunResult result;
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A program killed by a signal has no exit status and gives -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    ReadWholeFile(outPath, result.out);
    ReadWholeFile(errPath, result.err);
    DeleteFile(outPath);
    DeleteFile(errPath);
    return result;
}

}  // namespace tribolog::test
