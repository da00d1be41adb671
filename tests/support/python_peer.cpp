/*
 * Starts the script with one pipe on its standard input and another on its standard output. The
 * constructor blocks until the first output line gives the port; the destructor ends the peer by
 * closing its input.
 */
#include "support/python_peer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "base/file_util.h"
#include "support/prepared_program.h"

namespace tribolog::test {

PythonPeer::PythonPeer(const std::string& script, const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) return;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    const std::string python = FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::vector<std::string> words = {script};
    words.insert(words.end(), args.begin(), args.end());
    const PreparedProgram prepared(python, words);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        // The search matters only for the bare "python3"; a path with a slash is used as it is.
        prepared.Exec(true);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    stdinFd_ = toChild[1];
    // Programs started later must not inherit it, or the peer never sees its input close.
    ::fcntl(stdinFd_, F_SETFD, FD_CLOEXEC);
    std::string line;
    char c;
    while (::read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fromChild[0]);
    // A peer that exits without printing ends the read loop, since the parent has closed its own
    // write end; the empty line then gives port 0.
    port_ = std::atoi(line.c_str());
}

PythonPeer::~PythonPeer() {
    // Closing comes before waiting: the script runs until its input ends, so the reverse order
    // would hang.
    if (stdinFd_ >= 0) ::close(stdinFd_);
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

}  // namespace tribolog::test
