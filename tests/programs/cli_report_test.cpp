// tribolog-cli report ..., run as the built program in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using ReportRun = test::RunResult;
ReportRun RunReportCli(const test::TempDir& dir, const std::vector<std::string>& args) {
    return test::RunCli(dir, args);
}

// The last dates sit on either side of the run date 3/15/2004: Jane's 03/05/2004 has passed and
// Rick's 03/05/2009 has not, so the certification case expects Jane in row 1.
const std::string kNames =
    "# comment\r\n# example\r\n"
    "Doe, Jane, 12-0457, -1, -1, -1, -1, -1, -1, A, 01/01/2004, 01/01/2004, 1, 03/05/2004\r\n"
    "Roe, Rick, 34-1, -1, -1, -1, -1, -1, -1, A, 01/01/2004, 01/01/2004, 1, 03/05/2009\r\n";
// Jane's one test falls on the run date and Rick has none, which is why the exceptions case for
// Rick expects his Id followed by xxx.
const std::string kLog =
    "Doe, Jane           , 12-0457            , 03-15-2004, 08:00:00, Wok, Lok, Rhi, 01.25, 12.50, 100.00\r\n";

// The last string of a case is compared with the start of the CSV; the text report is checked by
// its name in the directory listing.
TEST(CliReport, WritesExactlyTheTwoReportFiles) {
    struct Case {
        std::vector<std::string> args;
        std::string txt, csv, csvStart;
    } cases[] = {
        {{"report", "monthly", "--month", "3"},
         "REPORT.TXT",
         "REPORT.CSV",
         " 3, =Month,  2004, =Year, as of 3/15/2004 14:05:09\r\n 1, Doe"},
        {{"report", "exceptions", "--date", "3/15/2004", "--employee", "Roe, Rick"},
         "EXCEPT.TXT",
         "EXCEPT.CSV",
         "3/15/2004 ,   as of 3/15/2004 14:05:09\r\n 1, Roe, Rick, 34-1, xxx\r\n"},
        {{"report", "daily", "--date", "03/15/2004", "--workgroup", "12"}, "DAILY.TXT", "DAILY.CSV", "Doe, Jane"},
        {{"report", "certification", "--date", "3/15/2004"},
         "CERTIF.TXT",
         "CERTIF.CSV",
         "03/15/2004\r\n 1, Doe, Jane, 12-0457, 1, 3/5/04\r\n"},
        {{"report", "attendance", "--employee", "Doe, Jane", "--year", "2004"}, "ATTEND.TXT", "ATTEND.CSV", "Jane\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // Each case gets a fresh directory, because the listing below must equal four names
        // exactly and the reports of an earlier case would add two more.
        test::TempDir dir;
        dir.Write("Names.txt", kNames);
        dir.Write("LOG.TXT", kLog);
        // The clock is set ahead of the command word, so the as-of stamps in the expected text are
        // the same on every run.
        std::vector<std::string> args{"--as-of", "03/15/2004 14:05:09"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ReportRun run = RunReportCli(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        auto files = ListDirectory(dir.Path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected{c.csv, c.txt, "LOG.TXT", "Names.txt"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
        EXPECT_EQ(dir.Read(c.csv).substr(0, c.csvStart.size()), c.csvStart);
        // A question the command line answered ("Year?") is not printed; only messages are.
        EXPECT_EQ(run.err.find("?"), std::string::npos) << run.err;
    }
}

TEST(CliReport, BadUsageAndFailures) {
    test::TempDir dir;
    dir.Write("Names.txt", kNames);
    EXPECT_EQ(RunReportCli(dir, {"report", "monthly"}).status, 2);
    EXPECT_EQ(RunReportCli(dir, {"report", "exceptions", "--date", "3/15/2004", "--employee", "Nobody"}).status, 2);
    EXPECT_EQ(RunReportCli(dir, {"report", "attendance", "--year", "2004"}).status, 2);
    // No log: the generator's own message, exit 1.
    ReportRun run = RunReportCli(dir, {"--as-of", "03/15/2004 14:05:09", "report", "monthly", "--month", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(" Error opening Log file to read\n"), std::string::npos) << run.err;
    // A month still ahead is last year's: a notice, not a failure.
    dir.Write("LOG.TXT", kLog);
    run = RunReportCli(dir, {"--as-of", "03/15/2004 14:05:09", "report", "vacation", "--month", "12"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(dir.Read("VACATION.TXT").find("December  2003"), std::string::npos);
}

TEST(CliReport, DatesAreReadAsThePromptsReadThem) {
    // A day the calendar lacks is refused, never carried into the next one: the last report stays as it was.
    struct Case {
        std::vector<std::string> args;
        std::string kept;
    } refused[] = {
        {{"report", "daily", "--date", "4/31/2003"}, "DAILY.TXT"},
        {{"report", "certification", "--date", "2/30/2004"}, "CERTIF.TXT"},
        {{"report", "exceptions", "--date", "13/1/2004"}, "EXCEPT.TXT"},
        {{"report", "twice", "--date", "3/0/2004"}, "EXCEPT.TXT"},
        {{"report", "individual", "--from", "3/1/2004", "--to", "3/32/2004"}, "INDIV.TXT"},
        {{"report", "daily", "--date", "tomorrow"}, "DAILY.TXT"},
        {{"report", "daily", "--date", "3/15/2004x"}, "DAILY.TXT"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[3]);
        test::TempDir dir;
        dir.Write("Names.txt", kNames);
        dir.Write("LOG.TXT", kLog);
        dir.Write(c.kept, "the last report\r\n");
        std::vector<std::string> args{"--as-of", "03/15/2004 14:05:09"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ReportRun run = RunReportCli(dir, args);
        EXPECT_EQ(run.status, 1);
        // After the settings warning of the folder without TRIBOLOG.INI, the prompt's message and nothing else.
        EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Illegal date\n");
        EXPECT_EQ(dir.Read(c.kept), "the last report\r\n");
        EXPECT_EQ(ListDirectory(dir.Path()).size(), 3u);
    }
    // What the prompts take: month/day/year with any of their separators, a two-digit year by the 30-year rule, and
    // month and day alone for the current year.
    for (const char* text : {"3/15/2004", "03-15-04", "3.15.2004", "3/15"}) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        dir.Write("Names.txt", kNames);
        dir.Write("LOG.TXT", kLog);
        const ReportRun run = RunReportCli(dir, {"--as-of", "03/15/2004 14:05:09", "report", "daily", "--date", text});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.Read("DAILY.CSV").substr(0, 9), "Doe, Jane");
    }
}

}  // namespace
}  // namespace tribolog
