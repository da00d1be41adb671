// The report prompts: month, work group and date answers, and the log reset.
#include "reports/report_prompts.h"

#include <gtest/gtest.h>

#include "base/file_util.h"
#include "reports/report_fixture.h"
#include "reports/reset_log.h"

namespace tribolog {
namespace {

using test::ReportFixture;

// The number at the start of the answer is taken and rounded, so " 3.6" gives 4 and "12abc" gives
// 12. Text without a leading number, an empty answer and Cancel leave the month at 0 and end the
// entry. The prompt itself checks no range: 13 and -2 are stored as they are.
TEST(ReportPrompts, MonthAnswers) {
    struct Case {
        std::optional<std::string> answer;
        int month;
        bool goOn;
    } cases[] = {{"3", 3, true}, {" 3.6", 4, true},        {"12abc", 12, true}, {"abc", 0, false},
                 {"", 0, false}, {std::nullopt, 0, false}, {"13", 13, true},    {"-2", -2, true}};
    for (const auto& c : cases) {
        // A new fixture for each answer, so the list of shown windows holds this case's prompt and
        // nothing else.
        ReportFixture fx;
        fx.ui.inputAnswers = {c.answer};
        EXPECT_EQ(GetReportMonth(fx.ui, fx.clock.Today(), fx.request), c.goOn) << c.answer.value_or("(cancel)");
        EXPECT_EQ(fx.request.ReportMonth, c.month);
        EXPECT_EQ(fx.ui.shown.at(0).caption, "Month of report");
        EXPECT_EQ(fx.ui.shown.size(), 1u);  // ends silently
    }
}

TEST(ReportPrompts, WorkGroupAnswers) {
    ReportFixture fx;
    // One answer is used up per call. A single blank means all employees and is stored as an empty
    // group, while a truly empty answer ends the entry just as Cancel does.
    fx.ui.inputAnswers = {std::string(" "), std::string(""), std::nullopt, std::string(" 12 ")};
    EXPECT_TRUE(GetReportWorkGroup(fx.ui, fx.request));
    EXPECT_EQ(fx.request.ReportWorkGroup, "");
    EXPECT_FALSE(GetReportWorkGroup(fx.ui, fx.request));
    EXPECT_FALSE(GetReportWorkGroup(fx.ui, fx.request));
    EXPECT_TRUE(GetReportWorkGroup(fx.ui, fx.request));
    EXPECT_EQ(fx.request.ReportWorkGroup, " 12 ");  // used exactly as typed
}

TEST(ReportPrompts, DateAnswersInTheUsLocale) {
    // A missing year comes from the fixed clock, so "3/15" is in 2004. Two-digit years are spread
    // over two centuries: 73 becomes 2073 but 75 becomes 1975. `illegal` tells unreadable dates,
    // which get a message, from an empty answer or Cancel, which end without one.
    struct Case {
        std::optional<std::string> answer;
        std::optional<Date> date;
        bool illegal;
    } cases[] = {
        {"3/15/2004", Date{2004, 3, 15}, false}, {"1/5/05", Date{2005, 1, 5}, false},
        {"1-5-1905", Date{1905, 1, 5}, false},  // four digits stand as written
        {"1-5-1973", Date{1973, 1, 5}, false},   {"1-5-73", Date{2073, 1, 5}, false},
        {"12/31/75", Date{1975, 12, 31}, false}, {"3/15", Date{2004, 3, 15}, false},
        {"2/30/2004", std::nullopt, true},       {"15/3/2004", std::nullopt, true},
        {"yesterday", std::nullopt, true},       {"", std::nullopt, false},
        {"3/2/126", Date{2026, 3, 2}, false},  // a year counted from 1900, not the year 126
        {"3/2/0126", Date{2026, 3, 2}, false},   {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ReportFixture fx;
        // Stands for a date left from an earlier report. Where no date is expected below, the
        // field must have been cleared, so a refused answer cannot leave the old day in the
        // request.
        fx.request.ReportDate = Date{2000, 1, 1};
        fx.ui.inputAnswers = {c.answer};
        EXPECT_EQ(GetReportDate(fx.ui, *fx.formats, fx.clock.Today(), fx.request, ReportDateField::Day),
                  c.date.has_value());
        EXPECT_EQ(fx.request.ReportDate, c.date) << c.answer.value_or("(cancel)");
        // The prompt is the last text only if no message followed it, so this also checks that an
        // empty answer and Cancel stay silent.
        EXPECT_EQ(fx.ui.Texts().back(), c.illegal ? "Illegal date"
                                                  : "Please enter the date of the day to generate a "
                                                    "report for ");
    }
}

// With a German locale the day comes first: "5.1.05" is 5 January 2005, where US order would make
// it 1 May. The start and stop dates land in separate fields of the same request.
TEST(ReportPrompts, DatesFollowTheLocaleOrder) {
    ReportFixture fx(DateTime{{2004, 3, 15}, {14, 5, 9}}, "de_DE");
    fx.ui.inputAnswers = {std::string("15.03.2004"), std::string("5.1.05")};
    EXPECT_TRUE(GetReportDate(fx.ui, *fx.formats, fx.clock.Today(), fx.request, ReportDateField::Start));
    EXPECT_EQ(fx.request.ReportStartDate, (Date{2004, 3, 15}));
    EXPECT_TRUE(GetReportDate(fx.ui, *fx.formats, fx.clock.Today(), fx.request, ReportDateField::Stop));
    EXPECT_EQ(fx.request.ReportStopDate, (Date{2005, 1, 5}));
}

TEST(ResetLog, CopiesThenDeletesOnYes) {
    ReportFixture fx;
    fx.WriteLog("line\r\n");
    fx.ui.inputAnswers = {std::string("log2.txt")};
    fx.ui.yesNoAnswers = {false};
    ResetLogFile(fx.station);
    EXPECT_EQ(fx.dir.Read("LOG2.TXT"), "line\r\n");
    EXPECT_EQ(fx.dir.Read("LOG.TXT"), "line\r\n");  // No keeps both
    EXPECT_EQ(fx.ui.shown.back().text, "Reset the logging file Log.txt?");

    // The second run finds a LOG2.TXT from the first and replaces it with the longer log, before
    // Yes deletes the log itself.
    fx.WriteLog("line\r\nmore\r\n");
    fx.ui.inputAnswers = {std::string("log2.txt")};
    fx.ui.yesNoAnswers = {true};
    ResetLogFile(fx.station);
    EXPECT_EQ(fx.dir.Read("LOG2.TXT"), "line\r\nmore\r\n");
    EXPECT_FALSE(FileExists(fx.station.config.LogPath));
}

TEST(ResetLog, RefusesNamesThatWouldLoseTheLog) {
    // An empty name, or the log's own name in another letter case, gives no separate copy, so
    // going on to the deletion would lose the records.
    for (std::optional<std::string> answer : {std::optional<std::string>(""), std::optional<std::string>("log.txt")}) {
        ReportFixture fx;
        fx.WriteLog("line\r\n");
        fx.station.config.LogPath = fx.dir.File("Log.txt");  // names the file LOG.TXT in another letter case
        fx.ui.inputAnswers = {answer};
        ResetLogFile(fx.station);
        EXPECT_EQ(fx.ui.Texts().back(), "Please choose another name.");
        EXPECT_EQ(fx.dir.Read("LOG.TXT"), "line\r\n");
    }
    {
        ReportFixture fx;  // Cancel on the name cancels, without a word
        fx.WriteLog("line\r\n");
        fx.ui.inputAnswers = {std::nullopt};
        ResetLogFile(fx.station);
        EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{"Name of file to copy Log.txt to: "});
        EXPECT_EQ(fx.dir.Read("LOG.TXT"), "line\r\n");
    }
    // A failed copy ends the reset: the error is the last text, so no question about deleting
    // follows it.
    ReportFixture fx;  // no log to copy
    fx.ui.inputAnswers = {std::string("log2.txt")};
    ResetLogFile(fx.station);
    EXPECT_EQ(fx.ui.Texts().back(), " The log file was not copied due to an error, so the file will not be reset.");
}

}  // namespace
}  // namespace tribolog
