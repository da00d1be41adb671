// tribolog-web as an installer starts it: it refuses the plant network without a password and TLS, makes the
// stored form of a password, serves a folder on the port it prints and stops cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include "station/passwords.h"
#include "support/run_program.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

using test::StartedWeb;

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
        StartedWeb hash({"--hash-password"}, "s3cret\n", fx.dir);
        const std::string stored = hash.Line();
        EXPECT_TRUE(IsHashedPassword(stored)) << stored;
        EXPECT_TRUE(VerifyPassword("s3cret", stored));
        EXPECT_EQ(hash.Wait(0), 0);
    }
    fx.Add("Doe", "Jane", "ESD-1");
    fx.SaveNames();
    StartedWeb web({"--dir", fx.dir.Path(), "--port", "0"}, "", fx.dir);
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
