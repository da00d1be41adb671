// tribolog-cli db ...: run as the built program against the test's own PostgreSQL server, as a cron job or an
// installer would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "database/schema_migrations.h"
#include "db_test_folder.h"
#include "employees/employee_file.h"
#include "station/employee_change_log.h"
#include "station/record_queue.h"
#include "support/prepared_program.h"
#include "support/run_program.h"
#include "support/scripted_user_interface.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

using test::PgServer;
using test::PreparedProgram;
using test::RecordLine;
using test::RecordLines;
using test::RunCli;
using test::RunResult;
using test::TempDir;

// tribolog-cli started without waiting, its output thrown away; returns its pid.
pid_t StartCli(const TempDir& dir, const std::vector<std::string>& args) {
    const PreparedProgram prepared(std::string(TRIBOLOG_BIN_DIR) + "/tribolog-cli", args);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        prepared.Exec();
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What db init and db status print for the newest schema.
std::string Version() {
    return "SchemaVersion=" + std::to_string(NewestSchemaVersion()) + "\n";
}

class DbCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(server.Problem(), "");
        test::SetUpDatabaseFolder(dir, server);
        RunResult init = RunCli(dir, {"db", "init"});
        ASSERT_EQ(init.status, 0) << init.err;
        ASSERT_EQ(init.out, Version());
    }
    long Tests() const { return server.Count("SELECT count(*) FROM tribolog.tests"); }
    long DistinctTests() const {
        return server.Count(
            "SELECT count(*) FROM (SELECT DISTINCT plant, employee, employee_id, tested_at, wrist_result, left_result, "
            "right_result, wrist_reading, left_reading, right_reading FROM tribolog.tests) t");
    }

    PgServer server;
    TempDir dir;
};

TEST_F(DbCommands, InitIsRepeatableAndTheReaderRoleSeesOnlyTheViews) {
    RunResult again = RunCli(dir, {"db", "init"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, Version());
    // Each step applied once.
    EXPECT_EQ(server.Count("SELECT count(*) - count(DISTINCT version) FROM tribolog_store.schema_version"), 0);
    EXPECT_EQ(server.Count("SELECT max(version) FROM tribolog_store.schema_version"), NewestSchemaVersion());
    dir.Write("LOG.TXT", RecordLines(3));
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    // As the reporting role: the views answer, the tables refuse.
    EXPECT_EQ(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog.tests"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog.employee_changes"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog_store.test_records").empty());
    EXPECT_TRUE(server.Query("SET ROLE tribolog_reader; DELETE FROM tribolog.tests RETURNING 1").empty());
    EXPECT_EQ(Tests(), 3);
    // The columns the other systems read.
    auto row = server.Query(
        "SELECT concat_ws('|', plant, station, employee, employee_id, tested_at, wrist_result, left_result, "
        "right_result, wrist, left_heel, right_heel) FROM tribolog.tests ORDER BY tested_at LIMIT 1");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], "Plant 1|ST1|Doe, Jane|A-0|2004-03-01 00:00:00|Wok|Lok|Rok|1.25|2.50|3.75");
}

TEST_F(DbCommands, WithoutTheSectionEveryCommandSaysSo) {
    dir.Write("SITE.INI", "[mail]\nurl=smtp://localhost\n");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"db", "init"}, {"db", "ship"}, {"db", "import", "x"}, {"db", "sync-names"}, {"db", "status"}}) {
        RunResult r = RunCli(dir, args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.err, "No [database] section in SITE.INI\n") << args[1];
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(RunCli(dir, {"db", "import"}).status, 2);
    EXPECT_EQ(RunCli(dir, {"db", "ship", "extra"}).status, 2);
}

TEST_F(DbCommands, WrongPasswordAndAPasswordFileOthersCanReadAreRefused) {
    dir.Write("LOG.TXT", RecordLines(2));
    dir.Write("db.pw", "wrong\n");
    RunResult r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("password authentication failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(PgServer::kPassword), std::string::npos);

    dir.Write("db.pw", std::string(PgServer::kPassword) + "\n");
    ::chmod(dir.File("db.pw").c_str(), 0644);
    r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "the database password file " + dir.File("db.pw") + " may be read by other users (chmod 600 it)\n");
    EXPECT_EQ(Tests(), 0);
    ::chmod(dir.File("db.pw").c_str(), 0600);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_EQ(Tests(), 2);
}

TEST_F(DbCommands, TestsQueuedWhileTheServerIsDownArriveOnceWhenItIsBack) {
    RecordQueue queue(dir.Path());
    const std::string lines = RecordLines(40);
    server.Stop();
    for (size_t pos = 0; pos < lines.size(); pos = lines.find('\n', pos) + 1) {
        ASSERT_TRUE(queue.Add(lines.substr(pos, lines.find('\n', pos) + 1 - pos)));
    }
    RunResult down = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(down.status, 1);
    EXPECT_NE(down.err.find("the database cannot be reached"), std::string::npos) << down.err;
    RunResult status = RunCli(dir, {"db", "status"});
    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.out, "Url=" + server.Url() + "\nSchemaVersion=\nQueued=40\nRejected=0\n");

    ASSERT_TRUE(server.Start());
    // The same tests also in the folder's log: one row each all the same.
    dir.Write("LOG.TXT", lines);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_EQ(Tests(), 40);
    EXPECT_EQ(RunCli(dir, {"db", "status"}).out, "Url=" + server.Url() + "\n" + Version() + "Queued=0\nRejected=0\n");
}

// A sender killed after taking the queue aside leaves DbQueue.sending; the next one sends it with the new queue.
TEST_F(DbCommands, LinesASenderLeftAsideAreSentByTheNext) {
    dir.Write(kTestQueueAsideName, RecordLines(5));
    dir.Write(kTestQueueName, RecordLines(5, 3));  // overlapping: three of the aside lines again, two new
    EXPECT_EQ(RunCli(dir, {"db", "status"}).out, "Url=" + server.Url() + "\n" + Version() + "Queued=10\nRejected=0\n");
    RunResult r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tests(), 8);
    EXPECT_FALSE(FileExists(dir.File(kTestQueueAsideName)));
    EXPECT_FALSE(FileExists(dir.File(kTestQueueName)));
}

TEST_F(DbCommands, NamesWithQuotesSemicolonsAndWindows1252LettersAreStoredAsWritten) {
    const std::vector<std::string> names = {"O'Brien, Pat", "Robert'); DROP TABLE x; --, Bobby",
                                            "M\xFCller, Zo\xEB \"Z\"", "Gar\xE7on, \x80uro\\t", "Smith, Jr., Al"};
    std::string log;
    for (size_t i = 0; i < names.size(); ++i) {
        log += RecordLine(names[i], "Q-1;'", "03-15-2004", "08:00:0" + std::to_string(i)) + "\r\n";
    }
    log += RecordLine("Lost, Con", "C-1", "03-15-2004", "09:00:00", "ComFail,  *,  *", "*,  *,  *,  *") + "\r\n";
    dir.Write("old.txt", log);
    RunResult r = RunCli(dir, {"db", "import", "old.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported=6 Skipped=0\n");
    auto stored = server.Query("SELECT employee || '|' || employee_id FROM tribolog.tests ORDER BY tested_at");
    ASSERT_EQ(stored.size(), 6u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(stored[i], Cp1252ToUtf8(names[i]) + "|Q-1;'");
    EXPECT_EQ(server.Query("SELECT concat_ws('|', wrist_result, left_result, right_result, wrist_reading, wrist) "
                           "FROM tribolog.tests WHERE employee_id = 'C-1'"),
              std::vector<std::string>{"ComFail|*|*|*"});
    EXPECT_EQ(RunCli(dir, {"db", "import", "old.txt", "old.txt"}).out, "Imported=0 Skipped=12\n");
}

// Logs out of time order, repeating lines, and tests of other employees between those the database holds.
TEST_F(DbCommands, RepeatsAndTestsAmongThoseHeldAreCountedAsTheyAre) {
    std::string backwards, others;
    for (int i = 99; i >= 0; --i) backwards += RecordLines(1, i);
    for (int i = 0; i < 100; ++i) {
        others += RecordLine("Roe, Ann", "B-7", "03-01-2004",
                             "00:00:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60),
                             i < 60 ? "Wok, Lok, Rok" : "Whi, Lok, Rok") +
                  "\r\n";
    }
    dir.Write("a.txt", backwards + RecordLines(10, 20));
    dir.Write("b.txt", others);
    dir.Write("c.txt", others.substr(0, others.size() / 2) + RecordLines(50, 100));
    for (const auto& [file, out] :
         std::vector<std::pair<std::string, std::string>>{{"a.txt", "Imported=100 Skipped=10\n"},
                                                          {"b.txt", "Imported=100 Skipped=0\n"},
                                                          {"c.txt", "Imported=50 Skipped=50\n"}}) {
        RunResult r = RunCli(dir, {"db", "import", file});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, out) << file;
    }
    EXPECT_EQ(Tests(), 250);
    EXPECT_EQ(DistinctTests(), 250);
}

TEST_F(DbCommands, ImportsAndShipsKilledAtRandomMomentsThenRunAgainHoldEveryTestOnce) {
    constexpr int kLines = 300000;
    dir.Write("LogHist.txt", RecordLines(kLines));
    dir.Write("LOG.TXT", RecordLines(1000, kLines - 500));
    std::mt19937 random(12345);
    for (int round = 0; round < 6; ++round) {
        const bool import = round % 2 == 0;
        pid_t pid = import ? StartCli(dir, {"db", "import", "LogHist.txt"}) : StartCli(dir, {"db", "ship"});
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
        ::kill(pid, SIGKILL);
        Wait(pid);
    }
    RunResult r = RunCli(dir, {"db", "import", "LogHist.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_EQ(Tests(), kLines + 500);
    EXPECT_EQ(DistinctTests(), kLines + 500);
}

TEST_F(DbCommands, TwoStationsAndTheCentralFolderSendingTheSameTestsAtOnce) {
    TempDir second, central;
    test::SetUpDatabaseFolder(second, server, "ST2");
    test::SetUpDatabaseFolder(central, server, "CENTRAL");
    const std::string lines = RecordLines(30000);
    for (const TempDir* folder : {&dir, &second, &central}) folder->Write("LOG.TXT", lines);
    std::vector<pid_t> senders;
    for (const TempDir* folder : {&dir, &second, &central}) senders.push_back(StartCli(*folder, {"db", "ship"}));
    for (pid_t pid : senders) EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(Tests(), 30000);
    // Another plant's same lines are its own tests.
    TempDir otherPlant;
    test::SetUpDatabaseFolder(otherPlant, server, "ST1", "Plant 2");
    otherPlant.Write("LOG.TXT", RecordLines(10));
    EXPECT_EQ(RunCli(otherPlant, {"db", "ship"}).status, 0);
    EXPECT_EQ(Tests(), 30010);
}

TEST_F(DbCommands, TheServerRestartedInTheMiddleOfAnImport) {
    constexpr int kLines = 400000;
    dir.Write("LogHist.txt", RecordLines(kLines));
    pid_t pid = StartCli(dir, {"db", "import", "LogHist.txt"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    server.Stop();
    ASSERT_TRUE(server.Start());
    Wait(pid);  // finished before the restart, or failed with the reason
    RunResult r = RunCli(dir, {"db", "import", "LogHist.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DistinctTests(), kLines);
    EXPECT_EQ(Tests(), kLines);
}

// The employee file as the station writes it.
std::string NamesFile(const std::vector<EmployeeRecord>& employees) {
    std::string text = "# names\r\n# example\r\n";
    for (const auto& e : employees) text += FormatEmployeeLine(e) + "\r\n";
    return text;
}

TEST_F(DbCommands, SyncNamesWritesOneChangeRowForEachFieldThatChanged) {
    EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-1"), jose = test::TestEmployee("G\xF3mez", "Jos\xE9");
    dir.Write("NAMES.TXT", NamesFile({jane, jose}));
    RunResult r = RunCli(dir, {"db", "sync-names"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Changed=2\n");  // two new employees, one row each
    EXPECT_EQ(RunCli(dir, {"db", "sync-names"}).out, "Changed=0\n");

    jane.WristMax = 35;
    jane.CertType = "2";
    dir.Write("NAMES.TXT", NamesFile({jane}));
    r = RunCli(dir, {"db", "sync-names"});
    EXPECT_EQ(r.out, "Changed=16\n");  // two fields of Jane, José's fourteen gone
    EXPECT_EQ(server.Query("SELECT concat_ws('|', field, old_value, new_value, program, station) FROM "
                           "tribolog.employee_changes WHERE employee = 'Doe, Jane' AND old_value IS NOT NULL "
                           "ORDER BY field"),
              (std::vector<std::string>{
                  "cert_type|1|2|outside Tribolog (found by tribolog-cli db sync-names)|ST1",
                  "wrist_max|010.00|035.00|outside Tribolog (found by tribolog-cli db sync-names)|ST1"}));
    EXPECT_EQ(server.Query("SELECT count(*) FROM tribolog.employee_changes WHERE employee = 'G\u00f3mez, Jos\u00e9' "
                           "AND new_value IS NULL"),
              std::vector<std::string>{"14"});
    EXPECT_EQ(server.Query("SELECT employee || '|' || wrist_max FROM tribolog.employees"),
              std::vector<std::string>{"Doe, Jane|35.00"});
}

// The views as a reporting tool reads them: natural types, a comment on every view and column, and a verdict
// for each test that agrees with the exception report on the same data.
TEST_F(DbCommands, ViewsHaveNaturalTypesCommentsAndTheExceptionReportsVerdict) {
    // Every combination of required straps and results, one test each on the report day.
    std::vector<EmployeeRecord> people;
    std::string log;
    int n = 0;
    for (int wrist : {-1, 0}) {
        for (int foot : {-1, 0}) {
            for (const char* w : {"Wok", "Wlo", "Whi", "ComFail"}) {
                for (const char* l : {"Lok", "Llo", "Lhi"}) {
                    for (const char* r : {"Rok", "Rhi"}) {
                        char last[16];
                        std::snprintf(last, sizeof last, "W%03d", n++);
                        EmployeeRecord e = test::TestEmployee(last, "Pat", std::string("ESD-") + last);
                        e.WristRequired = wrist;
                        e.FootRequired = foot;
                        people.push_back(e);
                        // A communications failure is logged without results or readings.
                        const bool comFail = std::string(w) == "ComFail";
                        log += (comFail ? RecordLine(e.FullName, e.Id, "03-15-2004", "09:00:00", "ComFail,  *,  *",
                                                     "*,  *,  *,  *")
                                        : RecordLine(e.FullName, e.Id, "03-15-2004", "09:00:00",
                                                     std::string(w) + ", " + l + ", " + r)) +
                               "\r\n";
                    }
                }
            }
        }
    }
    log += RecordLine("Nobody, Known", "ESD-X", "03-15-2004", "09:30:00", "Wok, Lok, Rok") + "\r\n";
    people[0].StatusStart = {2004, 2, 29};
    people[0].CertWarning = 30;
    people[0].WristMin = 0;
    dir.Write("NAMES.TXT", NamesFile(people));
    dir.Write("LOG.TXT", log);
    ASSERT_EQ(RunCli(dir, {"db", "sync-names"}).status, 0);
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    const RunResult report = RunCli(dir, {"report", "exceptions", "--date", "3/15/2004"});
    ASSERT_EQ(report.status, 0) << report.err;
    const std::string listed = dir.Read("EXCEPT.TXT");
    std::vector<std::string> reported, failed, passedNames;
    for (const EmployeeRecord& e : people) {
        if (listed.find(e.FullName) != std::string::npos) reported.push_back(e.FullName);
    }
    failed = server.Query("SELECT employee FROM tribolog.tests WHERE NOT passed ORDER BY employee");
    EXPECT_EQ(failed, reported);
    EXPECT_GT(reported.size(), 10u);
    EXPECT_LT(reported.size(), people.size() - 10);
    EXPECT_EQ(server.Query("SELECT employee FROM tribolog.tests WHERE passed IS NULL"),
              std::vector<std::string>{"Nobody, Known"});

    // Types: numbers, booleans and dates where the employee file wrote text.
    const std::string types =
        "SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) FROM "
        "information_schema.columns WHERE table_schema = 'tribolog' AND table_name = ";
    EXPECT_EQ(server.Query(types + "'employees'"),
              std::vector<std::string>{
                  "plant text, employee text, employee_id text, badge text, wrist_min numeric, wrist_max numeric, "
                  "foot_min numeric, foot_max numeric, wrist_required boolean, foot_required boolean, status text, "
                  "status_start date, status_stop date, cert_type text, cert_expiration date, cert_warning integer, "
                  "updated_at timestamp with time zone"});
    EXPECT_EQ(server.Query(types + "'tests'"),
              std::vector<std::string>{
                  "plant text, station text, employee text, employee_id text, tested_at timestamp without time zone, "
                  "wrist_result text, left_result text, right_result text, wrist numeric, left_heel numeric, "
                  "right_heel numeric, wrist_reading text, left_reading text, right_reading text, received_at "
                  "timestamp with time zone, passed boolean, tester_id text"});
    EXPECT_EQ(server.Query("SELECT concat_ws('|', wrist_min, wrist_max, wrist_required, foot_required, status_start, "
                           "cert_expiration, cert_warning) FROM tribolog.employees WHERE employee = 'W000, Pat'"),
              std::vector<std::string>{"0.00|10.00|t|t|2004-02-29|2030-01-01|30"});
    // Every view and column says what it holds.
    const std::vector<std::string> views = server.Query(
        "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'tribolog'::regnamespace AND "
        "c.relkind = 'v' ORDER BY 1");
    EXPECT_GE(views.size(), 3u);
    for (const std::string& view : views) {
        EXPECT_EQ(server.Count(std::string("SELECT count(*) FROM pg_class c JOIN pg_namespace s ON s.oid = "
                                           "c.relnamespace WHERE s.nspname = 'tribolog' AND c.relname = '") +
                               view + "' AND obj_description(c.oid, 'pg_class') <> ''"),
                  1)
            << view;
        EXPECT_EQ(server.Query(std::string("SELECT string_agg(a.attname, ', ') FROM pg_attribute a JOIN pg_class c ON "
                                           "c.oid = a.attrelid WHERE c.relname = '") +
                               view +
                               "' AND c.relnamespace = 'tribolog'::regnamespace AND a.attnum > 0 AND "
                               "coalesce(col_description(c.oid, a.attnum), '') = ''"),
                  std::vector<std::string>{""})
            << view;
    }
    // The reporting role reads the typed views too.
    EXPECT_EQ(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog.tests WHERE passed"),
              std::vector<std::string>{std::to_string(people.size() - reported.size())});
}

// A login that owns the database but may not make roles: db init makes the schema all the same, says what the
// administrator runs for the reporting role, and grants it once it exists.
TEST(DbInit, WithoutTheRightToMakeRolesUsesTheReadOnlyRoleAnAdministratorMade) {
    PgServer server;
    ASSERT_EQ(server.Problem(), "");
    TempDir dir;
    test::SetUpDatabaseFolder(dir, server);
    server.Query("ALTER ROLE tribolog NOCREATEROLE");
    RunResult init = RunCli(dir, {"db", "init"});
    EXPECT_EQ(init.status, 0) << init.err;
    EXPECT_EQ(init.out, Version());
    EXPECT_EQ(init.err,
              "the read-only role tribolog_reader does not exist and this login may not make roles; a database "
              "administrator runs \"CREATE ROLE tribolog_reader NOLOGIN;\", then db init grants it the views\n");
    EXPECT_EQ(server.Count("SELECT count(*) FROM pg_roles WHERE rolname = 'tribolog_reader'"), 0);
    dir.Write("LOG.TXT", RecordLines(2));
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);

    server.Query("CREATE ROLE tribolog_reader NOLOGIN");
    init = RunCli(dir, {"db", "init"});
    EXPECT_EQ(init.status, 0);
    EXPECT_EQ(init.err, "");
    EXPECT_EQ(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog.tests"),
              std::vector<std::string>{"2"});
    EXPECT_TRUE(server.Query("SET ROLE tribolog_reader; SELECT count(*) FROM tribolog_store.test_records").empty());
}

// A program's change to an employee (here a save of the file with the change log the programs set up): queued
// with its program and station, sent by db ship once the server is back, and kept once however often it is sent.
// db sync-names then records only what changed outside the programs.
TEST_F(DbCommands, ChangesOfTheProgramsArriveOnceUnderTheirNameAndHandEditsUnderTheirOwn) {
    EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-1");
    dir.Write("NAMES.TXT", NamesFile({jane}));
    ASSERT_EQ(RunCli(dir, {"db", "sync-names"}).out, "Changed=1\n");

    test::TestStation program;
    program.station.config.NamesPath = dir.File("NAMES.TXT");
    program.station.employees.changeLog =
        std::make_shared<EmployeeChangeLog>(dir.Path(), "tribolog", "Line 2; 'M\xFChle'");
    ASSERT_TRUE(LoadEmployeeFile(program.station.config, program.station.employees, program.ui, program.clock));
    program.station.employees.rows[0].WristMax = 20;
    server.Stop();
    ASSERT_TRUE(SaveEmployeeFile(program.station.config, program.station.employees, program.ui));
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 1);
    ASSERT_TRUE(server.Start());
    // The queue as a sender killed after its commit leaves it: sent again, it is kept once.
    const std::string queued = dir.Read(kEmployeeChangeQueueName);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    dir.Write(kEmployeeChangeQueueAsideName, queued);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_FALSE(FileExists(dir.File(kEmployeeChangeQueueAsideName)));
    const std::string changes =
        "SELECT concat_ws('|', field, old_value, new_value, program, station) FROM tribolog.employee_changes WHERE "
        "old_value IS NOT NULL ORDER BY field";
    EXPECT_EQ(server.Query(changes), std::vector<std::string>{"wrist_max|010.00|020.00|tribolog|Line 2; 'M\u00fchle'"});
    EXPECT_EQ(server.Query("SELECT wrist_max FROM tribolog.employees"), std::vector<std::string>{"20.00"});

    // A hand edit, then a program's change queued but not yet sent: sync-names sends the change under the
    // program's name and records the hand edit under its own.
    jane.WristMax = 20;
    jane.CertType = "2";
    dir.Write("NAMES.TXT", NamesFile({jane}));
    ASSERT_TRUE(LoadEmployeeFile(program.station.config, program.station.employees, program.ui, program.clock));
    program.station.employees.rows[0].FootMax = 40;
    ASSERT_TRUE(SaveEmployeeFile(program.station.config, program.station.employees, program.ui));
    EXPECT_EQ(RunCli(dir, {"db", "sync-names"}).out, "Changed=1\n");
    EXPECT_EQ(server.Query(changes),
              (std::vector<std::string>{"cert_type|1|2|outside Tribolog (found by tribolog-cli db sync-names)|ST1",
                                        "foot_max|035.00|040.00|tribolog|Line 2; 'M\u00fchle'",
                                        "wrist_max|010.00|020.00|tribolog|Line 2; 'M\u00fchle'"}));
}

}  // namespace
}  // namespace tribolog
