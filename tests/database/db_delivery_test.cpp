// Delivery that one bad line cannot stop, tests that reach the database although their queue entry was lost, and
// records no one changes unseen: against the test's own PostgreSQL server, through the built tribolog-cli and the
// station's own sender.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "database/background_sender.h"
#include "database/database_settings.h"
#include "database/log_line_batch.h"
#include "database/rejected_lines.h"
#include "db_test_folder.h"
#include "employees/employee_changes.h"
#include "employees/employee_file.h"
#include "station/employee_change_log.h"
#include "station/log_cursor.h"
#include "station/log_lock.h"
#include "station/record_queue.h"
#include "station/site_settings.h"
#include "support/run_program.h"
#include "support/small_disk.h"
#include "support/test_employee.h"
#include "support/wait_until.h"

namespace tribolog {
namespace {

using test::PgServer;
using test::RecordLine;
using test::RecordLines;
using test::RunCli;
using test::RunResult;
using test::TempDir;

// Letters no compression shrinks, so a name of them is as long in the index as it is.
std::string RandomLetters(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (size_t i = 0; i < count; ++i) text += static_cast<char>('a' + random() % 26);
    return text;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000) {
    return test::WaitUntil(done, milliseconds);
}

class DbDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(server.Problem(), "");
        test::SetUpDatabaseFolder(dir, server);
        RunResult init = RunCli(dir, {"db", "init"});
        ASSERT_EQ(init.status, 0) << init.err;
    }
    long Tests() const { return server.Count("SELECT count(*) FROM tribolog.tests"); }
    // What DbRejected.txt holds: each entry's reason and line (the time left out).
    std::vector<std::pair<std::string, std::string>> Rejected() const {
        std::vector<std::pair<std::string, std::string>> entries;
        const std::string text = FileExists(dir.File(kRejectedLinesName)) ? dir.Read(kRejectedLinesName) : "";
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = text.find("\r\n", pos);
            const std::string entry = text.substr(pos, end - pos);
            const size_t a = entry.find('\t'), b = entry.find('\t', a + 1);
            entries.emplace_back(entry.substr(a + 1, b - a - 1), entry.substr(b + 1));
            pos = end + 2;
        }
        return entries;
    }

    PgServer server;
    TempDir dir;
};

// A NUL block in a name and a name longer than any index row are stored; a line the server refuses (here a check a
// DBA added) goes to DbRejected.txt, once, and every other line of the log and the queue arrives.
TEST_F(DbDelivery, OneRefusedLineAmongGoodOnesIsSetAsideAndTheRestArrives) {
    server.Query(
        "ALTER TABLE tribolog_store.test_records ADD CONSTRAINT no_ray CHECK (employee <> 'Refused, Ray') NOT VALID");
    const std::string nul = RecordLine(std::string("Nul\0Alpha, Amy", 14), "N-1", "03-15-2004", "08:00:00");
    const std::string longName = RandomLetters(4000, 7) + ", Lou";
    const std::string refused = RecordLine("Refused, Ray", "R-1", "03-15-2004", "08:00:02");
    dir.Write("LOG.TXT", RecordLines(500) + nul + "\r\n" + RecordLine(longName, "L-1", "03-15-2004", "08:00:01") +
                             "\r\n" + refused + "\r\n" + RecordLines(500, 500));
    RecordQueue(dir.Path()).Add(RecordLines(20, 2000) + refused + "\r\n");

    RunResult r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Shipped=1022 Rejected=1\n");
    EXPECT_EQ(r.err,
              "The database refused a line (new row for relation \"test_records\" violates check constraint "
              "\"no_ray\"); it is kept in DbRejected.txt: " +
                  refused + "\n");
    EXPECT_EQ(Tests(), 1022);
    // The NUL is shown, not cut off; the long name whole.
    EXPECT_EQ(server.Query("SELECT employee FROM tribolog.tests WHERE employee_id = 'N-1'"),
              std::vector<std::string>{"Nul\u2400Alpha, Amy"});
    EXPECT_EQ(server.Count("SELECT length(employee) FROM tribolog.tests WHERE employee_id = 'L-1'"),
              static_cast<long>(longName.size()));
    ASSERT_EQ(Rejected().size(), 1u);
    EXPECT_EQ(Rejected()[0].second, refused);

    // Sent again, it is refused again but kept and told only once; db status counts it.
    r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.out, "Shipped=0 Rejected=0\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Rejected().size(), 1u);
    EXPECT_NE(RunCli(dir, {"db", "status"}).out.find("\nRejected=1\n"), std::string::npos);
    // Once someone has dealt with the file and removed it, a line still refused is kept and told again.
    ASSERT_TRUE(DeleteFile(dir.File(kRejectedLinesName)));
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).out, "Shipped=0 Rejected=1\n");
    EXPECT_EQ(Rejected().size(), 1u);
    // A repeated import finds the stored lines again: nothing twice.
    EXPECT_EQ(RunCli(dir, {"db", "import", "LOG.TXT"}).out, "Imported=0 Skipped=1002\n");
}

// A queued employee change the server refuses (a name too long for the change rows' index) among good ones.
TEST_F(DbDelivery, ARefusedEmployeeChangeDoesNotStopTheOthers) {
    EmployeeRecord jane = test::TestEmployee("Doe", "Jane", "ESD-1");
    EmployeeRecord huge = test::TestEmployee(RandomLetters(4000, 3), "Hugh", "ESD-2");
    EmployeeRecord amy = test::TestEmployee("Able", "Amy", "ESD-3");
    std::string before = "# names\r\n# example\r\n", after = before;
    for (const auto* e : {&jane, &huge, &amy}) after += FormatEmployeeLine(*e) + "\r\n";
    EmployeeChangeLog log(dir.Path(), "tribolog", "ST1");
    ASSERT_TRUE(QueueEmployeeChanges(log, EmployeeFileChanges(before, after, Date{2004, 3, 15})));

    RunResult r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 0) << r.err;
    // His fourteen changes, each a line of the queue.
    EXPECT_EQ(r.out, "Shipped=0 Rejected=14\n");
    EXPECT_EQ(r.err.rfind("The database refused a line (index row", 0), 0u) << r.err;
    EXPECT_EQ(server.Query("SELECT employee FROM tribolog.employees ORDER BY employee"),
              (std::vector<std::string>{"Able, Amy", "Doe, Jane"}));
    EXPECT_EQ(server.Count("SELECT count(*) FROM tribolog.employee_changes"), 28);
    ASSERT_EQ(Rejected().size(), 14u);
    EXPECT_NE(Rejected()[0].second.find(huge.LastName), std::string::npos);
    EXPECT_FALSE(FileExists(dir.File(kEmployeeChangeQueueName)));
}

// A NUL byte in a name is stored visibly, not cut off (which made every later sync conflict on the key); an
// employee the server refuses is said and left out, and the others are mirrored all the same.
TEST_F(DbDelivery, SyncNamesStoresEveryNameItCanAndSaysWhichItCannot) {
    EmployeeRecord nul = test::TestEmployee(std::string("Nul\0Alpha", 9), "Amy", "ESD-1");
    EmployeeRecord plain = test::TestEmployee("Nul", "Amy", "ESD-2");
    EmployeeRecord huge = test::TestEmployee(RandomLetters(4000, 5), "Hugh", "ESD-3");
    std::string names = "# names\r\n# example\r\n";
    for (const auto* e : {&nul, &plain, &huge}) names += FormatEmployeeLine(*e) + "\r\n";
    dir.Write("NAMES.TXT", names);
    RunResult r = RunCli(dir, {"db", "sync-names"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Changed=2\n");
    EXPECT_EQ(r.err.rfind("The database refused the employee " + huge.LastName.substr(0, 20), 0), 0u) << r.err;
    EXPECT_EQ(server.Query("SELECT employee || '|' || employee_id FROM tribolog.employees ORDER BY employee_id"),
              (std::vector<std::string>{"Nul\u2400Alpha, Amy|ESD-1", "Nul, Amy|ESD-2"}));
    // The first appearance of each is one row, with the values he started with.
    EXPECT_EQ(server.Query("SELECT field || '|' || left(new_value, 17) FROM tribolog.employee_changes ORDER BY 1"),
              (std::vector<std::string>{"created|employee_id=ESD-1", "created|employee_id=ESD-2"}));
    r = RunCli(dir, {"db", "sync-names"});
    EXPECT_EQ(r.out, "Changed=0\n");
}

// The station's sender finds in the log what its queue lacks: tests logged while the queue's disk was full, and a
// test whose program was killed between the log append and the queue add.
TEST_F(DbDelivery, TestsTheQueueLostArriveFromTheLog) {
    TempDir logs;
    ::mkdir(dir.File("station").c_str(), 0755);
    test::SmallDisk disk(dir.File("station"), 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    const std::string folder = dir.File("station/");
    test::SetUpDatabaseFolder(folder, server);
    const std::string logPath = logs.File("LOG.TXT");
    DatabaseSettings settings = LoadDatabaseSettings(SiteSettings::Load(folder), folder);
    ASSERT_EQ(settings.problem, "");

    // Killed between the log and the queue before the sender started: only the log has these.
    const std::string early = RecordLines(5);
    ReplaceFile(logPath, early);
    RecordQueue queue(folder);
    {
        BackgroundSender sender(settings, queue, nullptr, logPath);
        EXPECT_TRUE(WaitFor([&] { return Tests() == 5; }));
        disk.Fill(0);
        const std::string lines = RecordLines(200, 5);
        int unqueued = 0;
        for (size_t pos = 0; pos < lines.size(); pos = lines.find('\n', pos) + 1) {
            const std::string line = lines.substr(pos, lines.find('\n', pos) + 1 - pos);
            ASSERT_TRUE(AppendToLog(logPath, line));
            unqueued += !queue.Add(line);
        }
        EXPECT_EQ(unqueued, 200);
        EXPECT_TRUE(WaitFor([&] { return Tests() == 205; })) << Tests();
        disk.Free();
        // With room again the queue works as before, and nothing arrives twice.
        ASSERT_TRUE(AppendToLog(logPath, RecordLine("Late, Lee", "A-1", "03-16-2004", "09:00:00") + "\r\n"));
        ASSERT_TRUE(queue.Add(RecordLine("Late, Lee", "A-1", "03-16-2004", "09:00:00") + "\r\n"));
        EXPECT_TRUE(WaitFor([&] { return Tests() == 206 && queue.Count() == 0; })) << Tests();
    }
    // The cursor beside the log says how far the database holds it.
    EXPECT_TRUE(FileExists(logs.File(kLogCursorName)));
    EXPECT_EQ(server.Count("SELECT count(*) - count(DISTINCT (employee, tested_at)) FROM tribolog.tests"), 0);
}

// A writer killed inside its queue write left a line cut short; the next line starts on a line of its own, the
// fragment is no test (not a test with a wrong reading), and the whole line arrives once from the log.
TEST_F(DbDelivery, CutAndGluedQueueLinesAreNoTests) {
    const std::string whole =
        RecordLine("Doe, Jane", "ESD-1", "03-15-2004", "08:00:00", "Wok, Lok, Rok", "01.25, 02.10, 03.75");
    for (size_t cut : {whole.size() - 1, whole.size() - 2, whole.size() - 4, whole.size() - 5}) {
        dir.Write(kTestQueueName, whole.substr(0, cut));
        const std::string next = RecordLine("Roe, Ann", "ESD-2", "03-15-2004", "08:00:0" + std::to_string(cut % 10));
        ASSERT_TRUE(RecordQueue(dir.Path()).Add(next + "\r\n"));
        EXPECT_EQ(dir.Read(kTestQueueName), whole.substr(0, cut) + "\r\n" + next + "\r\n");
        EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    }
    // A fragment from an older queue with the next test written onto it.
    dir.Write(kTestQueueName, "Smith, John         , ESD-1006           , 01-13-2027, " +
                                  RecordLine("Baker, Tom", "ESD-7", "01-13-2027", "10:00:00") + "\r\n");
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    EXPECT_EQ(server.Query("SELECT employee FROM tribolog.tests ORDER BY employee"),
              std::vector<std::string>(4, "Roe, Ann"));
    dir.Write("LOG.TXT", whole + "\r\n");
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).out, "Shipped=1 Rejected=0\n");
    EXPECT_EQ(server.Query("SELECT concat_ws('|', wrist_reading, left_reading, right_reading) FROM tribolog.tests "
                           "WHERE employee = 'Doe, Jane'"),
              std::vector<std::string>{"01.25|02.10|03.75"});
}

// No role may change or remove a test or an employee change, not even the owner the programs sign on as.
TEST_F(DbDelivery, TestsAndChangesAreAppendOnlyForEveryRole) {
    dir.Write("LOG.TXT", RecordLines(3));
    dir.Write("NAMES.TXT", "# names\r\n# example\r\n" + FormatEmployeeLine(test::TestEmployee("Doe", "Jane")) + "\r\n");
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    ASSERT_EQ(RunCli(dir, {"db", "sync-names"}).status, 0);
    for (const std::string& role : {std::string("tribolog"), std::string("tribolog_reader")}) {
        for (const std::string& statement :
             {std::string("UPDATE tribolog_store.test_records SET wrist_reading = '99.99'"),
              std::string("DELETE FROM tribolog_store.test_records"),
              std::string("TRUNCATE tribolog_store.test_records"),
              std::string("UPDATE tribolog_store.employee_change_rows SET new_value = 'x'"),
              std::string("DELETE FROM tribolog_store.employee_change_rows"),
              std::string("TRUNCATE tribolog_store.employee_change_rows")}) {
            EXPECT_TRUE(server.Query("SET ROLE " + role + "; " + statement + "; SELECT 'done'").empty())
                << role << ": " << statement;
        }
    }
    EXPECT_EQ(Tests(), 3);
    EXPECT_EQ(server.Count("SELECT count(*) FROM tribolog.employee_changes"), 1);
    EXPECT_EQ(server.Count("SELECT count(*) FROM tribolog.tests WHERE wrist_reading = '01.25'"), 3);
    // Adding stays allowed.
    dir.Write("LOG.TXT", RecordLines(4));
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).out, "Shipped=1 Rejected=0\n");
}

// db verify after a line of the file was edited, one deleted and one inserted.
TEST_F(DbDelivery, VerifyShowsEveryDifferenceBetweenTheFileAndTheDatabase) {
    const std::string lines = RecordLines(10);
    dir.Write("LOG.TXT", lines);
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);
    RunResult r = RunCli(dir, {"db", "verify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Differences=0\n");

    std::vector<std::string> file;
    for (size_t pos = 0; pos < lines.size(); pos = lines.find('\n', pos) + 1) {
        file.push_back(lines.substr(pos, lines.find('\n', pos) - 1 - pos));
    }
    const std::string original = file[2], deleted = file[5];
    const std::string edited = original.substr(0, original.size() - 5) + "09.75";
    const std::string inserted = RecordLine("New, Ned", "Z-9", "03-01-2004", "00:00:07");
    file[2] = edited;
    file.erase(file.begin() + 5);
    file.insert(file.begin() + 7, inserted);
    std::string text;
    for (const std::string& line : file) text += line + "\r\n";
    dir.Write("Edited.txt", text);
    r = RunCli(dir, {"db", "verify", "Edited.txt"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "+ " + edited + "\n+ " + inserted + "\n- " + original + "\n- " + deleted + "\nDifferences=4\n");
    // The folder's own log still agrees.
    EXPECT_EQ(RunCli(dir, {"db", "verify"}).out, "Differences=0\n");
}

// Lines that are no test: dates that do not exist and a line of garbage among good ones. No database holds them,
// so db verify shows each, db ship and the station's sender set each aside once, and all good lines arrive. A blank
// line and a last line still being written are neither.
class DbLinesThatAreNoTests : public DbDelivery {
protected:
    const std::string feb30 = RecordLine("Doe, Jane", "A-1", "02-30-2027", "08:00:00");
    const std::string year0 = RecordLine("Doe, Jane", "A-1", "01-04-0000", "08:00:01");
    const std::string garbage = "#@! power loss \x01\x02 here";
    const std::string late = RecordLine("Doe, Jane", "A-9", "03-17-2004", "10:00:00");
    // The good lines with the bad ones, a blank line and a line being written among and after them.
    std::string Log() const {
        return RecordLines(3) + feb30 + "\r\n" + RecordLines(2, 3) + "\r\n   \r\n" + year0 + "\r\n" + garbage + "\r\n" +
               RecordLines(1, 5) + late.substr(0, 7);
    }
};

TEST_F(DbLinesThatAreNoTests, VerifyShowsEachAsALineTheDatabaseLacks) {
    dir.Write("LOG.TXT", RecordLines(6));
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).out, "Shipped=6 Rejected=0\n");
    dir.Write("LOG.TXT", Log());
    RunResult r = RunCli(dir, {"db", "verify"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "+ " + feb30 + "\n+ " + year0 + "\n+ #@! power loss ?? here\nDifferences=3\n");
    EXPECT_EQ(r.err, "");
    // A file of nothing but such lines has no days to compare, and still differs.
    dir.Write("Bad.txt", feb30 + "\r\n");
    r = RunCli(dir, {"db", "verify", "Bad.txt"});
    EXPECT_EQ(r.out, "+ " + feb30 + "\nDifferences=1\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(DbLinesThatAreNoTests, ShipAndTheStationsSenderSetEachAsideOnce) {
    dir.Write("LOG.TXT", Log());
    RunResult r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Shipped=6 Rejected=3\n");
    EXPECT_EQ(
        r.err,
        "A line of the log is no test (impossible date 02-30-2027); it is kept in DbRejected.txt: " + feb30 +
            "\nA line of the log is no test (impossible date 01-04-0000); it is kept in DbRejected.txt: " + year0 +
            "\nA line of the log is no test (not a test line: 1 field where a test has 11); it is kept in "
            "DbRejected.txt: #@! power loss ?? here\n");
    EXPECT_EQ(Tests(), 6);
    using Entry = std::pair<std::string, std::string>;
    const std::vector<Entry> kept{{"impossible date 02-30-2027", feb30},
                                  {"impossible date 01-04-0000", year0},
                                  {"not a test line: 1 field where a test has 11", garbage}};
    EXPECT_EQ(Rejected(), kept);
    r = RunCli(dir, {"db", "ship"});
    EXPECT_EQ(r.out, "Shipped=0 Rejected=0\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Rejected(), kept);

    // The station's sender reads the log from its cursor, which stayed before the line being written: that line
    // arrives once whole, a line edited into an impossible one after it is set aside, once, and the good line after
    // it arrives.
    const std::string edited = RecordLine("Doe, Jane", "A-1", "13-01-2027", "08:00:00");
    const std::string good = RecordLine("Roe, Ann", "B-1", "03-16-2004", "09:00:00");
    dir.Write("LOG.TXT", Log() + late.substr(7) + "\r\n" + edited + "\r\n" + good + "\r\n");
    DatabaseSettings settings = LoadDatabaseSettings(SiteSettings::Load(dir.Path()), dir.Path());
    ASSERT_EQ(settings.problem, "");
    RecordQueue queue(dir.Path());
    std::vector<std::string> notices;
    std::mutex noticed;
    {
        BackgroundSender sender(settings, queue, nullptr, dir.File("LOG.TXT"), [&](const std::string& notice) {
            std::lock_guard<std::mutex> lock(noticed);
            notices.push_back(notice);
        });
        EXPECT_TRUE(WaitFor([&] { return Tests() == 8 && Rejected().size() == 4; })) << Tests();
    }
    EXPECT_EQ(Rejected().back(), Entry("impossible date 13-01-2027", edited));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(RunCli(dir, {"db", "ship"}).out, "Shipped=0 Rejected=0\n");
    EXPECT_EQ(Rejected().size(), 4u);
    EXPECT_EQ(RunCli(dir, {"db", "verify"}).out,
              "+ " + feb30 + "\n+ " + year0 + "\n+ #@! power loss ?? here\n+ " + edited + "\nDifferences=4\n");
}

// The server cannot be reached: db verify fails (exit 1, as for differences) with one clean line on stderr, not
// libpq's text with its line end and tab.
TEST(DbVerifyUnreachable, SaysSoInOneLine) {
    TempDir dir, nowhere;
    test::WriteFolderSettings(dir.Path());
    const std::string url = "host=" + nowhere.Path() + " port=5432 dbname=tribolog user=tribolog";
    dir.Write("SITE.INI", "[database]\r\nurl=" + url + "\r\npassword_file=db.pw\r\nplant=P\r\n");
    dir.Write("db.pw", "x\n");
    ::chmod(dir.File("db.pw").c_str(), 0600);
    dir.Write("LOG.TXT", RecordLines(1));
    const RunResult r = RunCli(dir, {"db", "verify"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // libpq's own words, each line end with the indent after it one blank.
    PGconn* conn = PQconnectdb(url.c_str());
    std::string libpq = PQerrorMessage(conn);
    PQfinish(conn);
    ASSERT_NE(libpq.find("\n\t"), std::string::npos) << libpq;
    while (!libpq.empty() && libpq.back() == '\n') libpq.pop_back();
    for (size_t at; (at = libpq.find("\n\t")) != std::string::npos;) libpq.replace(at, 2, " ");
    EXPECT_EQ(r.err, "the database cannot be reached: " + libpq + "\n");
}

}  // namespace
}  // namespace tribolog
