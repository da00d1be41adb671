#pragma once
// A test peer written in Python (a webhook receiver, a mail sink): the script is started with its arguments,
// prints the port it listens on as its first line, and ends when its standard input closes.

#include <string>
#include <vector>

namespace tribolog::test {

class PythonPeer {
public:
    // Starts `script` (a path) with `args`; Port() is 0 when it did not come up.
    PythonPeer(const std::string& script, const std::vector<std::string>& args);
    ~PythonPeer();
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;
    int Port() const { return port_; }

private:
    int pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
};

}  // namespace tribolog::test
