#pragma once
// A PostgreSQL server of the test's own: initdb into a fresh folder under /tmp, the server run as an unprivileged
// user (nobody when the tests run as root, where initdb refuses to run), listening only on a socket in that
// folder, stopped and removed with the object. Nothing depends on a server the machine runs already.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tribolog::test {

class PgServer {
public:
    // Makes the cluster, starts it and creates the login role "tribolog" (owner of the database "tribolog").
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Empty when the server runs; otherwise what went wrong.
    const std::string& Problem() const { return problem_; }
    // A connection string for the database "tribolog" as `user` (no password in it).
    std::string Url(const std::string& user = "tribolog") const;
    // The password of the role "tribolog".
    static constexpr const char* kPassword = "s3cret;'pw";

    bool Start();
    void Stop();  // a fast shutdown
    bool Running() const { return pid_ > 0; }
    // The server and every process it started stop where they are (SIGSTOP), as a hung machine would, and go on.
    void Pause();
    void Resume();

    // One statement run as the superuser; the first column of each row.
    std::vector<std::string> Query(const std::string& sql) const;
    // A number from a one-value query (-1 when it fails).
    long Count(const std::string& sql) const;

private:
    std::string folder_;  // ends without "/"
    std::string problem_;
    pid_t pid_ = -1;
};

}  // namespace tribolog::test
