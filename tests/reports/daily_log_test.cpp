// The daily and individual logs: line layout, selection by date, work group and name, and where reading stops.
#include "reports/daily_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "base/file_util.h"
#include "reports/report_fixture.h"
#include "reports/report_sink.h"

namespace tribolog {
namespace {

using test::CrLfLines;
using test::ReportFixture;

// Three shapes of record for the same day: all measurements present, wrist only with dashes for
// the rest, and a failed communication with stars in place of results.
const std::string kJane =
    "Doe, Jane           , 12-0457            , 01-15-2004, 14:05:09, Wok, Lok, Rhi, 01.25, 12.50, 100.00";
const std::string kWristOnly =
    "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok, L- , R- , 01.25, -, - ";
const std::string kComFail =
    "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, ComFail,  *,  *,  *,  *,  *,  *";

// The log mixes what must be passed over with what must be reported: an earlier day, a starred
// line, an empty line and one with too few fields come before the matching records. At the end a
// record of the 15th follows one of the 16th, to cover a log that is out of date order.
TEST(DailyLog, LinesMatchReferenceFiles) {
    ReportFixture fx;
    fx.WriteLog(
        "Old, Timer, 12-1, 01-14-2004, 10:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00\r\n"
        "*, comment, x, 01-15-2004, y\r\n"
        "\r\n"
        "Doe, Jane, only three, commas\r\n" +
        kJane + "\r\n" + kWristOnly + "\r\n" + kComFail + "\r\n" +
        "Nobody, Known, 120457, 01-15-2004, 15:00:00, Wok, L- , R- , 01.25, -, - \r\n"
        "Doe, Jane, 12-0457, 01-16-2004, 08:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00\r\n"
        "Doe, Jane, 12-0457, 01-15-2004, 16:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00\r\n");
    fx.request.ReportDate = Date{2004, 1, 15};
    fx.Make(ReportId::Daily);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(fx.Txt("DAILY"), test::ReferenceFile("daily_2004_01_15.txt"));
    EXPECT_EQ(fx.Csv("DAILY"), test::ReferenceFile("daily_2004_01_15.csv"));
}

// The group is the part of the Id before the dash and must match as a whole. Group 12 takes
// 12-0457 and even 12- with nothing after it, but neither 120457, which has no dash, nor ESD-1234.
TEST(DailyLog, WorkGroupSelectsByIdOfTheRecord) {
    ReportFixture fx;
    fx.WriteLog(kJane + "\r\n" + kWristOnly + "\r\n" +
                "Nobody, Known, 120457, 01-15-2004, 15:00:00, Wok, L- , R- , 01.25, -, - \r\n"
                "Some, One, 12-, 01-15-2004, 15:00:00, Wok, L- , R- , 01.25, -, - \r\n");
    fx.request.ReportDate = Date{2004, 1, 15};
    fx.request.ReportWorkGroup = "12";
    fx.Make(ReportId::Daily);
    auto csv = CrLfLines(fx.Csv("DAILY"));
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[0].substr(0, 9), "Doe, Jane");
    EXPECT_EQ(csv[1].substr(0, 9), "Some, One");
}

TEST(DailyLog, DayWithoutTestsWritesTwoEmptyFiles) {
    ReportFixture fx;
    fx.WriteLog(kJane + "\r\n");
    // An old report is put in place first. A day without tests must empty it, or the old content
    // would pass for the new result.
    fx.dir.Write("DAILY.TXT", "old");
    fx.request.ReportDate = Date{2004, 1, 14};
    fx.Make(ReportId::Daily);
    EXPECT_EQ(fx.Txt("DAILY"), "");
    EXPECT_EQ(fx.Csv("DAILY"), "");
}

TEST(DailyLog, MissingLogLeavesEmptyFilesAndSaysSo) {
    ReportFixture fx;
    fx.dir.Write("DAILY.TXT", "old");
    fx.request.ReportDate = Date{2004, 1, 15};
    fx.Make(ReportId::Daily);
    // The files end up as empty as on a day without tests, so this message is what tells the two
    // apart.
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening Log file to read for daily report"});
    EXPECT_EQ(fx.Txt("DAILY"), "");
    // The busy state must be cleared on the failure path too, not just after a finished report.
    EXPECT_FALSE(fx.ui.busy);
}

TEST(DailyLog, UnwritableReportFiles) {
    ReportFixture fx;
    fx.WriteLog(kJane + "\r\n");
    fx.request.ReportDate = Date{2004, 1, 15};
    // Only the CSV directory is missing, so the text file can be opened while its partner cannot.
    // The report must then be given up before any line is written.
    fx.station.config.ReportCsvDir = fx.dir.File("missing/");
    fx.Make(ReportId::Daily);
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening daily log .CSV file to write"});
    EXPECT_EQ(fx.Txt("DAILY"), "");  // left empty, not half a report

    // The first message is removed, so that Texts() holds just what the second run shows.
    fx.ui.shown.clear();
    fx.station.config.ReportTxtDir = fx.dir.File("missing/");
    fx.station.config.ReportCsvDir = fx.dir.Path();
    // The individual log takes a range of dates; equal ends make it a single day.
    fx.request.ReportStartDate = fx.request.ReportStopDate = Date{2004, 1, 15};
    fx.Make(ReportId::Individual);
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening daily log file to write"});
    // The CSV directory is valid again, yet no CSV file may be left when the text file could not
    // be opened.
    EXPECT_FALSE(FileExists(fx.dir.File("INDIV.CSV")));
    EXPECT_FALSE(fx.ui.busy);
}

// A merge renames a new log over the old one whenever it likes; a report made meanwhile is made of one of the two
// files, whole, never of parts of both or of a record cut where the other file was cut.
TEST(DailyLog, AReportReadsOneVersionOfALogRenamedMeanwhile) {
    ReportFixture fx;
    // Every line of a version carries the same Id, so a report line shows which of the two files
    // it was made from.
    const auto version = [](const std::string& id, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += ReportFixture::LogLine("Doe, Jane", id, "01-15-2004", "08:00:00",
                                           "Wok, Lok, Rok, 01.25, 12.50, 10.00") +
                    "\r\n";
        }
        return text;
    };
    fx.dir.Write("a.src", version("12-A", 300));
    fx.dir.Write("b.src", version("12-BBBBBBB", 200));  // longer lines: cuts of one file fall mid-record in the other
    fx.WriteLog(version("12-A", 300));
    // Atomic because the main thread sets it while the merging thread reads it.
    std::atomic<bool> done{false};
    std::thread merges([&] {
        for (int i = 0; !done; ++i) {
            // The sources alternate because rename does nothing when both names already belong to
            // the same file; swap.tmp would then stay behind and the next link would fail.
            const std::string source = fx.dir.File(i % 2 ? "a.src" : "b.src"), swap = fx.dir.File("swap.tmp");
            // The link gives the source a second name, and rename puts that name in place of
            // LOG.TXT in one step. The source itself survives for later rounds, and there is no
            // moment without a log.
            if (::link(source.c_str(), swap.c_str()) == 0) std::rename(swap.c_str(), fx.dir.File("LOG.TXT").c_str());
        }
    });
    fx.request.ReportDate = Date{2004, 1, 15};
    // Mixed reports are counted instead of failing one by one, so the final message says how many
    // of the 80 were affected.
    int mixed = 0;
    for (int run = 0; run < 80; ++run) {
        fx.Make(ReportId::Daily);
        const auto csv = CrLfLines(fx.Csv("DAILY"));
        const auto count = [&](const char* id) {
            return std::count_if(csv.begin(), csv.end(), [&](const std::string& l) { return l.find(id) != l.npos; });
        };
        // Both the number of matching lines and the total must fit one version. A report with 150
        // lines of the first and 100 of the second has 250 and satisfies neither side.
        const bool whole =
            (count("12-A ") == 300 && csv.size() == 300) || (count("12-BBBBBBB ") == 200 && csv.size() == 200);
        if (!whole) ++mixed;
    }
    // The thread uses fx and done by reference, so it has to be stopped and joined before they go
    // out of scope. Destroying a thread that was not joined would end the whole program.
    done = true;
    merges.join();
    EXPECT_EQ(mixed, 0) << "of 80 reports made while the log was renamed";
}

TEST(IndividualLog, BothEndDaysAndExactNames) {
    ReportFixture fx;
    auto rec = [](const std::string& name, const std::string& date) {
        return name + ", 12-0457, " + date + ", 08:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00\r\n";
    };
    // For Jane from the 10th to the 15th, the 9th is too early, DOE, JANE differs in case and Roe
    // is somebody else. That leaves the two records on the end days themselves.
    fx.WriteLog(rec("Doe, Jane", "01-09-2004") + rec("Doe, Jane", "01-10-2004") + rec("DOE, JANE", "01-12-2004") +
                rec("Roe, Rick", "01-13-2004") + rec("Doe, Jane", "01-15-2004") + rec("Doe, Jane", "01-16-2004") +
                rec("Doe, Jane", "01-11-2004"));
    fx.request.ReportStartDate = Date{2004, 1, 10};
    fx.request.ReportStopDate = Date{2004, 1, 15};
    fx.request.ReportEmployeeName = "Doe, Jane";
    fx.Make(ReportId::Individual);
    auto csv = CrLfLines(fx.Csv("INDIV"));
    ASSERT_EQ(csv.size(), 2u);  // reading stopped at the 16th, so the 11th after it is not seen
    EXPECT_NE(csv[0].find("1/10/2004"), std::string::npos);
    EXPECT_NE(csv[1].find("1/15/2004"), std::string::npos);

    fx.request.ReportEmployeeName.clear();
    fx.Make(ReportId::Individual);
    // An empty name selects everybody: the 10th, 12th, 13th and 15th make four lines. The 11th
    // stays out here too, since it stands after the 16th.
    EXPECT_EQ(CrLfLines(fx.Csv("INDIV")).size(), 4u);
    EXPECT_EQ(CrLfLines(fx.Txt("INDIV")).size(), 4u);
}

// Everybody's tests of a long log: the report files, written through buffers a thread of their own hands to the
// disk, hold the same bytes as the text the web builds in memory, in the log's order.
TEST(IndividualLog, EverybodyInItsFilesIsTheTextBuiltInMemory) {
    ReportFixture fx;
    const std::string results[] = {"Wok, Lok, Rhi, 01.25, 12.50, 100.00", "Wok, L- , R- , 01.25, -, - ",
                                   "ComFail,  *,  *,  *,  *,  *,  *"};
    std::string log;
    for (int i = 0; i < 40000; ++i) {  // about 4 MB of log, 9 MB of report
        char date[16];
        // The month rises by one every 4000 records, from 1 to 10, and the day stays within 1 to
        // 28, so each date exists. Days repeat within a month and are not in order, but none lies
        // after the stop date, so reading does not end early.
        std::snprintf(date, sizeof date, "%02d-%02d-2004", 1 + i / 4000, 1 + i % 28);
        log += ReportFixture::LogLine("Worker" + std::to_string(i % 500) + ", Pat", std::to_string(i), date, "08:00:00",
                                      results[i % 3]) +
               "\r\n";
    }
    fx.WriteLog(log);
    fx.request.ReportStartDate = Date{2004, 1, 1};
    fx.request.ReportStopDate = Date{2004, 12, 31};
    ASSERT_TRUE(fx.Make(ReportId::Individual));

    ReportSink txt, csv;
    // Runs the same report definition directly, with the fixture's settings, employees and clock,
    // but into two sinks in memory. A difference from the files can then come only from the way
    // they were written.
    const BuiltReport built =
        ReportDefinitionOf(ReportId::Individual)
            .build({fx.station.config, fx.station.employees, fx.station.formats, fx.station.clock.Now()}, fx.request,
                   txt, csv);
    ASSERT_TRUE(built.worked);
    // Compared as a plain condition, because EXPECT_EQ would print megabytes of text on a
    // mismatch.
    EXPECT_TRUE(fx.Txt("INDIV") == txt.Text());
    EXPECT_TRUE(fx.Csv("INDIV") == csv.Text());
    const auto lines = CrLfLines(fx.Txt("INDIV"));
    ASSERT_EQ(lines.size(), 40000u);
    // The last record is number 39999: 39999 % 500 gives Worker499, 1 + 39999 / 4000 gives month
    // 10, 1 + 39999 % 28 gives day 16, and 39999 % 3 is 0, the first of the results.
    EXPECT_EQ(lines[39999], " Worker499, Pat" + std::string(18, ' ') +
                                "39999 , 10/16/2004,  08:00:00, Wok, Lok, Rhi,  01.25,  12.50, 100.00");
}

}  // namespace
}  // namespace tribolog
