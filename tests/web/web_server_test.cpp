// The web server on loopback, as a browser or a plant system reaches it: pages and /api/, the log followed as it
// grows and when it shrinks, reports made into a scratch folder, and what it refuses (writes, climbing paths,
// strangers, a wrong password), over plain HTTP and TLS.
#include "web/web_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/passwords.h"
#include "support/local_zone.h"
#include "web/guarded_connection.h"
#include "web/login_limiter.h"
#include "web/report_runner.h"
#include "web/reports_page.h"
#include "web/station_monitor.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

using nlohmann::json;
using test::WebStation;

// Results of a test that counts as passed. At 34 characters it makes a log line of 101 bytes, a
// number the station list is checked against below.
const char* const kGood = "Wok, Lok, Rok, 01.25, 12.50, 10.00";

// tribolog-web's server over a test station, answering on a free loopback port until the test ends.
struct Served {
    // The log and names are read once before the server starts, so the first request finds a
    // filled monitor. The caller's access settings are kept except for the port.
    explicit Served(WebStation& fx, WebAccess access = {})
        : monitor(fx.station), reports(MakeDateFormatsFor("C")), server(monitor, reports, Port0(access)) {
        {
            // The monitor is refreshed under its mutex; the inner braces release it before the
            // server's thread exists and needs it.
            std::lock_guard<std::mutex> lock(monitor.Mutex());
            monitor.Refresh();
        }
        // Bind runs on the test's own thread, so `port` is set before the serving thread starts
        // and before a client is made from it.
        port = server.Bind();
        thread = std::thread([this] { server.Run(); });
    }
    // Stop has to come first, since join waits for Run to return. The join must happen here
    // because the thread uses the members, which are destroyed after this body, and a std::thread
    // destroyed while joinable ends the program.
    ~Served() {
        server.Stop();
        thread.join();
    }
    // Works on a copy, so one WebAccess can be used for several servers. Port 0 asks the system
    // for a free port, which Bind then returns.
    static WebAccess Port0(WebAccess a) {
        a.port = 0;
        return a;
    }
    // Paths are given already percent-encoded, as a browser sends them.
    std::unique_ptr<httplib::Client> Client() {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Without this the client could encode the percent signs again, and "%20" would arrive as
        // "%2520".
        c->set_url_encode(false);
        return c;
    }
    // For requests that should succeed: a missing answer or a status other than 200 fails the test
    // but does not stop it. The body is parsed even after a wrong status, so a body that is not
    // JSON throws. Tests of refusals use Client or Raw instead.
    json Api(const std::string& path) {
        auto res = Client()->Get(path.c_str());
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << path << " " << res->body;
        return json::parse(res->body);
    }
    // The status line of a request sent byte for byte, so nothing in between tidies its path, from the loopback
    // address `from`.
    std::string Raw(const std::string& request, const char* from = "127.0.0.1") {
        const int fd = Connect(from);
        std::string answer;
        // When the connection or the write fails, `answer` stays empty and the comparison in the
        // test fails with "".
        if (fd >= 0 && ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[256];
            // One read is made, and what follows the first line break is dropped; the callers
            // compare the status line alone.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) answer.assign(buffer, static_cast<size_t>(n));
        }
        if (fd >= 0) ::close(fd);
        return answer.substr(0, answer.find("\r\n"));
    }
    // A connection from the loopback address `from`; -1 when none.
    int Connect(const char* from) const {
        // Binding the local end before connecting is what makes the server see `from` as the
        // client's address. The local port stays 0, so the system picks one. The caller closes the
        // returned descriptor.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Whether a TLS 1.2 client that offers only `suite` completes its handshake.
    bool Tls12Handshake(const char* suite) const {
        SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
        bool done = false;
        if (SSL_CTX_set_cipher_list(ctx, suite) == 1) {
            const int fd = Connect("127.0.0.1");
            SSL* ssl = SSL_new(ctx);
            SSL_set_fd(ssl, fd);
            done = SSL_connect(ssl) == 1;
            SSL_free(ssl);
            ::close(fd);
        }
        SSL_CTX_free(ctx);
        return done;
    }

    // The order of declaration matters: `server` is built from `monitor` and `reports`, so they
    // must be constructed before it and destroyed after it.
    StationMonitor monitor;
    ReportRunner reports;
    WebServer server;
    int port = -1;
    std::thread thread;
};

// Finds the first employee of that name in an answer of /api/today. "absent" is this helper's own
// word for a name that is not in the list, so a test can tell a filtered-out person from one who
// is "not-tested".
std::string StateOf(const json& today, const std::string& name) {
    for (const json& e : today["employees"]) {
        if (e["name"] == name) return e["state"];
    }
    return "absent";
}

// Two people who differ in what the tests need: Doe has a wrist limit of 10 of her own, and Gómez
// has accented letters, written as single bytes (\xf3, \xe9) as the station's files hold them. The
// limit is set through Add's reference before the second Add and before SaveNames writes the file.
WebStation& Station(WebStation& fx) {
    fx.Add("Doe", "Jane", "ESD-1234").WristMax = 10;
    fx.Add("G\xf3mez", "Jos\xe9", "QA-7");
    fx.SaveNames();
    return fx;
}

TEST(WebServer, PagesAndApi) {
    const test::LocalZone utc("UTC0");
    WebStation fx;
    Station(fx);
    fx.Log("Doe, Jane", "ESD-1234", "03-14-2004", "07:00:00", kGood);
    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:00:00", "Whi, Lok, Rok, 12.00, 12.50, 10.00");
    fx.Log("G\xf3mez, Jos\xe9", "QA-7", "03-15-2004", "07:10:00", kGood);
    test::TempDir other;
    other.Write("Log.txt", WebStation::LogLine("Doe, Jane", "ESD-1234", "03-12-2004", "06:59:58", kGood));
    fx.dir.Write("NetList.txt", other.Path() + "\r\n/nonexistent/station\r\n");
    Served s(fx);

    auto page = s.Client()->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("data-name=\"G\xc3\xb3mez, Jos\xc3\xa9\" data-state=\"passed\""), std::string::npos);
    EXPECT_NE(page->body.find("data-name=\"Doe, Jane\" data-state=\"failed\""), std::string::npos);
    EXPECT_NE(page->body.find("<script src=\"/static/today.js\">"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), 0u);

    const json today = s.Api("/api/today");
    EXPECT_EQ(today["date"], "2004-03-15");
    EXPECT_EQ(today["counts"]["required"], 2);
    EXPECT_EQ(today["counts"]["failed"], 1);
    EXPECT_EQ(StateOf(s.Api("/api/today?workgroup=QA"), "Doe, Jane"), "absent");
    EXPECT_EQ(StateOf(s.Api("/api/today?name=g%C3%B3mez"), "G\xc3\xb3mez, Jos\xc3\xa9"), "passed");

    const json doe = s.Api("/api/employee?name=doe,%20jane&from=3/1/2004&to=3/15/2004");
    EXPECT_EQ(doe["name"], "Doe, Jane");
    EXPECT_EQ(doe["limits"]["wristHigh"], 10.0);
    EXPECT_EQ(doe["limits"]["wristLow"], nullptr);  // automatic: the tester's limits
    ASSERT_EQ(doe["tests"].size(), 2u);
    EXPECT_EQ(doe["tests"][1]["wrist"]["result"], "high");
    EXPECT_EQ(doe["tests"][1]["wrist"]["megohms"], 12.0);
    EXPECT_EQ(doe["tests"][1]["inOrder"], false);
    EXPECT_EQ(s.Api("/api/employee?name=Doe,%20Jane&from=3/15/2004")["tests"].size(), 1u);

    auto chart = s.Client()->Get("/employee?name=Doe%2C+Jane");
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->body.find("<svg id=\"resistance-chart\""), std::string::npos);
    EXPECT_NE(chart->body.find("class=\"failure\""), std::string::npos);
    EXPECT_NE(chart->body.find("wrist high 10.00"), std::string::npos);

    auto nobody = s.Client()->Get("/api/employee?name=Nobody,%20Here");
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->status, 404);
    EXPECT_TRUE(json::parse(nobody->body).contains("error"));
    auto badPeriod = s.Client()->Get("/api/employee?name=Doe,%20Jane&from=yesterday");
    ASSERT_TRUE(badPeriod);
    EXPECT_EQ(badPeriod->status, 400);

    const json stations = s.Api("/api/stations");
    ASSERT_EQ(stations["stations"].size(), 2u);
    EXPECT_EQ(stations["stations"][0]["reachable"], true);
    EXPECT_EQ(stations["stations"][0]["lastTest"], "2004-03-12T06:59:58+00:00");
    EXPECT_EQ(stations["stations"][0]["logBytes"], 101);
    EXPECT_EQ(stations["stations"][1]["reachable"], false);
    EXPECT_EQ(s.Client()->Get("/stations")->status, 200);

    EXPECT_EQ(s.Client()->Get("/static/today.js")->status, 200);
    EXPECT_EQ(s.Client()->Get("/static/names.js")->status, 404);
    EXPECT_EQ(s.Client()->Get("/Names.txt")->status, 404);
}

// Times go out with the offset the zone's rules give on their own day (US Eastern: summer time from March 14 in
// 2004 under these rules); an employee asked for without a name is a bad request, on the page and in the API.
TEST(WebServer, ApiTimesCarryTheOffsetOfTheirDay) {
    const test::LocalZone eastern("EST5EDT,M3.2.0,M11.1.0");
    WebStation fx;
    Station(fx);
    fx.Log("Doe, Jane", "ESD-1234", "03-12-2004", "23:30:00", kGood);
    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:00:00", kGood);
    test::TempDir other;
    other.Write("Log.txt", WebStation::LogLine("Doe, Jane", "ESD-1234", "03-12-2004", "06:59:58", kGood));
    fx.dir.Write("NetList.txt", other.Path() + "\r\n");
    {
        Served s(fx);
        const json doe = s.Api("/api/employee?name=Doe,%20Jane&from=3/1/2004&to=3/15/2004");
        ASSERT_EQ(doe["tests"].size(), 2u);
        EXPECT_EQ(doe["tests"][0]["date"], "2004-03-12");
        EXPECT_EQ(doe["tests"][0]["testedAt"], "2004-03-12T23:30:00-05:00");
        EXPECT_EQ(doe["tests"][1]["testedAt"], "2004-03-15T07:00:00-04:00");
        EXPECT_FALSE(doe["tests"][0].contains("time"));
        const json today = s.Api("/api/today?name=doe");
        ASSERT_EQ(today["employees"].size(), 1u);
        EXPECT_EQ(today["employees"][0]["lastTest"], "2004-03-15T07:00:00-04:00");
        EXPECT_EQ(today["employees"][0]["certificateExpiration"].get<std::string>().size(), 10u);
        EXPECT_EQ(s.Api("/api/stations")["stations"][0]["lastTest"], "2004-03-12T06:59:58-05:00");
        // The page carries the same instant for the browser to write in its own locale.
        const std::string page = s.Client()->Get("/today")->body;
        EXPECT_NE(page.find("<time datetime=\"2004-03-15T07:00:00-04:00\" data-style=\"time\">07:00:00</time>"),
                  std::string::npos);
        for (const char* path : {"/api/employee", "/api/employee?name=", "/employee", "/employee?from=3/1/2004"}) {
            auto res = s.Client()->Get(path);
            ASSERT_TRUE(res) << path;
            EXPECT_EQ(res->status, 400) << path;
            if (std::string(path).rfind("/api/", 0) == 0) {
                EXPECT_TRUE(json::parse(res->body).contains("error"));
            }
        }
    }
}

// Trouble first: failed and not yet passed, then not tested, then passed, each in the employee file's order.
TEST(WebServer, TodayListsTroubleFirst) {
    WebStation fx;
    fx.Add("Able", "Ann", "ESD-1");
    fx.Add("Best", "Bob", "ESD-2");
    fx.Add("Cole", "Cid", "ESD-3");
    fx.Add("Dunn", "Dee", "ESD-4");
    fx.Add("Eads", "Eve", "ESD-5");
    fx.SaveNames();
    fx.Log("Able, Ann", "ESD-1", "03-15-2004", "07:00:00", kGood);
    fx.Log("Cole, Cid", "ESD-3", "03-15-2004", "07:01:00", "Whi, Lok, Rok, 12.00, 12.50, 10.00");
    fx.Log("Eads, Eve", "ESD-5", "03-15-2004", "07:02:00", "Whi, Lok, Rok, 12.00, 12.50, 10.00");
    fx.Log("Eads, Eve", "ESD-5", "03-15-2004", "07:03:00", kGood);  // failed, then passed: passed
    Served s(fx);

    const json today = s.Api("/api/today");
    std::vector<std::string> names;
    for (const json& e : today["employees"]) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Cole, Cid", "Best, Bob", "Dunn, Dee", "Able, Ann", "Eads, Eve"}));
    const std::vector<std::string> order = {"failed", "not-tested", "not-tested", "passed", "passed"};
    EXPECT_EQ(test::RowStatesOfApi(today), order);
    auto page = s.Client()->Get("/today");
    ASSERT_TRUE(page);
    EXPECT_EQ(test::RowStatesOfPage(page->body), order);
}

// A count card leads to the list of its state; the counts stay those of everybody.
TEST(WebServer, ACountCardShowsOnlyItsState) {
    WebStation fx;
    Station(fx);
    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:00:00", "Whi, Lok, Rok, 12.00, 12.50, 10.00");
    fx.Log("G\xf3mez, Jos\xe9", "QA-7", "03-15-2004", "07:10:00", kGood);
    Served s(fx);

    const json failed = s.Api("/api/today?state=failed");
    ASSERT_EQ(failed["employees"].size(), 1u);
    EXPECT_EQ(failed["employees"][0]["name"], "Doe, Jane");
    // The list has shrunk to one person while the count still covers both.
    EXPECT_EQ(failed["counts"]["required"], 2);
    auto page = s.Client()->Get("/?state=passed");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("data-name=\"Doe, Jane\""), std::string::npos);
    EXPECT_NE(page->body.find("data-state=\"passed\""), std::string::npos);
    EXPECT_NE(page->body.find("<a class=\"count count-failed\" href=\"/today?state=failed\">"), std::string::npos);
    // The value decodes to "<b>", which is no state; it is refused instead of giving an empty
    // list.
    auto bad = s.Client()->Get("/api/today?state=%3Cb%3E");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // Without a database there is no company to show.
    EXPECT_EQ(s.Client()->Get("/api/plants")->status, 404);
}

TEST(WebServer, TheTodayPageSaysWhyTheEmployeeFileCouldNotBeRead) {
    WebStation fx;
    std::string names = NamesFileHeader();
    for (int i = 0; i < kEmployeeCapacity + 1; ++i)
        names += "Name" + std::to_string(i) + ", First, " + std::to_string(i) + "\r\n";
    fx.dir.Write("Names.txt", names);
    Served s(fx);
    const char* const kReadError2 =
        "Error reading 2 Names.txt . Make sure there are no extra carrage returns at the end of the file, and that "
        "there are less than the maximim number of names.";
    auto page = s.Client()->Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(std::string("<p class=\"notice\" id=\"employee-file-problem\" role=\"alert\">") +
                              kReadError2 + "</p>"),
              std::string::npos);
    // Once the file can be read, the page says nothing of it.
    names.resize(names.rfind("Name5001"));
    fx.dir.Write("Names.txt", names);
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fx.dir.File("Names.txt").c_str(), past, 0), 0);
    page = s.Client()->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("employee-file-problem"), std::string::npos);
    EXPECT_NE(page->body.find("data-count=\"required\">5001<"), std::string::npos);
}

// Requests follow the writes to the log without any pause, so an answer must already reflect the
// file as it stands at the time of the request. The version lets a page ask whether anything has
// changed since its last answer.
TEST(WebServer, FollowsTheLogAsItGrowsAndShrinks) {
    WebStation fx;
    Station(fx);
    Served s(fx);
    EXPECT_EQ(StateOf(s.Api("/api/today"), "Doe, Jane"), "not-tested");
    const auto version = s.Api("/api/today")["version"];
    const json unchanged = s.Api("/api/today?known=" + version.dump());  // nothing new, nothing to redraw
    EXPECT_EQ(unchanged["version"], version);
    EXPECT_EQ(unchanged["unchanged"], true);
    EXPECT_FALSE(unchanged.contains("employees"));

    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:00:00", "Wok, Llo, Rok, 01.25, 00.30, 10.00");
    // The same `known` value as before, but the log has grown: now the full list comes back, under
    // a new version.
    const json failed = s.Api("/api/today?known=" + version.dump());
    EXPECT_EQ(StateOf(failed, "Doe, Jane"), "failed");
    EXPECT_NE(failed["version"], version);
    // The later test of the day decides, so a pass at 07:01 replaces the failure at 07:00.
    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:01:00", kGood);
    EXPECT_EQ(StateOf(s.Api("/api/today"), "Doe, Jane"), "passed");

    // The log emptied in place (reset) and a shorter one written: read again from its start.
    ReplaceFile(fx.LogPath(), WebStation::LogLine("Doe, Jane", "ESD-1234", "03-15-2004", "07:02:00",
                                                  "Whi, Lok, Rok, 12.00, 12.50, 10.00"));
    // The file went from two records, 202 bytes, to one of 101. Reading on from the old end would
    // find nothing and leave Doe "passed".
    EXPECT_EQ(StateOf(s.Api("/api/today"), "Doe, Jane"), "failed");
    // A count of 1 shows that the two earlier records were forgotten, not added to.
    EXPECT_EQ(s.Api("/api/employee?name=Doe,%20Jane")["tests"].size(), 1u);
}

TEST(WebServer, ReportsComeFromTheGeneratorsAndLeaveNoFiles) {
    WebStation fx;
    Station(fx);
    fx.Log("Doe, Jane", "ESD-1234", "03-15-2004", "07:00:00", "Whi, Lok, Rok, 12.00, 12.50, 10.00");
    // TMPDIR is pointed at a folder of the test's own before the server starts, so anything a
    // report leaves behind there can be seen at the end.
    test::TempDir scratch;
    ::setenv("TMPDIR", scratch.Path().c_str(), 1);
    Served s(fx);

    auto page = s.Client()->Get("/reports?kind=exceptions&date=3/15/2004");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("ISO-9000 ESD Protection Exceptions Test Report"), std::string::npos);
    auto csv = s.Client()->Get("/reports/download?kind=exceptions&date=3/15/2004&format=csv");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->get_header_value("Content-Disposition"), "attachment; filename=\"EXCEPT.CSV\"");
    // "Hgg" is Doe's high wrist followed by two good results; "xxx" is Gómez, who has no test that
    // day. The time comes from the fixed clock. Unlike the pages, the file keeps the single-byte
    // letters \xf3 and \xe9.
    EXPECT_EQ(csv->body,
              "3/15/2004 ,   as of 3/15/2004 14:05:09\r\n 1, Doe, Jane, ESD-1234, Hgg\r\n 2, G\xf3mez, "
              "Jos\xe9, QA-7, xxx\r\n");
    // Workgroup QA keeps QA-7 and leaves out ESD-1234.
    auto txt = s.Client()->Get("/reports/download?kind=monthly&month=3&workgroup=QA&format=txt");
    ASSERT_TRUE(txt);
    EXPECT_NE(txt->body.find("G\xf3mez"), std::string::npos);
    EXPECT_EQ(txt->body.find("Doe, Jane"), std::string::npos);

    // An attendance report is about one person, so without an employee the form comes back with a
    // message and status 400.
    auto attendance = s.Client()->Get("/reports?kind=attendance");
    ASSERT_TRUE(attendance);
    EXPECT_EQ(attendance->status, 400);
    EXPECT_NE(attendance->body.find("Choose an employee."), std::string::npos);
    // The plus sign stands for a space here: the employee is "Doe, Jane".
    EXPECT_EQ(s.Client()->Get("/reports?kind=attendance&employee=Doe,+Jane&year=2004")->status, 200);
    EXPECT_EQ(s.Client()->Get("/reports/download?kind=daily&date=someday&format=txt")->status, 400);

    // Neither the station's folder nor the scratch folder keeps a report file.
    for (const std::string& name : ListDirectory(fx.dir.Path())) {
        // These are the two files the test itself wrote; any other name was left by a report.
        EXPECT_TRUE(name == "Names.txt" || name == "LOG.TXT") << name;
    }
    EXPECT_TRUE(ListDirectory(scratch.Path()).empty());
    ::unsetenv("TMPDIR");
}

// A report longer than a page shows is downloaded whole, from a file that no folder keeps: the page shows its start.
TEST(WebServer, ALongReportIsDownloadedWholeAndItsPageShowsTheStart) {
    WebStation fx;
    Station(fx);
    std::string log;
    for (int i = 0; i < 12000; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", i / 3600 % 24, i / 60 % 60, i % 60);
        log += WebStation::LogLine("Doe, Jane", "ESD-1234", "03-15-2004", time, "Wok, Lok, Rok, 01.25, 02.50, 03.75");
    }
    ReplaceFile(fx.LogPath(), log);
    test::TempDir scratch;
    ::setenv("TMPDIR", scratch.Path().c_str(), 1);
    Served s(fx);
    const std::string query = "kind=individual&from=3/15/2004&to=3/15/2004";
    auto txt = s.Client()->Get("/reports/download?" + query + "&format=txt");
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->status, 200);
    EXPECT_GT(txt->body.size(), 2 * kMaxShownReportBytes);
    EXPECT_NE(txt->body.find("03:19:59"), std::string::npos);  // the last test's time
    auto page = s.Client()->Get("/reports?" + query);
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("download the file for all of it"), std::string::npos);
    EXPECT_LT(page->body.size(), 3 * kMaxShownReportBytes);
    EXPECT_TRUE(ListDirectory(scratch.Path()).empty());
    ::unsetenv("TMPDIR");
}

// A lenient date conversion would turn 2/30/2004 into 1 March and show a report for a day nobody
// asked for. The list mixes impossible days, another order of the parts, trailing text and a
// fraction.
TEST(WebServer, AReportDateThatIsNoDateIsRefusedWithTheFormNamed) {
    WebStation fx;
    Station(fx);
    Served s(fx);
    // Days that do not exist, and forms other than month/day/year, are not carried into some other day.
    for (const char* date :
         {"31/31/2026", "2026-12-01", "2/30/2004", "13/1/2004", "3/15/2004x", "3/0/2004", "1.5/2/2004"}) {
        SCOPED_TRACE(date);
        for (const char* kind : {"daily", "exceptions", "certification"}) {
            auto page = s.Client()->Get(std::string("/reports?kind=") + kind + "&date=" + std::string(date));
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 400) << kind;
            EXPECT_NE(page->body.find("Write it month/day/year, such as 3/15/2004."), std::string::npos) << kind;
            // The refusal must come without a report, not with one for a substituted day.
            EXPECT_EQ(page->body.find("id=\"report\""), std::string::npos) << kind;
        }
        // The start of the period is good and the end is bad, so the message has to name the field
        // "To".
        auto range = s.Client()->Get(std::string("/reports/download?kind=individual&from=3/1/2004&format=txt&to=") +
                                     std::string(date));
        ASSERT_TRUE(range);
        EXPECT_EQ(range->status, 400);
        EXPECT_NE(range->body.find("To is not a date."), std::string::npos) << range->body;
        auto period = s.Client()->Get(std::string("/api/employee?name=Doe,%20Jane&from=") + std::string(date));
        ASSERT_TRUE(period);
        EXPECT_EQ(period->status, 400);
    }
    // The accepted forms: with or without leading zeros, a year of two digits, and 29 February in
    // a leap year.
    for (const char* date : {"3/15/2004", "03/15/04", "2/29/2004"}) {
        auto page = s.Client()->Get(std::string("/reports?kind=daily&date=") + date);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << date;
        EXPECT_NE(page->body.find("id=\"report\""), std::string::npos) << date;
    }
    // The form shows the fields of the chosen report only.
    const std::string form = s.Client()->Get("/reports?kind=daily&date=someday")->body;
    // `data-reports` lists the kinds of report a field belongs to. With kind=daily the Day field
    // is shown and Month is hidden, even though the date in this request was refused.
    EXPECT_NE(form.find("<label data-reports=\"daily exceptions twice certification\">Day"), std::string::npos);
    EXPECT_NE(form.find("<label data-reports=\"monthly vacation\" hidden>Month"), std::string::npos);
}

// Calls the page's rendering directly with a made-up output, so no server and no generator is
// needed to get a report this long.
TEST(ReportsPage, ShowsTheStartOfALongReportAndLeavesTheRestToTheDownload) {
    ReportOutput output;
    output.made = true;
    // Adds lines until the text is at least three times what a page may show, whatever that limit
    // is set to.
    for (int i = 0; output.txt.size() < 3 * kMaxShownReportBytes; ++i)
        output.txt += "line " + std::to_string(i) + "\r\n";
    output.csv = "a,b\r\n";
    ReportForm form;
    form.kind = "daily";
    const std::string page = RenderReportsPage(form, EmployeeTable{}, &output, "", "");
    // The extra 64 KiB leave room for the form and the rest of the page around the shown part.
    EXPECT_LT(page.size(), kMaxShownReportBytes + 64 * 1024);
    EXPECT_NE(page.find("line 0\r\n"), std::string::npos);
    EXPECT_NE(page.find("download the file for all of it"), std::string::npos);
    // The ampersand is escaped because the link stands in an HTML attribute.
    EXPECT_NE(page.find("/reports/download?kind=daily&amp;format=txt"), std::string::npos);
}

TEST(WebServer, LoginsAreCountedBeforeTheCheckPerAddressAndPerUserName) {
    WebStation fx;
    Station(fx);
    WebAccess access;
    access.user = "coordinator";
    access.passwordHash = HashPassword("s3cret");
    Served s(fx, access);
    auto get = [&](const char* credentials, const std::string& from) {
        return s.Raw(std::string("GET /api/today HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic ") + credentials +
                         "\r\n\r\n",
                     from.c_str());
    };
    // Tries made all at once from `addresses` (one each, in turn); the status lines counted.
    auto parallel = [&](const char* credentials, const std::vector<std::string>& addresses) {
        std::vector<std::string> answers(addresses.size());
        std::vector<std::thread> tries;
        for (size_t i = 0; i < addresses.size(); ++i) {
            tries.emplace_back([&, i] { answers[i] = get(credentials, addresses[i]); });
        }
        for (std::thread& t : tries) t.join();
        std::map<std::string, int> counted;
        for (const std::string& a : answers) ++counted[a];
        return counted;
    };
    const char* right = "Y29vcmRpbmF0b3I6czNjcmV0";  // coordinator:s3cret
    const char* wrong = "Y29vcmRpbmF0b3I6d3Jvbmc=";  // coordinator:wrong
    const char* stranger = "c29tZW9uZTpzM2NyZXQ=";   // someone:s3cret
    const std::string unauthorized = "HTTP/1.1 401 Unauthorized", limited = "HTTP/1.1 429 Too Many Requests";
    EXPECT_EQ(get(right, "127.0.0.2"), "HTTP/1.1 200 OK");

    // Wrong tries at once from one address (as many as it may connect at a time): as many are checked as the
    // limit promises.
    auto burst = parallel(wrong, std::vector<std::string>(kMaxConnectionsPerClient, "127.0.0.3"));
    EXPECT_EQ(burst[unauthorized], kMaxFailedLogins);
    EXPECT_EQ(burst[limited], kMaxConnectionsPerClient - kMaxFailedLogins);
    EXPECT_EQ(get(right, "127.0.0.4"), "HTTP/1.1 200 OK");  // another computer is not held up
    EXPECT_EQ(get(right, "127.0.0.2"), "HTTP/1.1 200 OK");  // nor one that is signed in

    // Wrong tries for one user name from many addresses: at most the user name's limit is checked, whoever asks.
    std::vector<std::string> many;
    for (int i = 0; i < 64; ++i) many.push_back("127.0.1." + std::to_string(i + 1));
    burst = parallel(stranger, many);
    EXPECT_LE(burst[unauthorized], kMaxFailedLoginsPerUser);
    EXPECT_GE(burst[unauthorized], 1);
    EXPECT_EQ(burst[unauthorized] + burst[limited], 64);
    // Tried on (the rate of checks a second may have held some back): the name's window takes no more than it holds.
    int checked = burst[unauthorized];
    for (int i = 0; checked < kMaxFailedLoginsPerUser && i < 1200; ++i) {
        if (get(stranger, "127.0.3." + std::to_string(i % 250 + 1)) == unauthorized) ++checked;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(checked, kMaxFailedLoginsPerUser);
    EXPECT_EQ(get(stranger, "127.0.2.1"), limited);
    EXPECT_EQ(get(right, "127.0.0.2"), "HTTP/1.1 200 OK");  // the right user is not held up by it
}

TEST(LoginLimiter, WindowsOfAddressUserNameAndEveryoneAndTheRightPasswordBehindAProxy) {
    using std::chrono::seconds;
    LoginLimiter limiter;
    auto t = LoginLimiter::Clock::now();
    // One guesser behind an office's proxy fills its address's window.
    for (int i = 0; i < kMaxFailedLogins; ++i) EXPECT_TRUE(limiter.Begin("192.0.2.1", "coordinator", t).Admitted());
    const LoginLimiter::Attempt refused = limiter.Begin("192.0.2.1", "coordinator", t);
    EXPECT_FALSE(refused.Admitted());
    EXPECT_EQ(refused.retryAfter, kOverLimitCheckSeconds + 1);
    // Its address is not shut out: one attempt is checked every few seconds, and the right password then gets in.
    t += seconds(kOverLimitCheckSeconds);
    const LoginLimiter::Attempt colleague = limiter.Begin("192.0.2.1", "coordinator", t);
    EXPECT_TRUE(colleague.Admitted());
    EXPECT_FALSE(limiter.Begin("192.0.2.1", "coordinator", t).Admitted());  // the next waits its turn again
    limiter.Succeeded(colleague);
    EXPECT_TRUE(limiter.Begin("192.0.2.1", "coordinator", t).Admitted());  // the address starts afresh

    // A user name guessed from many addresses: refused everywhere once its window is full, until it has passed.
    LoginLimiter byName;
    t = LoginLimiter::Clock::now();
    for (int i = 0; i < kMaxFailedLoginsPerUser; ++i) {
        EXPECT_TRUE(byName.Begin("198.51.100." + std::to_string(i), "coordinator", t + seconds(i)).Admitted()) << i;
    }
    EXPECT_FALSE(byName.Begin("203.0.113.1", "coordinator", t + seconds(30)).Admitted());
    EXPECT_TRUE(byName.Begin("203.0.113.1", "somebody", t + seconds(30)).Admitted());
    EXPECT_TRUE(byName.Begin("203.0.113.1", "coordinator", t + seconds(kLoginWindowSeconds)).Admitted());

    // Everyone's window, and the rate of checks a second.
    LoginLimiter overall;
    t = LoginLimiter::Clock::now();
    for (int i = 0; i < kMaxFailedLoginsOverall; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(overall.Begin("10.0.0." + n, "user" + n, t + seconds(i)).Admitted()) << i;
    }
    EXPECT_FALSE(overall.Begin("10.0.1.1", "other", t + seconds(kMaxFailedLoginsOverall)).Admitted());
    LoginLimiter rate;
    t = LoginLimiter::Clock::now();
    for (int i = 0; i < kMaxChecksPerSecond; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(rate.Begin("10.0.0." + n, "user" + n, t).Admitted()) << i;
    }
    EXPECT_EQ(rate.Begin("10.0.1.1", "other", t).retryAfter, 1);
    EXPECT_TRUE(rate.Begin("10.0.1.1", "other", t + seconds(1)).Admitted());
}

// Uses Raw because a client library might tidy the paths before sending them, and the server would
// then not see the dots.
TEST(WebServer, RefusesWritesClimbingPathsAndStrangers) {
    WebStation fx;
    Station(fx);
    Served s(fx);
    // Content-Length is 0, so the request is complete and the server has no body to wait for
    // before it answers.
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH"}) {
        EXPECT_EQ(s.Raw(std::string(method) + " / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n"),
                  "HTTP/1.1 405 Method Not Allowed")
            << method;
    }
    for (const char* path :
         {"/../TRIBOLOG.INI", "/%2e%2e/%2e%2e/etc/passwd", "/static/../Names.txt", "/./", "/static/..%5cNames.txt"}) {
        // %2e is a dot and %5c a backslash, so the encoded forms must be refused like the plain
        // ones. Even "/./", which climbs nowhere, is a bad request.
        EXPECT_EQ(s.Raw(std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
                  "HTTP/1.1 400 Bad Request")
            << path;
    }
    // A page of another site that reached this port through a rebound name: its Host is not this computer.
    EXPECT_EQ(s.Raw("GET /api/today HTTP/1.1\r\nHost: intranet.example.com\r\n\r\n"), "HTTP/1.1 403 Forbidden");
    // A port in the Host header does not matter: 8080 is not the port this server listens on.
    EXPECT_EQ(s.Raw("GET /api/today HTTP/1.1\r\nHost: localhost:8080\r\n\r\n"), "HTTP/1.1 200 OK");
}

TEST(WebServer, PasswordOverPlainLoopbackAndTls) {
    WebStation fx;
    Station(fx);
    WebAccess access;
    access.user = "coordinator";
    access.passwordHash = HashPassword("s3cret");
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        if (tls) {
            const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " +
                                    fx.dir.File("web.key") + " -out " + fx.dir.File("web.crt") + " 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            ::chmod(fx.dir.File("web.key").c_str(), 0600);
            access.certificate = fx.dir.File("web.crt");
            access.key = fx.dir.File("web.key");
        }
        ASSERT_TRUE(MayStart(access));
        Served s(fx, access);
        // `patience`: the seconds the client waits for each step before it gives up.
        auto get = [&](const char* user, const char* password, int patience = 30) {
            std::unique_ptr<httplib::ClientImpl> c;
            if (tls) {
                auto ssl = std::make_unique<httplib::SSLClient>("127.0.0.1", s.port);
                ssl->enable_server_certificate_verification(false);
                c = std::move(ssl);
            } else {
                c = std::make_unique<httplib::ClientImpl>("127.0.0.1", s.port);
            }
            if (user) c->set_basic_auth(user, password);
            c->set_connection_timeout(patience);
            c->set_read_timeout(patience);
            auto res = c->Get("/api/today");
            if (res) {
                EXPECT_EQ(res->has_header("Strict-Transport-Security"), tls);
            }
            return res ? res->status : -1;
        };
        EXPECT_EQ(get(nullptr, nullptr), 401);
        EXPECT_EQ(get("coordinator", "wrong"), 401);
        EXPECT_EQ(get("someone", "s3cret"), 401);
        EXPECT_EQ(get("coordinator", "s3cret"), 200);
        EXPECT_EQ(get("coordinator", "s3cret"), 200);  // remembered
        EXPECT_EQ(get("coordinator", "s3cre"), 401);
        if (tls) {
            // Connections from other computers that never begin their handshake hold up nobody else: the request
            // is answered long before they would be given up on.
            std::vector<int> silent;
            for (int i = 0; i < 12; ++i) silent.push_back(s.Connect(("127.0.0." + std::to_string(20 + i)).c_str()));
            EXPECT_EQ(get("coordinator", "s3cret", 3), 200);
            for (int fd : silent) ::close(fd);
            // Under TLS 1.2 only suites with an ephemeral key exchange are taken.
            for (const char* suite : {"AES128-GCM-SHA256", "AES256-GCM-SHA384", "AES128-SHA256", "AES256-SHA256",
                                      "AES128-SHA", "AES256-SHA"}) {
                EXPECT_FALSE(s.Tls12Handshake(suite)) << suite;
            }
            EXPECT_TRUE(s.Tls12Handshake("ECDHE-RSA-AES128-GCM-SHA256"));
            EXPECT_TRUE(s.Tls12Handshake("ECDHE-RSA-CHACHA20-POLY1305"));
            httplib::Client plain("127.0.0.1", s.port);
            plain.set_basic_auth("coordinator", "s3cret");
            auto res = plain.Get("/api/today");
            EXPECT_TRUE(!res || res->status != 200);
        }
    }
}

// Removes one reason for refusal at a time and checks that the message names the next: no
// password, password not in stored form, no TLS, unreadable key, key open to others. This also
// fixes the order of the checks.
TEST(WebAccess, WhenTheServerRefusesToStart) {
    test::TempDir dir;
    // These are not real certificates, yet MayStart accepts them in the end: it does not check
    // that their contents can be used.
    dir.Write("web.crt", "certificate");
    dir.Write("web.key", "key");
    ::chmod(dir.File("web.key").c_str(), 0644);
    WebAccess plant;
    plant.address = "0.0.0.0";
    EXPECT_NE(MayStart(plant).Message().find("password"), std::string::npos);
    plant.passwordHash = "clear text";
    EXPECT_NE(MayStart(plant).Message().find("stored form"), std::string::npos);
    plant.passwordHash = HashPassword("s3cret");
    EXPECT_NE(MayStart(plant).Message().find("TLS"), std::string::npos);
    plant.certificate = dir.File("web.crt");
    plant.key = dir.File("missing.key");
    EXPECT_NE(MayStart(plant).Message().find("cannot be read"), std::string::npos);
    plant.key = dir.File("web.key");
    EXPECT_NE(MayStart(plant).Message().find("chmod 600"), std::string::npos);
    ::chmod(dir.File("web.key").c_str(), 0600);
    EXPECT_TRUE(MayStart(plant));
    EXPECT_TRUE(MayStart(WebAccess{}));  // this computer only: no password needed

    // The port is ignored, an IPv6 address may stand in brackets, and letter case does not count.
    EXPECT_TRUE(IsLoopbackHost("127.0.0.1:8080"));
    EXPECT_TRUE(IsLoopbackHost("[::1]:8080"));
    EXPECT_TRUE(IsLoopbackHost("LocalHost"));
    // A name that merely begins with the loopback address belongs to some other host, so comparing
    // the start of the text would not be enough.
    EXPECT_FALSE(IsLoopbackHost("127.0.0.1.example.com:8080"));
    EXPECT_FALSE(IsLoopbackHost(""));
}

}  // namespace
}  // namespace tribolog::web
