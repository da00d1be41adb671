// tribolog-web as an installer starts it: it refuses the plant network without a password and TLS, makes the
// stored form of a password, serves a folder on the port it prints and stops cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "station/passwords.h"
#include "support/run_program.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

// tribolog-web started with `args` and `input` on its standard input; its standard output is read line by line.
struct Started {
    Started(const std::vector<std::string>& args, const std::string& input, const test::TempDir& dir) {
        const std::string program = std::string(TRIBOLOG_BIN_DIR) + "/tribolog-web";
        dir.Write(".stdin", input);
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(::open(dir.File(".stdin").c_str(), O_RDONLY), 0);
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::setenv("LC_ALL", "C", 1);
            std::vector<std::string> copy = args;
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        stdout_ = ::fdopen(out[0], "r");
    }
    ~Started() {
        if (pid > 0) Wait(SIGKILL);
        std::fclose(stdout_);
    }
    std::string Line() {
        char buffer[512];
        if (!std::fgets(buffer, sizeof buffer, stdout_)) return "";
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    // Sends `signal` (0: none) and returns the exit status, -1 when it did not exit normally.
    int Wait(int signal) {
        if (signal) ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
    std::FILE* stdout_ = nullptr;
};

TEST(WebProgram, RefusesThePlantNetworkWithoutPasswordAndTls) {
    test::WebStation fx;
    fx.dir.Write("SITE.INI", "[web]\r\nlisten=0.0.0.0\r\n");
    auto r = test::RunProgram(fx.dir, "tribolog-web", {"--dir", fx.dir.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("will not start: listening on 0.0.0.0"), std::string::npos) << r.err;
    fx.dir.Write("SITE.INI", "[web]\r\npassword=" + HashPassword("s3cret") + "\r\n");
    r = test::RunProgram(fx.dir, "tribolog-web", {"--dir", fx.dir.Path(), "--listen", "192.0.2.1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("needs TLS"), std::string::npos) << r.err;
    EXPECT_EQ(test::RunProgram(fx.dir, "tribolog-web", {"--port", "80"}).status, 2);  // no folder given
}

TEST(WebProgram, HashesAPasswordAndServesAFolderUntilStopped) {
    test::WebStation fx;
    {
        Started hash({"--hash-password"}, "s3cret\n", fx.dir);
        const std::string stored = hash.Line();
        EXPECT_TRUE(IsHashedPassword(stored)) << stored;
        EXPECT_TRUE(VerifyPassword("s3cret", stored));
        EXPECT_EQ(hash.Wait(0), 0);
    }
    fx.Add("Doe", "Jane", "ESD-1");
    fx.SaveNames();
    Started web({"--dir", fx.dir.Path(), "--port", "0"}, "", fx.dir);
    const std::string line = web.Line();
    ASSERT_EQ(line.rfind("Serving http://127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(25));
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/api/today");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("\"name\":\"Doe, Jane\""), std::string::npos);
    EXPECT_EQ(web.Wait(SIGTERM), 0);
}

}  // namespace
}  // namespace tribolog::web
