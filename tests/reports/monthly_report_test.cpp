// The monthly test report on a small log: layout byte for byte, the previous-year rule, filters, stray names.
#include "reports/monthly_report.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tribolog {
namespace {

using test::CrLfLines;
using test::ReportFixture;

// Three employees of March 2004 and the records that exercise the day codes.
void FillMarch(ReportFixture& fx) {
    auto& doe = fx.Add("Doe", "Jane", "12-0457");
    // 31 + 29 + 10 = 70, at index 69 because Attendance counts from 0. It is set before the next
    // Add, which may move the rows.
    doe.Attendance[69] = 'V';              // 10 March 2004 is day 70 of the leap year
    fx.Add("Roe", "Rick", "34-1", 0, -1);  // heels only
    fx.Add("Poe", "Pat", "12-9", -1, 0);   // wrist only
    auto L = ReportFixture::LogLine;
    // The order of these records matters. 1 April 2004 stands before 31 March and 1 April 2005
    // before 20 March, which tests how late a date must be to end the reading. Smith is not in the
    // table, so those three records match no employee.
    fx.WriteLog(L("Doe, Jane", "12-0457", "02-27-2004", "08:00:00", "Wlo, Llo, Rlo, 00.10, 00.10, 00.10") + "\r\n" +
                L("Doe, Jane", "12-0457", "03-05-2004", "08:00:00", "Wok, Lok, Rhi, 01.25, 12.50, 100.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "03-05-2004", "09:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Roe, Rick", "34-1", "03-03-2004", "08:00:00", "Whi, Lok, Rok, 100.00, 12.50, 10.00") + "\r\n" +
                "*, a comment line\r\n" +
                L("Poe, Pat", "12-9", "03-04-2004", "08:00:00", "Wok, Lhi, Rhi, 01.25, 100.00, 100.00") + "\r\n" +
                L("Poe, Pat", "12-9", "03-06-2004", "08:00:00", "ComFail,  *,  *,  *,  *,  *,  *") + "\r\n" +
                L("DOE, JANE", "12-0457", "03-08-2004", "08:00:00", "Wlo, Lok, Rok, 00.10, 12.50, 10.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "03-10-2004", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Smith, Al", "12-77", "03-11-2004", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Smith, Al", "12-77", "03-12-2004", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("SMITH, AL", "12-77", "03-12-2004", "09:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "04-01-2004", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "03-31-2004", "08:00:00", "Whi, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "04-01-2005", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") + "\r\n" +
                L("Doe, Jane", "12-0457", "03-20-2004", "08:00:00", "Whi, Lhi, Rhi, 01.25, 12.50, 10.00") + "\r\n");
}

TEST(MonthlyReport, MarchLayoutMatchesReferenceFiles) {
    ReportFixture fx;
    fx.station.config.CompanyName = "Acme";
    FillMarch(fx);
    fx.request.ReportMonth = 3;
    fx.Make(ReportId::Monthly);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_FALSE(fx.ui.busy);
    EXPECT_EQ(fx.Txt("REPORT"), test::ReferenceFile("monthly_march_2004.txt"));
    EXPECT_EQ(fx.Csv("REPORT"), test::ReferenceFile("monthly_march_2004.csv"));
}

TEST(MonthlyReport, DayCodesOfTheMonth) {
    ReportFixture fx;
    FillMarch(fx);
    fx.request.ReportMonth = 3;
    fx.Make(ReportId::Monthly);
    auto lines = CrLfLines(fx.Csv("REPORT"));
    // One parameter line and three employees: Smith gets no CSV row. This is an ASSERT because the
    // cell lookup below would otherwise index past the end.
    ASSERT_EQ(lines.size(), 4u);
    // Cells of a CSV row: position, last, first, id, then one per day.
    auto cell = [&](int row, int d) {
        std::string line = lines[row + 1];
        size_t pos = 0;
        // Four cells precede day 1, so day d lies behind 3 + d separators: 8 of them for day 5.
        // Keep d within the month: a failed find returns npos, npos + 2 wraps to 1, and the search
        // starts over from the left.
        for (int i = 0; i < 3 + d; ++i) pos = line.find(", ", pos) + 2;
        return line.substr(pos, 3);
    };
    EXPECT_EQ(cell(0, 5), "ggg");   // the later test of the day wins
    EXPECT_EQ(cell(0, 4), "---");   // no test
    EXPECT_EQ(cell(0, 8), "Lgg");   // the name matched without regard to letter case
    EXPECT_EQ(cell(0, 10), "VVV");  // on vacation, though tested
    EXPECT_EQ(cell(0, 31), "Hgg");  // a record of April 2004 does not stop reading
    EXPECT_EQ(cell(0, 20), "---");  // but one of April 2005 does
    EXPECT_EQ(cell(1, 3), "-gg");   // heels only: a high wrist does not count
    EXPECT_EQ(cell(2, 4), "g--");   // wrist only: high heels do not count
    EXPECT_EQ(cell(2, 6), "---");   // ComFail changes nothing
}

TEST(MonthlyReport, LaterMonthMeansLastYear) {
    // In January, month 2 is still to come, so the report turns to February 2004, says so, and is
    // made all the same. The leap day shows that the month's length follows the year chosen, not
    // 2005.
    ReportFixture fx(DateTime{{2005, 1, 20}, {9, 0, 0}});
    fx.Add("Doe", "Jane", "12-0457");
    fx.WriteLog(
        ReportFixture::LogLine("Doe, Jane", "12-0457", "02-29-2004", "08:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00") +
        "\r\n");
    fx.request.ReportMonth = 2;
    fx.Make(ReportId::Monthly);
    ASSERT_EQ(fx.ui.Texts(),
              std::vector<std::string>{
                  "The month specified is greater than this month, so will use the previous year data."});
    auto txt = CrLfLines(fx.Txt("REPORT"));
    EXPECT_NE(txt[0].find(" Monthly ESD Protection Test Report for February 2004    as of 1/20/2005 09:00:00"),
              std::string::npos);
    // After 43 columns of number and name come four per day: 43 + 4 * 29 = 159. Day 29 starts at
    // 43 + 4 * 28 = 155 and holds three codes and a blank.
    EXPECT_EQ(txt[7].size(), 43u + 4 * 29);
    EXPECT_EQ(txt[8].substr(43 + 4 * 28), "ggg ");
    EXPECT_EQ(CrLfLines(fx.Csv("REPORT"))[0], " 2, =Month,  2004, =Year, as of 1/20/2005 09:00:00");
}

TEST(MonthlyReport, WorkGroupNumbersTextRowsButCsvKeepsTablePositions) {
    ReportFixture fx;
    FillMarch(fx);
    fx.request.ReportMonth = 3;
    // Group 12 drops Rick, second in the table. The text counts the rows it prints, so Pat becomes
    // 2, while the CSV file keeps table position 3.
    fx.request.ReportWorkGroup = "12";
    fx.Make(ReportId::Monthly);
    auto txt = CrLfLines(fx.Txt("REPORT"));
    ASSERT_EQ(txt.size(), 15u);
    EXPECT_EQ(txt[8].substr(0, 12), "  1  Doe, Ja");
    EXPECT_EQ(txt[9].substr(0, 12), "  2  Poe, Pa");
    auto csv = CrLfLines(fx.Csv("REPORT"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[1].substr(0, 12), " 1, Doe, Jan");
    EXPECT_EQ(csv[2].substr(0, 12), " 3, Poe, Pat");

    // The group is cleared so that the index alone selects. It counts from 0, so 1 is Rick,
    // printed as position 2; the fixture's default of -1 selects no single employee.
    fx.request.ReportWorkGroup.clear();
    fx.request.ReportEmployeeIndex = 1;
    fx.Make(ReportId::Monthly);
    csv = CrLfLines(fx.Csv("REPORT"));
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1].substr(0, 12), " 2, Roe, Ric");
}

TEST(MonthlyReport, EmptyTableKeepsTitleBlockAndParameterLine) {
    ReportFixture fx;
    fx.WriteLog("");
    // April lies after the fixed clock's March, so this is April 2003. It has 30 days, and the
    // heading must end there.
    fx.request.ReportMonth = 4;
    fx.Make(ReportId::Monthly);
    auto txt = CrLfLines(fx.Txt("REPORT"));
    // Employee rows would start at index 8, so eight lines are the title block alone.
    ASSERT_EQ(txt.size(), 8u);
    EXPECT_EQ(txt[6], std::string(43, ' ') +
                          " 1   2   3   4   5   6   7   8   9   10  11  12  13  14  15  16  17  18  "
                          "19  20  21  22  23  24  25  26  27  28  29  30 ");
    EXPECT_EQ(CrLfLines(fx.Csv("REPORT")).size(), 1u);
}

TEST(MonthlyReport, Failures) {
    {
        SCOPED_TRACE("no log: nothing touched");
        ReportFixture fx;
        // The log must be opened before the report file is touched, or this text would be gone.
        fx.dir.Write("REPORT.TXT", "old");
        fx.request.ReportMonth = 3;
        fx.Make(ReportId::Monthly);
        EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening Log file to read"});
        EXPECT_EQ(fx.Txt("REPORT"), "old");
        EXPECT_FALSE(fx.ui.busy);
    }
    {
        SCOPED_TRACE("month 13: report emptied");
        // 13 exceeds even December, so the previous-year message comes first. The text file is
        // emptied before the month fails, so here the old report is lost.
        ReportFixture fx(DateTime{{2004, 12, 1}, {9, 0, 0}});
        fx.WriteLog("");
        fx.dir.Write("REPORT.TXT", "old");
        fx.request.ReportMonth = 13;
        fx.Make(ReportId::Monthly);
        EXPECT_EQ(fx.ui.Texts(),
                  (std::vector<std::string>{
                      "The month specified is greater than this month, so will use the previous year data.",
                      " Error opening report file to write"}));
        EXPECT_EQ(fx.Txt("REPORT"), "");
    }
    {
        SCOPED_TRACE("report folder missing");
        ReportFixture fx;
        fx.WriteLog("");
        fx.station.config.ReportTxtDir = fx.dir.File("missing/");
        fx.request.ReportMonth = 3;
        fx.Make(ReportId::Monthly);
        EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening report file to write"});
        // The text folder works again so that the run gets as far as the CSV file. Messages add up
        // over runs, so without the clear below the first error would still be in the list.
        fx.station.config.ReportTxtDir = fx.dir.Path();
        fx.station.config.ReportCsvDir = fx.dir.File("missing/");
        fx.ui.shown.clear();
        fx.Make(ReportId::Monthly);
        EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening report .CSV file to write"});
    }
}

}  // namespace
}  // namespace tribolog
