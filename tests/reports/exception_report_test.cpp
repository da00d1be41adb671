// The exception reports: the text and CSV exception tests, the ignored work group, leave letters, the title's
// time window, and the not-tested-twice counting window with its time columns.
#include "reports/exception_report.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tribolog {
namespace {

using test::CrLfLines;
using test::ReportFixture;

// `results` holds only the three statuses; the same resistances and the CR LF are added to each,
// so records differ in their codes alone.
std::string Record(const std::string& name, const std::string& id, const std::string& date, const std::string& time,
                   const std::string& results) {
    return ReportFixture::LogLine(name, id, date, time, results + ", 01.25, 12.50, 10.00") + "\r\n";
}

// The status part of each listed row: the text after the 43 columns of number and name in EXCEPT.TXT, and
// "Last, First -> codes..." for EXCEPT.CSV.
std::vector<std::string> TxtRows(ReportFixture& fx) {
    auto lines = CrLfLines(fx.Txt("EXCEPT"));
    std::vector<std::string> rows;
    // Rows begin after six title lines. The four-character row number and the blank opening the
    // name column put the name at column 5, and nine characters of it are kept: "Once, Olga" comes
    // back as "Once, Olg".
    for (size_t i = 6; i < lines.size(); ++i) rows.push_back(lines[i].substr(5, 9) + "|" + lines[i].substr(43));
    return rows;
}
std::vector<std::string> CsvRows(ReportFixture& fx) {
    auto lines = CrLfLines(fx.Csv("EXCEPT"));
    std::vector<std::string> rows;
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(lines[i]);
    return rows;
}

TEST(ExceptionReport, ExceptionTestsOfTextAndCsv) {
    // The two files differ over a low reading on something not required: wrist 0 with "Wlo, Lok,
    // Rok" gives Lgg in the CSV file and no row in the text. A high reading there is listed in
    // neither.
    struct Case {
        const char* name;
        int wrist, foot;
        std::vector<const char*> results;  // tests of the report day, in order
        const char* txt;                   // codes in EXCEPT.TXT, "" = not listed
        const char* csv;                   // codes in EXCEPT.CSV, "" = not listed
    } cases[] = {
        {"both required, untested", -1, -1, {}, "xxx", "xxx"},
        {"wrist only, high heels", -1, 0, {"Wok, Lhi, Rhi"}, "", ""},
        {"nothing required, untested", 0, 0, {}, "---", "---"},
        {"nothing required, low heel", 0, 0, {"Wok, Llo, Rok"}, "", "gLg"},
        {"heels only, low wrist", 0, -1, {"Wlo, Lok, Rok"}, "", "Lgg"},
        {"last test wins", -1, -1, {"Wok, Lok, Rok", "Whi, Lok, Rok"}, "Hgg", "Hgg"},
        {"all good", -1, -1, {"Wok, Lok, Rok"}, "", ""},
        {"wrist only, heels untested", -1, 0, {"Wok, L- , R- "}, "", ""},
        {"heels good, wrist not required", 0, -1, {"W- , Lok, Rok"}, "", ""},
        {"communications failure", -1, -1, {"ComFail,  *,  *,  *,  *,  *,  *"}, "xxx", "xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture fx;
        fx.Add("Doe", "Jane", "12-0457", c.wrist, c.foot);
        // An all-high record from the day before opens each log. If the report took it in, the
        // first case would show HHH instead of xxx.
        std::string log = Record("Doe, Jane", "12-0457", "03-14-2004", "08:00:00", "Whi, Lhi, Rhi");
        for (const char* r : c.results) log += Record("Doe, Jane", "12-0457", "03-15-2004", "08:00:00", r);
        fx.WriteLog(log);
        fx.request.ReportDate = Date{2004, 3, 15};
        fx.Make(ReportId::Exceptions);
        EXPECT_EQ(TxtRows(fx),
                  *c.txt ? std::vector<std::string>{std::string("Doe, Jane|") + c.txt} : std::vector<std::string>{});
        EXPECT_EQ(CsvRows(fx), *c.csv ? std::vector<std::string>{std::string(" 1, Doe, Jane, 12-0457, ") + c.csv}
                                      : std::vector<std::string>{});
    }
}

TEST(ExceptionReport, LayoutMatchesReferenceFiles) {
    ReportFixture fx;
    fx.station.config.CompanyName = "Acme";
    fx.Add("Doe", "Jane", "12-0457");
    fx.Add("Roe", "Rick", "!M!-17");                     // ignored work group
    // 31 + 29 + 15 = 75, and Attendance counts from 0, hence index 74. The returned reference is
    // used at once because the next Add may move the rows.
    fx.Add("Sick", "Sam", "12-5").Attendance[74] = 'S';  // 15 March 2004 is day 75
    fx.Add("Well", "Wendy", "12-6").Attendance[74] = 'S';
    fx.Add("Good", "Gus", "12-7");
    // Wendy is on leave yet tested, with her name in capitals, while Sam is on leave and untested.
    // Jane's 16 March record stands before her 15 March one, so the log is out of date order. The
    // reference files fix what each of them gets.
    fx.WriteLog(Record("WELL, WENDY", "12-6", "03-15-2004", "08:00:00", "Wok, Lok, Rok") +
                Record("Good, Gus", "12-7", "03-15-2004", "08:00:00", "Wok, Lok, Rok") +
                Record("Doe, Jane", "12-0457", "03-16-2004", "08:00:00", "Wok, Lok, Rok") +
                Record("Doe, Jane", "12-0457", "03-15-2004", "09:00:00", "Wok, Lok, Rok"));
    fx.request.ReportDate = Date{2004, 3, 15};
    fx.Make(ReportId::Exceptions);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(fx.Txt("EXCEPT"), test::ReferenceFile("except_2004_03_15.txt"));
    EXPECT_EQ(fx.Csv("EXCEPT"), test::ReferenceFile("except_2004_03_15.csv"));

    // Naming the ignored group lists its member. Rick is second in the table but number 1 here,
    // because the CSV file numbers the rows it lists.
    fx.request.ReportWorkGroup = "!M!";
    fx.Make(ReportId::Exceptions);
    EXPECT_EQ(TxtRows(fx), std::vector<std::string>{"Roe, Rick|xxx"});
    EXPECT_EQ(CsvRows(fx), std::vector<std::string>{" 1, Roe, Rick, !M!-17, xxx"});
}

TEST(ExceptionReport, SecondTitleLineNamesANarrowerWindow) {
    ReportFixture fx;
    // An empty log is enough to get a report with its title; without a log none is written.
    fx.WriteLog("");
    fx.request.ReportDate = Date{2004, 3, 15};
    // The start keeps its default, printed as 0:0. Hours and minutes get no leading zero and
    // seconds are dropped, so 07:05:00 reads 7:5 and 23:59:59 reads 23:59.
    fx.request.ExceptionWindowEnd = TimeOfDay{14, 30, 0};
    fx.Make(ReportId::Exceptions);
    EXPECT_EQ(CrLfLines(fx.Txt("EXCEPT"))[1], "    For Wrist strap, Left Heel, and Right Heel  from 0:0 - 14:30");
    fx.request.ExceptionWindowStart = TimeOfDay{7, 5, 0};
    fx.request.ExceptionWindowEnd = TimeOfDay{23, 59, 59};
    fx.Make(ReportId::Exceptions);
    EXPECT_EQ(CrLfLines(fx.Txt("EXCEPT"))[1], "    For Wrist strap, Left Heel, and Right Heel  from 7:5 - 23:59");
}

TEST(ExceptionReport, MissingLogTouchesNothing) {
    ReportFixture fx;
    // The old contents reveal any opening for writing: a run that fails on the log must leave the
    // previous report in place.
    fx.dir.Write("EXCEPT.TXT", "old");
    fx.request.ReportDate = Date{2004, 3, 15};
    fx.Make(ReportId::Exceptions);
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{" Error opening " + fx.station.config.LogPath + " to read"});
    EXPECT_EQ(fx.Txt("EXCEPT"), "old");
}

TEST(TwiceTestedReport, CountsTheLastTwelveHoursAndShowsTheTimes) {
    // The window runs from 02:00 up to but not including 14:00. Ed's 01:59 test falls outside and
    // leaves him xxx. Tom's high wrist at 14:00 does too; counted, it would list him as Hgg.
    ReportFixture fx(DateTime{{2004, 3, 15}, {14, 0, 0}});
    fx.Add("Apart", "Al", "12-1");   // 8 h 15 min apart, a bad wrist at the end
    fx.Add("Close", "Cy", "12-2");   // 2.5 h apart: not tested twice
    fx.Add("Once", "Olga", "12-3");  // one test
    fx.Add("Early", "Ed", "12-4");   // only a test before the window
    fx.Add("Twice", "Tom", "12-5");  // all in order
    fx.WriteLog(Record("Early, Ed", "12-4", "03-15-2004", "01:59:00", "Wok, Lok, Rok") +
                Record("Apart, Al", "12-1", "03-15-2004", "05:30:00", "Wok, Lok, Rok") +
                Record("Twice, Tom", "12-5", "03-15-2004", "06:00:00", "Wok, Lok, Rok") +
                Record("Close, Cy", "12-2", "03-15-2004", "08:00:00", "Wok, Lok, Rok") +
                Record("Once, Olga", "12-3", "03-15-2004", "09:00:00", "Wok, Lok, Rlo") +
                Record("Close, Cy", "12-2", "03-15-2004", "10:30:00", "Wok, Lok, Rok") +
                Record("Twice, Tom", "12-5", "03-15-2004", "12:00:00", "Wok, Lok, Rok") +
                Record("Apart, Al", "12-1", "03-15-2004", "13:45:00", "Whi, Lok, Rok") +
                Record("Twice, Tom", "12-5", "03-15-2004", "14:00:00", "Whi, Lok, Rok"));  // not before the end
    fx.request.ReportDate = Date{2004, 3, 15};
    fx.Make(ReportId::Twice);
    EXPECT_EQ(CrLfLines(fx.Txt("EXCEPT"))[0],
              "  ESD Protection Twice Tested Exception Report for Monday, March 15, 2004    as of 3/15/2004 14:00:00");
    // Each time takes two blanks and five characters, left blank where a test is missing, so text
    // rows stay equally wide. Cy is listed here for his short gap alone; the CSV file leaves him
    // out, numbers on without a gap and drops missing times.
    EXPECT_EQ(TxtRows(fx), (std::vector<std::string>{"Apart, Al|Hgg  05:30  13:45", "Close, Cy|ggg  08:00  10:30",
                                                     "Once, Olg|ggL  09:00       ", "Early, Ed|xxx              "}));
    EXPECT_EQ(CsvRows(fx), (std::vector<std::string>{" 1, Apart, Al, 12-1, Hgg,  05:30,  13:45",
                                                     " 2, Once, Olga, 12-3, ggL,  09:00", " 3, Early, Ed, 12-4, xxx"}));
}

TEST(TwiceTestedReport, WindowReachesBackIntoYesterday) {
    // Twelve hours before 06:00 is 18:00 on 14 March, so the 17:59 test is out. Those at 19:00 and
    // 05:00 are 10 hours apart across midnight and must count as tested twice, which clock times
    // without their dates would not show.
    ReportFixture fx(DateTime{{2004, 3, 15}, {6, 0, 0}});
    fx.Add("Night", "Nia", "12-1");
    fx.WriteLog(Record("Night, Nia", "12-1", "03-14-2004", "17:59:00", "Wlo, Lok, Rok") +
                Record("Night, Nia", "12-1", "03-14-2004", "19:00:00", "Wok, Lok, Rok") +
                Record("Night, Nia", "12-1", "03-15-2004", "05:00:00", "Wok, Lok, Rok"));
    fx.request.ReportDate = Date{2004, 3, 15};
    fx.Make(ReportId::Twice);
    EXPECT_EQ(TxtRows(fx), std::vector<std::string>{});
    EXPECT_EQ(CsvRows(fx), std::vector<std::string>{});
}

}  // namespace
}  // namespace tribolog
