#pragma once
// A CUPS server of the test's own: cupsd in the foreground with its configuration, spool and socket in a fresh
// folder under /tmp (no network port), raw queues that send every job to /dev/null and keep its files, stopped
// and removed with the object. Programs reach it through CUPS_SERVER, which Start sets for this process.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tribolog::test {

class CupsServer {
public:
    // Starts cupsd with the queues `printers`, the first of them the default.
    explicit CupsServer(const std::vector<std::string>& printers);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Empty when the server runs; otherwise what went wrong (cupsd missing: see Installed).
    const std::string& Problem() const { return problem_; }
    static bool Installed();

    struct Job {
        std::string name;      // job-name
        std::string printer;   // the queue, from job-printer-uri
        std::string document;  // the file CUPS kept of what was printed
    };
    // The jobs the server took so far, oldest first; waits up to `seconds` for `count` of them.
    std::vector<Job> Jobs(size_t count, int seconds = 20) const;

private:
    std::string folder_;
    std::string problem_;
    std::string oldServer_;
    bool hadServer_ = false;
    pid_t pid_ = -1;
};

}  // namespace tribolog::test
