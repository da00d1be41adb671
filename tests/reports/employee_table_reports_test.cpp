// The reports built from the employee table: certification expiration, attendance and monthly vacation.
#include <gtest/gtest.h>

#include "reports/attendance_report.h"
#include "reports/certification_report.h"
#include "reports/report_fixture.h"
#include "reports/vacation_report.h"

namespace tribolog {
namespace {

using test::CrLfLines;
using test::ReportFixture;

// The day of the report itself counts as expired: with 5 March as the report date, a certification
// ending that day is listed.
TEST(CertificationReport, ListsExpiredUpToTheDayWithLocaleDates) {
    ReportFixture fx;
    fx.station.config.CompanyName = "Acme";
    fx.Add("Doe", "Jane", "12-0457").CertExpiration = Date{2004, 3, 5};
    fx.Add("Roe", "Rick", "12-1").CertExpiration = Date{2004, 3, 6};    // the next day: not listed
    fx.Add("Ign", "Ida", "!M!-3").CertExpiration = Date{2003, 12, 24};  // the ignored group plays no part here
    fx.request.ReportDate = Date{2004, 3, 5};
    fx.Make(ReportId::Certification);
    EXPECT_EQ(fx.Txt("CERTIF"),
              " Acme ESD Protection Test Certification Report for Friday, March 5, 2004    as of 3/15/2004 14:05:09\r\n"
              "\r\n\r\n"
              "  #         USER             ID#         TYPE  CERTIFICATION EXPIRATION DATE\r\n"
              "  1  Doe, Jane                     12-0457 1, 3/5/2004\r\n"
              "  2  Ign, Ida                        !M!-3 1, 12/24/2003\r\n");
    // The CSV writes dates in two ways: padded with a four-digit year in the first line, short
    // with a two-digit year in the rows. The text report has 3/5/2004 for the same day.
    EXPECT_EQ(fx.Csv("CERTIF"),
              "03/05/2004\r\n 1, Doe, Jane, 12-0457, 1, 3/5/04\r\n 2, Ign, Ida, !M!-3, 1, 12/24/03\r\n");

    // The index counts from 0 in the order the employees were added, so 2 is Ida. Her row number
    // is 1 here, since rows are numbered by what is listed and not by place in the table.
    fx.request.ReportEmployeeIndex = 2;
    fx.Make(ReportId::Certification);
    EXPECT_EQ(CrLfLines(fx.Csv("CERTIF")),
              (std::vector<std::string>{"03/05/2004", " 1, Ign, Ida, !M!-3, 1, 12/24/03"}));
}

TEST(CertificationReport, GermanLocaleUsesItsSeparatorAndLongDate) {
    ReportFixture fx(DateTime{{2004, 3, 15}, {14, 5, 9}}, "de_DE");
    fx.Add("Doe", "Jane", "12-0457").CertExpiration = Date{2004, 3, 5};
    fx.request.ReportDate = Date{2004, 3, 15};
    fx.Make(ReportId::Certification);
    auto txt = CrLfLines(fx.Txt("CERTIF"));
    // The expected text stops before the umlaut of the month's name, so the check does not depend
    // on how that letter is encoded.
    EXPECT_NE(txt[0].find("Montag, 15. M"), std::string::npos) << txt[0];
    EXPECT_EQ(txt[4].substr(43), "1, 3.5.2004");
    EXPECT_EQ(CrLfLines(fx.Csv("CERTIF"))[0], "03.15.2004");
}

// The marks stored for the employee are combined with the tests found in the log. A test counts
// when year, Id and the exact name all match.
TEST(AttendanceReport, MarksTestsOfTheEnteredYearOnTheCurrentCalendar) {
    ReportFixture fx;
    auto& doe = fx.Add("Doe", "Jane", "12-0457");
    doe.Attendance[3] = 'S';   // 4 January
    doe.Attendance[60] = 'V';  // 1 March 2004 (day 61 of the leap year)
    fx.Add("Roe", "Rick", "12-1");
    auto L = ReportFixture::LogLine;
    fx.WriteLog(L("Doe, Jane", "12-0457", "01-02-2004", "08:00:00", "Wok, Lok, Rok") + "\r\n" +
                L("Doe, Jane", "12-0457", "01-03-2004", "08:00:00", "Wok, Lok, Rok") + "\r\n" +
                L("Doe, Jane", "12-0457", "01-05-2003", "08:00:00", "Wok, Lok, Rok") + "\r\n" +  // another year
                L("Doe, Jane", "99-0457", "01-06-2004", "08:00:00", "Wok, Lok, Rok") + "\r\n" +  // Id changed
                L("DOE, JANE", "12-0457", "01-07-2004", "08:00:00", "Wok, Lok, Rok") + "\r\n" +  // exact names only
                L("Doe, Jane", "12-0457", "02-29-2004", "08:00:00", "Wok, Lok, Rok") + "\r\n");
    fx.request.ReportEmployeeIndex = 0;
    // The year is not part of the request; the report asks for it and the fixture gives this
    // answer.
    fx.ui.inputAnswers = {std::string("2004")};
    fx.Make(ReportId::Attendance);
    EXPECT_EQ(fx.request.ReportMonth, 3);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Year?");
    EXPECT_EQ(fx.ui.shown[0].caption, "Year entry");
    EXPECT_EQ(fx.Txt("ATTEND"), test::ReferenceFile("attend_2004.txt"));
    auto csv = CrLfLines(fx.Csv("ATTEND"));
    // One line with the name and one for each month, so csv[n] is month n.
    ASSERT_EQ(csv.size(), 13u);
    EXPECT_EQ(csv[0], "Jane");
    // Each day takes three characters, so 24 cover the first eight days. The 2nd and 3rd have
    // tests and the 4th keeps its S; the 5th, 6th and 7th stay A, because those records differ in
    // year, Id and spelling of the name.
    EXPECT_EQ(csv[1].substr(0, 24), "A ,* ,* ,S ,A ,A ,A ,A ,");
    EXPECT_EQ(csv[2].size(), 29u * 3);
    // Twenty-eight days come before 29 February, so its cell starts at 28 * 3 = 84 of the 87
    // characters.
    EXPECT_EQ(csv[2].substr(28 * 3), "* ,");
    EXPECT_EQ(csv[3].substr(0, 3), "V ,");

    // Another year: only its tests are marked, the grid stays this year's.
    fx.ui.inputAnswers = {std::string(" 2003")};
    fx.Make(ReportId::Attendance);
    csv = CrLfLines(fx.Csv("ATTEND"));
    // The star is now on the 5th, the one test of 2003, while the S of the 4th remains. February
    // still has 29 days although 2003 was no leap year. The blank before the year in the answer is
    // accepted.
    EXPECT_EQ(csv[1].substr(0, 18), "A ,A ,A ,S ,* ,A ,");
    EXPECT_EQ(csv[2].size(), 29u * 3);
}

TEST(AttendanceReport, CancelledYearWritesNothing) {
    ReportFixture fx;
    fx.Add("Doe", "Jane", "12-0457");
    fx.WriteLog("");
    fx.request.ReportEmployeeIndex = 0;
    // Set to a value other than 0, so that the first round proves the cancelled report resets it.
    fx.request.ReportMonth = 7;
    // No answer, an empty answer and one that is not a number all count as a cancelled entry.
    for (std::optional<std::string> answer :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("next year")}) {
        fx.ui.inputAnswers = {answer};
        fx.Make(ReportId::Attendance);
        EXPECT_EQ(fx.request.ReportMonth, 0);
    }
    EXPECT_EQ(fx.Txt("ATTEND"), "");
}

TEST(VacationReport, LettersOfTheMonthWithAvailableAsDash) {
    ReportFixture fx;
    fx.station.config.CompanyName = "Acme";
    auto& doe = fx.Add("Doe", "Jane", "12-0457");
    // The table is indexed by day of the year from 0. In leap year 2004 January and February take
    // 60 days, so 60 is 1 March and 90 is 31 March.
    doe.Attendance[60] = 'V';  // 1 March 2004
    doe.Attendance[61] = 'h';
    doe.Attendance[90] = '4';  // 31 March
    fx.Add("Plain", "Pat", "0457");
    fx.request.ReportMonth = 3;
    fx.Make(ReportId::Vacation);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(fx.Txt("VACATION"), test::ReferenceFile("vacation_march_2004.txt"));
    auto csv = CrLfLines(fx.Csv("VACATION"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], " 3, =Month,  2004, =Year, as of 3/15/2004 14:05:09");
    // The first two days show the stored letters, with the lower-case h unchanged, and days
    // without an entry show a dash.
    EXPECT_EQ(csv[1].substr(0, 35), " 1, Doe, Jane, 12-0457, V, h, -, -,");
    // The row ends with the 30th, the 31st and a separator after the last day.
    EXPECT_EQ(csv[1].substr(csv[1].size() - 6), "-, 4, ");

    fx.request.ReportWorkGroup = "12";
    fx.Make(ReportId::Vacation);
    EXPECT_EQ(CrLfLines(fx.Csv("VACATION")).size(), 2u);  // "0457" has no work group
}

// With the clock on 1 January 2005, month 12 is greater than month 1, so the year becomes 2004.
// That is a leap year, and 31 December is found at index 365, which an ordinary year does not
// reach.
TEST(VacationReport, DecemberInJanuaryIsLastYear) {
    ReportFixture fx(DateTime{{2005, 1, 1}, {0, 0, 0}});
    fx.Add("Doe", "Jane", "12-0457").Attendance[365] = 'S';  // 31 December 2004 is day 366
    fx.request.ReportMonth = 12;
    fx.Make(ReportId::Vacation);
    // The change of year is announced to the user; the March report above, for the current month,
    // shows no message.
    EXPECT_EQ(fx.ui.Texts(),
              std::vector<std::string>{
                  "The month specified is greater than this month, so will use the previous year data."});
    auto txt = CrLfLines(fx.Txt("VACATION"));
    EXPECT_NE(txt[0].find("Monthly Vacation Report for December  2004    as of 1/1/2005 00:00:00"), std::string::npos);
    // Each day is three characters wide with the letter first, so the end of the row is the cell
    // of the 31st.
    EXPECT_EQ(txt[4].substr(txt[4].size() - 3), "S  ");
}

}  // namespace
}  // namespace tribolog
