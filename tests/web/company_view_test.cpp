// tribolog-web --db over a PostgreSQL server of the test's own: two plants' employees and tests sent with
// tribolog-cli as the plants send them, then the Company page, /api/plants, Today of one plant, an employee's
// history across plants with his record's changes, and the Stations page, as a browser or a plant system asks.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "base/calendar.h"
#include "database/db_test_folder.h"
#include "employees/employee_file.h"
#include "support/prepared_program.h"
#include "support/run_program.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

using nlohmann::json;
using test::PgServer;
using test::RunCli;
using test::TempDir;

const char* const kPlantA = "Plant A";
const char* const kPlantB = "O'Hare Works";  // a quote in a name that travels in addresses and statements

// The computer's date, as tribolog-web reckons today, `back` days ago, as the log writes it.
std::string LogDate(int back = 0) {
    const std::time_t now = std::time(nullptr) - back * 86400;
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

EmployeeRecord Employee(const std::string& last, const std::string& first, const std::string& id,
                        Date certificate = {2099, 1, 1}) {
    EmployeeRecord r;
    r.LastName = last;
    r.FirstName = first;
    r.FullName = last + ", " + first;
    r.Id = id;
    r.WristRequired = -1;
    r.FootRequired = -1;
    r.StatusStart = r.StatusStop = Date{2004, 1, 1};
    r.CertExpiration = certificate;
    return r;
}

void WriteNames(const TempDir& dir, const std::vector<EmployeeRecord>& rows) {
    std::string text = NamesFileHeader();
    for (const EmployeeRecord& r : rows) text += FormatEmployeeLine(r) + "\r\n";
    dir.Write("Names.txt", text);
}

std::string Line(const std::string& name, const std::string& id, const std::string& date, const std::string& time,
                 const std::string& codes) {
    return test::RecordLine(name, id, date, time, codes, "01.25, 02.50, 03.75") + "\r\n";
}

void Send(const TempDir& dir, const std::vector<std::string>& args) {
    const test::RunResult r = RunCli(dir, args);
    ASSERT_EQ(r.status, 0) << args[1] << ": " << r.err;
}

class CompanyView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new PgServer;
        ASSERT_EQ(server->Problem(), "");
        a = new TempDir;
        b = new TempDir;
        test::SetUpDatabaseFolder(*a, *server, "A1", kPlantA);
        test::SetUpDatabaseFolder(*b, *server, "B1", kPlantB);
        Send(*a, {"db", "init"});

        // Plant A: Jane passes, Rick fails, Pat has not tested.
        std::vector<EmployeeRecord> names = {Employee("Doe", "Jane", "ESD-1"), Employee("Roe", "Rick", "ESD-2"),
                                             Employee("Poe", "Pat", "ESD-3")};
        WriteNames(*a, names);
        Send(*a, {"db", "sync-names"});
        names[1].WristMax = 35;  // a hand edit of Rick's record, found by the next sync
        WriteNames(*a, names);
        Send(*a, {"db", "sync-names"});
        a->Write("LOG.TXT", Line("Doe, Jane", "ESD-1", LogDate(), "07:00:00", "Wok, Lok, Rok") +
                                Line("Roe, Rick", "ESD-2", LogDate(), "07:01:00", "Whi, Lok, Rok"));
        Send(*a, {"db", "import", a->File("LOG.TXT")});

        // Plant B: Lou passes, Kay has not tested, Flo's certificate ran out; Jane tested there yesterday.
        WriteNames(*b, {Employee("Lee", "Lou", "ESD-4"), Employee("Kim", "Kay", "ESD-5"),
                        Employee("Fay", "Flo", "ESD-6", Date{2001, 1, 1})});
        Send(*b, {"db", "sync-names"});
        b->Write("LOG.TXT", Line("Lee, Lou", "ESD-4", LogDate(), "06:30:00", "Wok, Lok, Rok") +
                                Line("Doe, Jane", "ESD-1", LogDate(1), "15:00:00", "Wlo, Lok, Rok"));
        Send(*b, {"db", "import", b->File("LOG.TXT")});
        // Each station registers its tester: plant A's passed its verification, plant B's failed.
        a->Write("SITE.INI", a->Read("SITE.INI") + "[tester]\r\nid=T-A\r\n");
        b->Write("SITE.INI", b->Read("SITE.INI") + "[tester]\r\nid=T-B\r\nverify_every_days=7\r\n");
        Send(*a, {"tester", "record", "--by", "Smith", "--result", "PASS"});
        Send(*b, {"tester", "record", "--by", "Lee", "--result", "FAIL"});
        Send(*a, {"db", "ship"});
        Send(*b, {"db", "ship"});
        // Plant B's station last sent two hours ago (set by a superuser's session past the append-only triggers).
        server->Query(
            "SET session_replication_role = replica; UPDATE tribolog_store.test_records SET received_at = now() - "
            "interval '2 hours' "
            "WHERE station = 'B1'");

        web = new test::StartedWeb({"--dir", a->Path(), "--db", "--port", "0"}, "", *a);
        port = web->ServingPort();
        ASSERT_GT(port, 0);
    }
    static void TearDownTestSuite() {
        if (web) {
            EXPECT_EQ(web->Wait(SIGTERM), 0);
        }
        delete web;
        delete a;
        delete b;
        delete server;
    }

    static httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", port);
        client.set_url_encode(false);
        return client.Get(path.c_str());
    }
    static json Api(const std::string& path) {
        auto res = Get(path);
        EXPECT_TRUE(res && res->status == 200) << path << (res ? " " + res->body : std::string());
        return res && res->status == 200 ? json::parse(res->body) : json();
    }

    static inline PgServer* server = nullptr;
    static inline TempDir *a = nullptr, *b = nullptr;
    static inline test::StartedWeb* web = nullptr;
    static inline int port = -1;
};

TEST_F(CompanyView, CompanyPageAndApiCountEachPlantByTheExceptionRules) {
    const json plants = Api("/api/plants");
    ASSERT_EQ(plants.size(), 2u) << plants.dump();
    struct Expected {
        const char* plant;
        int required, passed, failed, notTested, expired;
    };
    const Expected expected[] = {{kPlantB, 3, 1, 0, 1, 1}, {kPlantA, 3, 1, 1, 1, 0}};  // in name order
    for (size_t i = 0; i < 2; ++i) {
        const json& p = plants[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p["plant"], e.plant);
        EXPECT_EQ(p["required"], e.required) << e.plant;
        EXPECT_EQ(p["passed"], e.passed) << e.plant;
        EXPECT_EQ(p["failed"], e.failed) << e.plant;
        EXPECT_EQ(p["notTested"], e.notTested) << e.plant;
        EXPECT_FALSE(p.contains("not_tested")) << "one spelling per field";
        EXPECT_EQ(p["certificateExpired"], e.expired) << e.plant;
    }

    auto page = Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // Each count leads to that plant's list of that state; the quote is escaped in the address and the markup.
    EXPECT_NE(page->body.find("href=\"/today?plant=O%27Hare%20Works&amp;state=not-tested\">1</a>"), std::string::npos)
        << page->body;
    EXPECT_NE(page->body.find("href=\"/today?plant=Plant%20A&amp;state=failed\">1</a>"), std::string::npos);
    EXPECT_NE(page->body.find("<td><a href=\"/today?plant=O%27Hare%20Works\">O&#39;Hare Works</a>"), std::string::npos);
}

TEST_F(CompanyView, TodayOfOnePlantNamesTheStationAndListsTroubleFirst) {
    const json today = Api("/api/today?plant=O%27Hare%20Works");
    ASSERT_EQ(today["employees"].size(), 3u) << today.dump();
    EXPECT_EQ(today["employees"][0]["name"], "Kim, Kay");
    EXPECT_EQ(today["employees"][0]["state"], "not-tested");
    for (const json& e : today["employees"]) {
        EXPECT_EQ(e["plant"], kPlantB);
        if (e["name"] == "Lee, Lou") {
            EXPECT_EQ(e["station"], "B1");
            EXPECT_EQ(e["state"], "passed");
        }
    }
    // A count card shows that state only; the counts stay those of the whole plant.
    const json failed = Api("/api/today?plant=Plant%20A&state=failed");
    ASSERT_EQ(failed["employees"].size(), 1u);
    EXPECT_EQ(failed["employees"][0]["name"], "Roe, Rick");
    EXPECT_EQ(failed["employees"][0]["station"], "A1");
    EXPECT_EQ(failed["counts"]["required"], 3);
    // Without a plant: everybody of every plant, trouble first on the page and in the API alike.
    const std::vector<std::string> order = {"failed", "not-tested", "not-tested", "certificate-expired",
                                            "passed", "passed"};
    const json all = Api("/api/today");
    EXPECT_EQ(test::RowStatesOfApi(all), order) << all.dump();
    EXPECT_EQ(all["employees"][0]["name"], "Roe, Rick");
    auto page = Get("/today");
    ASSERT_TRUE(page);
    EXPECT_EQ(test::RowStatesOfPage(page->body), order);
}

TEST_F(CompanyView, BadPlantsAndStatesAreAnsweredWithoutTouchingTheData) {
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"/today?plant=Nowhere", 404},
        {"/api/today?plant=x%27%20OR%20%271%27%3D%271", 404},
        {"/api/today?plant=Plant%20A%27%3B%20DELETE%20FROM%20tribolog_store.test_records%3B--", 404},
        {"/today?plant=%22%3E%3Cscript%3E", 404},
        {"/api/today?state=bogus", 400},
        {"/employee?name=Nobody%2C%20Here", 404},
    };
    for (const Case& c : cases) {
        auto res = Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " " << res->body;
        EXPECT_EQ(res->body.find("<script>"), std::string::npos) << c.path;
    }
    EXPECT_EQ(server->Count("SELECT count(*) FROM tribolog_store.test_records"), 4);
}

TEST_F(CompanyView, EmployeePageShowsEveryPlantsTestsAndTheRecordsChanges) {
    const json jane = Api("/api/employee?name=Doe%2C%20Jane&plant=Plant%20A");
    ASSERT_EQ(jane["tests"].size(), 2u) << jane.dump();
    // Log order (oldest first) in the answer; the page lists newest first.
    EXPECT_EQ(jane["tests"][0]["station"], "B1");
    EXPECT_EQ(jane["tests"][0]["plant"], kPlantB);
    EXPECT_EQ(jane["tests"][1]["station"], "A1");
    auto page = Get("/employee?name=Doe%2C%20Jane");
    ASSERT_TRUE(page);
    const size_t a1 = page->body.find(">A1</td>"), b1 = page->body.find(">B1</td>");
    ASSERT_NE(a1, std::string::npos);
    ASSERT_NE(b1, std::string::npos);
    EXPECT_LT(a1, b1);

    const json rick = Api("/api/employee?name=roe%2C%20rick");
    bool found = false;
    for (const json& c : rick["changes"]) {
        if (c["field"] != "wrist_max" || c["old"].is_null()) continue;
        found = true;
        EXPECT_EQ(c["new"], "035.00");  // as the employee file writes it
        EXPECT_EQ(c["program"], "outside Tribolog (found by tribolog-cli db sync-names)");
        EXPECT_EQ(c["station"], "A1");
    }
    EXPECT_TRUE(found) << rick["changes"].dump();
    // Newest first: the change comes before the rows that added him.
    EXPECT_EQ(rick["changes"][0]["field"], "wrist_max");
    page = Get("/employee?name=Roe%2C%20Rick");
    ASSERT_TRUE(page);
    // The page names the field in words and shows the values as the employee editor does.
    EXPECT_NE(page->body.find("<td>Wrist high limit</td><td>DipSw</td><td>35</td>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td>Created</td><td></td><td>ID ESD-"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td>outside Tribolog (found by tribolog-cli db sync-names)</td><td>A1</td>"),
              std::string::npos);
}

// Every time in the answers is ISO 8601 with its offset from UTC, whether the log wrote it (a test) or the database
// server stamped it (a change, a delivery); a missing employee name is a bad request.
TEST_F(CompanyView, ApiTimesCarryTheirOffsetAndAMissingNameIsABadRequest) {
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    std::vector<std::string> times;
    const json rick = Api("/api/employee?name=Roe%2C%20Rick");
    for (const json& t : rick["tests"]) times.push_back(t["testedAt"]);
    for (const json& c : rick["changes"]) times.push_back(c["changedAt"]);
    const json stations = Api("/api/stations");
    for (const json& st : stations["stations"]) {
        times.push_back(st["lastTest"]);
        times.push_back(st["lastReceived"]);
        times.push_back(st["tester"]["lastVerification"]);
    }
    const json today = Api("/api/today?plant=Plant%20A");
    for (const json& e : today["employees"]) {
        if (!e["lastTest"].is_null()) times.push_back(e["lastTest"]);
    }
    EXPECT_GE(times.size(), 10u);
    for (const std::string& t : times) EXPECT_TRUE(std::regex_match(t, iso)) << t;
    EXPECT_EQ(rick["tests"][0]["testedAt"].get<std::string>().substr(11, 8), "07:01:00");  // as logged

    for (const char* path : {"/api/employee", "/api/employee?name=", "/employee?plant=Plant%20A"}) {
        auto res = Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 400) << path << " " << res->body;
    }
}

TEST_F(CompanyView, AnEmployeeFileSentWhileServingIsReadAgain) {
    auto required = [] {
        for (const json& p : Api("/api/plants")) {
            if (p["plant"] == kPlantB) return p["required"].get<int>();
        }
        return -1;
    };
    ASSERT_EQ(required(), 3);
    std::vector<EmployeeRecord> names = {Employee("Lee", "Lou", "ESD-4"), Employee("Kim", "Kay", "ESD-5"),
                                         Employee("Fay", "Flo", "ESD-6", Date{2001, 1, 1})};
    names.push_back(Employee("New", "Ned", "ESD-7"));
    WriteNames(*b, names);
    Send(*b, {"db", "sync-names"});
    EXPECT_EQ(required(), 4);
    names.pop_back();
    WriteNames(*b, names);
    Send(*b, {"db", "sync-names"});
    EXPECT_EQ(required(), 3);

    // A record changed where the day did not (a new ID): the Today answer asked for again shows it, not the one
    // made before.
    auto idOf = [](const json& today, const std::string& name) {
        for (const json& e : today["employees"]) {
            if (e["name"] == name) return e["id"].get<std::string>();
        }
        return std::string();
    };
    const std::string today = "/api/today?plant=O%27Hare%20Works";
    ASSERT_EQ(idOf(Api(today), "Kim, Kay"), "ESD-5");
    ASSERT_EQ(idOf(Api(today), "Kim, Kay"), "ESD-5");
    names[1] = Employee("Kim", "Kay", "QA-55");
    WriteNames(*b, names);
    Send(*b, {"db", "sync-names"});
    EXPECT_EQ(idOf(Api(today), "Kim, Kay"), "QA-55");
    names[1] = Employee("Kim", "Kay", "ESD-5");
    WriteNames(*b, names);
    Send(*b, {"db", "sync-names"});
}

TEST_F(CompanyView, StationsPageMarksTheStationThatWentSilent) {
    const json stations = Api("/api/stations");
    ASSERT_EQ(stations["stations"].size(), 2u) << stations.dump();
    for (const json& s : stations["stations"]) {
        EXPECT_EQ(s["sentLastHour"], s["station"] == "A1") << s.dump();
        EXPECT_FALSE(s["lastTest"].is_null());
        // The tester as the page shows it and as a folder's answer gives it.
        const json& t = s["tester"];
        ASSERT_TRUE(t.is_object()) << s.dump();
        const bool plantA = s["station"] == "A1";
        EXPECT_EQ(t["id"], plantA ? "T-A" : "T-B");
        EXPECT_EQ(t["result"], plantA ? "PASS" : "FAIL");
        EXPECT_EQ(t["overdue"], !plantA);
        EXPECT_EQ(t["failed"], !plantA);
        EXPECT_TRUE(std::regex_match(t["due"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\d)"))) << t.dump();
    }
    auto page = Get("/stations");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<tr class=\"silent\" data-station=\"B1\">"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<tr class=\"sending\" data-station=\"A1\">"), std::string::npos);
    // Each station's tester: A's verified and due in 30 days, B's failed and never verified good, so overdue.
    EXPECT_NE(page->body.find("<td>T-A</td>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td class=\"tester-failed\">T-B</td>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td class=\"tester-failed\"><strong>FAIL</strong></td>"), std::string::npos);
    EXPECT_NE(page->body.find(" <strong>overdue</strong>"), std::string::npos);
    EXPECT_EQ(server->Query("SELECT string_agg(tester_id || ':' || result, ',' ORDER BY tester_id) FROM "
                            "tribolog.tester_verifications"),
              std::vector<std::string>{"T-A:PASS,T-B:FAIL"});
}

TEST_F(CompanyView, ADatabaseThatStopsAnswersUnavailableAndIsReachedAgainAfterItsRestart) {
    ASSERT_EQ(Get("/api/plants")->status, 200);
    server->Stop();
    for (const char* path : {"/", "/api/plants", "/today?plant=Plant%20A", "/employee?name=Doe%2C%20Jane"}) {
        auto res = Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 503) << path;
        EXPECT_NE(res->body.find("database"), std::string::npos) << path << " " << res->body;
        EXPECT_EQ(res->body.find(PgServer::kPassword), std::string::npos) << path;
    }
    ASSERT_TRUE(server->Start());
    EXPECT_EQ(Api("/api/plants").size(), 2u);
}

// Many coordinators at once, while a plant's station sends a test: every answer is one the pages give one at a time
// (before or after the test), whichever connection and copy of the day it came from.
TEST_F(CompanyView, ManyCoordinatorsAtOnceGetTheSameAnswersAsOne) {
    auto counts = [](const json& today) { return today["counts"].dump(); };
    const std::string plantA = "/api/today?plant=Plant%20A", all = "/api/today";
    const std::string beforeA = counts(Api(plantA)), beforeAll = counts(Api(all));
    const json plantsBefore = Api("/api/plants");
    std::atomic<int> wrong{0};
    std::vector<std::thread> crowd;
    std::mutex afterMutex;
    std::set<std::string> seenA, seenAll;
    // Eight at once: all come from 127.0.0.1, which may hold 16 connections, and a closed one counts until the
    // server has let it go.
    for (int c = 0; c < 8; ++c) {
        crowd.emplace_back([&, c] {
            for (int i = 0; i < 12; ++i) {
                const std::string& path = (c + i) % 2 ? plantA : all;
                auto res = Get(path);
                if (!res || res->status != 200) {
                    ADD_FAILURE() << path << ": "
                                  << (res ? std::to_string(res->status) + " " + res->body : "no answer");
                    ++wrong;
                    continue;
                }
                std::lock_guard<std::mutex> lock(afterMutex);
                (path == plantA ? seenA : seenAll).insert(counts(json::parse(res->body)));
            }
        });
    }
    // Pat tests in the middle of it.
    a->Write("LOG.TXT", Line("Poe, Pat", "ESD-3", LogDate(), "09:00:00", "Wok, Lok, Rok"));
    Send(*a, {"db", "import", a->File("LOG.TXT")});
    for (std::thread& t : crowd) t.join();
    EXPECT_EQ(wrong, 0);
    const std::string afterA = counts(Api(plantA)), afterAll = counts(Api(all));
    EXPECT_NE(afterA, beforeA);
    for (const std::string& seen : seenA) EXPECT_TRUE(seen == beforeA || seen == afterA) << seen;
    for (const std::string& seen : seenAll) EXPECT_TRUE(seen == beforeAll || seen == afterAll) << seen;
    EXPECT_EQ(Api("/api/plants")[1]["passed"], plantsBefore[1]["passed"].get<int>() + 1);
}

TEST_F(CompanyView, AHungDatabaseIsAnsweredUnavailableAndAStopSignalStillEndsTheServer) {
    // A view of its own whose address asks for short waits, so the test waits seconds rather than the default.
    TempDir c;
    test::SetUpDatabaseFolder(c, *server, "C1", kPlantA);
    c.Write("SITE.INI", "[database]\r\nurl=" + server->Url() +
                            " connect_timeout=2 options='-c statement_timeout=1000'\r\npassword_file=db.pw\r\nplant=" +
                            kPlantA + "\r\n");
    test::StartedWeb hung({"--dir", c.Path(), "--db", "--port", "0"}, "", c);
    const int hungPort = hung.ServingPort();
    ASSERT_GT(hungPort, 0);
    auto get = [&](const char* path) {
        httplib::Client client("127.0.0.1", hungPort);
        client.set_url_encode(false);
        client.set_read_timeout(60, 0);
        return client.Get(path);
    };
    ASSERT_EQ(get("/api/plants")->status, 200);
    server->Pause();
    // The connection it holds gets no answer, and a new one gets no greeting: both are given up.
    for (const char* path : {"/api/plants", "/today?plant=Plant%20A", "/stations"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 503) << path;
        EXPECT_TRUE(res->has_header("Retry-After")) << path;
        // A plain message: nothing of the server's address or of the client library's text.
        for (const std::string& leak : {std::string("5432"), std::string("tribolog-pg"), std::string("host"),
                                        std::string("timeout"), std::string("socket")}) {
            EXPECT_EQ(res->body.find(leak), std::string::npos) << path << " " << res->body;
        }
    }
    // A stop signal while a page waits for the hung server ends the program without waiting for it.
    std::thread waiting([&] { get("/employee?name=Doe%2C%20Jane"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(hung.Wait(SIGTERM), 0);
    waiting.join();
    server->Resume();
    EXPECT_EQ(Api("/api/plants").size(), 2u);
}

// The Python driver of headless Chromium (tests/web/browser_company_test.py) against the running server; its exit
// status, 77 when no browser is installed.
int RunBrowser(const std::string& base, const TempDir& folder) {
    std::vector<std::string> args = {std::string(TRIBOLOG_SOURCE_DIR) + "/tests/web/browser_company_test.py", base,
                                     folder.Path(), std::string(TRIBOLOG_BIN_DIR) + "/tribolog-cli"};
    if (const char* shots = std::getenv("TRIBOLOG_SCREENSHOTS")) args.push_back(shots);
    const test::PreparedProgram prepared("/usr/bin/python3", args);
    const pid_t pid = ::fork();
    if (pid == 0) prepared.Exec();
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CompanyView, ABrowserShowsATestShippedWhileThePageIsOpen) {
    const int status = RunBrowser("http://127.0.0.1:" + std::to_string(port), *a);
    // The shipped test is taken out again, so the other tests count the plant as it was.
    // Tests are kept as first sent; only a superuser's session that skips the triggers can take one out.
    server->Query(
        "SET session_replication_role = replica; DELETE FROM tribolog_store.test_records WHERE employee = 'Poe, Pat'");
    a->Write("LOG.TXT", "");
    if (status == 77 && !std::getenv("CI")) GTEST_SKIP() << "no headless Chromium with Selenium";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tribolog::web
