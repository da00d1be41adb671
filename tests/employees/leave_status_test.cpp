// The leave-status block: date fields, stamping into the working copy, the leave editor's OK and Help, and the
// yearly reset.
#include "employees/leave_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "employees/employee_file.h"
#include "employees/leave_editor.h"
#include "employees/leave_year_reset.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

using test::ScriptedUserInterface;
using test::TempDir;

// The last argument is the reference year that places short years. Read in 2004, 73 would be 1973,
// 31 years back, so it becomes 2073. The rule goes by value and not by the digits typed: 0012 is
// 12, first 1912 and then 2012.
TEST(LeaveDateTest, ParsesInLocaleOrderWithCenturyRule) {
    auto us = MakeDateFormatsFor("C");
    auto de = MakeDateFormatsFor("de_DE.UTF-8");
    struct Case {
        const char* text;
        std::optional<Date> expected;
    } cases[] = {
        {"3/15/05", Date{2005, 3, 15}},  // 1905 is more than 30 years back
        {"3/15/1980", Date{1980, 3, 15}},
        {"3/15/1973", Date{1973, 3, 15}},  // four digits stand as written
        {"3/15/73", Date{2073, 3, 15}},
        {"3/2/126", Date{2026, 3, 2}},  // a year below 1000 is counted from 1900
        {"3/2/0012", Date{2012, 3, 2}},
        {" 12-31-2004 ", Date{2004, 12, 31}},
        {"2/29/2004", Date{2004, 2, 29}},
        {"2/29/2003", std::nullopt},
        {"13/1/2004", std::nullopt},
        {"3/15", std::nullopt},
        {"", std::nullopt},
        {"a/b/c", std::nullopt},
        {"3/15/2004/1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLeaveDate(c.text, *us, 2004), c.expected) << c.text;
    // 1990 is 36 years before 2026, past the 30-year limit, and still stays because it was typed
    // with four digits.
    EXPECT_EQ(ParseLeaveDate("1/5/1990", *us, 2026), (Date{1990, 1, 5}));
    // A day-first locale reads the fields day first, as its short date shows them.
    EXPECT_EQ(ParseLeaveDate(de->ShortDate(Date{2004, 3, 15}), *de, 2004), (Date{2004, 3, 15}));
    EXPECT_EQ(ParseLeaveDate("15.3.2004", *de, 2004), (Date{2004, 3, 15}));
}

// A bare block with no station or file behind it. Attendance holds one letter per day of the year,
// day 1 at index 0, and starts as all A so that a stamped day stands out.
class LeaveBlockTest : public ::testing::Test {
protected:
    LeaveBlockTest() : formats(MakeDateFormatsFor("C")) { block.Attendance = std::string(kAttendanceLength, 'A'); }
    void Stamp(const std::string& status, const std::string& start, const std::string& stop) {
        block.Status = status;
        block.StartText = start;
        block.StopText = stop;
        block.StampLeaveStatus(ui, clock, *formats);
    }
    // Lists the days that are no longer A, counted from 1, each with its letter and a blank: an S
    // on 2 March 2004 gives "62S ". A stamp with the letter A would not show up.
    std::string Stamped() const {
        std::string positions;
        for (size_t i = 0; i < block.Attendance.size(); ++i) {
            if (block.Attendance[i] != 'A') positions += std::to_string(i + 1) + block.Attendance[i] + " ";
        }
        return positions;
    }

    ScriptedUserInterface ui;
    // 15 March 2004 is day 31 + 29 + 15 = 75 of a leap year; the button test relies on that
    // number.
    FixedClock clock{DateTime{{2004, 3, 15}, {8, 0, 0}}};
    std::unique_ptr<DateFormats> formats;
    LeaveStatusBlock block;
};

// Day numbers follow from the year: 2 March 2004 is 31 + 29 + 2 = 62, while 1 March 2003 is 31 +
// 28 + 1 = 60. A range across two years is dropped whole instead of being cut at 31 December.
TEST_F(LeaveBlockTest, StampsDayNumbersOfTheRange) {
    struct Case {
        const char* status;
        const char* start;
        const char* stop;
        const char* stamped;
    } cases[] = {
        {"V", "12/20/2004", "1/3/2005", ""},      // over the turn of the year: nothing
        {"S", "3/2/2004", "3/1/2004", "62S "},    // stop before start becomes the start
        {"h", "2/29/2004", "2/29/2004", "60h "},  // leap year
        {"h", "3/1/2004", "3/1/2004", "61h "},
        {"h", "3/1/2003", "3/1/2003", "60h "},  // the year of the date decides the day number
        {"X", "1/1/2004", "1/3/2004", "1X 2X 3X "},
        {"Vacation", "12/31/2004", "12/31/2004", "366V "},
        {" V", "1/1/2004", "1/2/2004", "1V 2V "},  // blanks typed before the letter are not part of it
    };
    for (const Case& c : cases) {
        block.Attendance = std::string(kAttendanceLength, 'A');
        Stamp(c.status, c.start, c.stop);
        EXPECT_EQ(Stamped(), c.stamped) << c.status << " " << c.start << " " << c.stop;
    }
    EXPECT_TRUE(ui.shown.empty());
    // A field without a letter the file can keep stamps nothing, and says so.
    for (const char* status : {"", ",", " "}) {  // a comma would break the employee file, a blank be trimmed
        ui.shown.clear();
        block.Attendance = std::string(kAttendanceLength, 'A');
        Stamp(status, "1/1/2004", "1/3/2004");
        EXPECT_EQ(Stamped(), "") << status;
        EXPECT_EQ(ui.Texts(),
                  (std::vector<std::string>{"Nothing was stamped: the Status field holds no status letter."}))
            << status;
    }
    EXPECT_EQ(block.Attendance.size(), static_cast<size_t>(kAttendanceLength));
}

TEST_F(LeaveBlockTest, IllegalDateTellsTheFormatAndStampsNothing) {
    // The first call fails on the start; the second has a good start and fails on the stop. Each
    // gives one message, and a legal start alone must not stamp its day.
    Stamp("S", "3/32/2004", "3/5/2004");
    Stamp("S", "3/1/2004", "soon");
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"The Start date is illegal.  Use 3/15/2004  format.",
                                                    "The Stop date is illegal.  Use 3/15/2004  format."}));
    EXPECT_EQ(Stamped(), "");
}

TEST_F(LeaveBlockTest, StatusButtonSetsLetterAndToday) {
    block.PressStatusButton('h', clock, *formats);
    EXPECT_EQ(block.Status, "h");
    EXPECT_EQ(block.StartText, "3/15/2004");
    EXPECT_EQ(block.StopText, "3/15/2004");
    block.StampLeaveStatus(ui, clock, *formats);
    EXPECT_EQ(Stamped(), "75h ");
}

// Joins a station with a fixed clock to a real NAMES.TXT in a temporary directory. The bases and
// dir are built before the constructor body runs, so the body can already point the station at the
// directory and load the file.
class LeaveEditorTest : public ::testing::Test, public test::TestStation {
protected:
    LeaveEditorTest() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.AppDir = dir.Path();
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
        dir.Write("NAMES.TXT", NamesFileHeader() + "Doe, Jane, ESD-1\r\nRoe, Rick, ESD-2\r\n");
        EXPECT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    EmployeeTable& table() { return station.employees; }

    TempDir dir;
};

TEST_F(LeaveEditorTest, OkWritesStatusRangeAndWorkingCopyOfTheSelectedEmployee) {
    table().SelectedEmployee = 1;
    // Another station added a row in front of Rick meanwhile: the editor still edits Rick.
    dir.Write("NAMES.TXT", NamesFileHeader() + "Doe, Jane, ESD-1\r\nAdd, Ann, ESD-9\r\nRoe, Rick, ESD-2\r\n");
    LeaveEditor editor(station);
    ASSERT_TRUE(editor.HasEmployee());
    EXPECT_EQ(editor.Employee().FullName, "Roe, Rick");
    EXPECT_EQ(editor.Block().StartText, "3/15/2004");
    editor.Block().Status = "V";
    editor.Block().StartText = "1/2/2004";
    editor.Block().StopText = "1/3/2004";
    // Update stamps the block's own letters; the table and the file get them from Ok, which
    // returns the row Rick has now.
    ASSERT_TRUE(editor.Update());
    EXPECT_EQ(editor.Ok(), 2);

    const EmployeeRecord& rick = table().rows[2];
    EXPECT_EQ(rick.FullName, "Roe, Rick");
    EXPECT_EQ(rick.LeaveStatus, "V");
    EXPECT_EQ(rick.StatusStart, (Date{2004, 1, 2}));
    EXPECT_EQ(rick.StatusStop, (Date{2004, 1, 3}));
    EXPECT_EQ(rick.Attendance.substr(0, 4), "AVVA");
    EXPECT_TRUE(rick.UpdateFlag);
    // Slot 1 now belongs to the added row; writing by the old index would have hit it.
    EXPECT_FALSE(table().rows[1].UpdateFlag);
    EXPECT_EQ(table().SelectedEmployee, 2);
    // In the file the dates are padded to two digits, month first, unlike the short form in the
    // edit fields.
    EXPECT_NE(dir.Read("NAMES.TXT").find(" V, 01/02/2004, 01/03/2004, 1, 03/15/2004, AVVA"), std::string::npos)
        << dir.Read("NAMES.TXT");
}

TEST_F(LeaveEditorTest, OkStoresAForEmptyStatusAndTodayForBadDates) {
    LeaveEditor editor(station);  // nobody selected: the first row
    editor.Block().Status = "";
    editor.Block().StartText = "never";
    editor.Block().StopText = "2/30/2004";
    // Ok does not reject bad fields: it falls back to A and to the clock's date, and returns row 0
    // as it does after a good edit.
    EXPECT_EQ(editor.Ok(), 0);
    EXPECT_EQ(table().rows[0].LeaveStatus, "A");
    EXPECT_EQ(table().rows[0].StatusStart, (Date{2004, 3, 15}));
    EXPECT_EQ(table().rows[0].StatusStop, (Date{2004, 3, 15}));
}

TEST_F(LeaveEditorTest, NoEmployeeToEditInAnEmptyTable) {
    dir.Write("NAMES.TXT", NamesFileHeader());
    ASSERT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    LeaveEditor editor(station);
    EXPECT_FALSE(editor.HasEmployee());
    // -1 means that there was no row to write; the file must not change either.
    EXPECT_EQ(editor.Ok(), -1);
    EXPECT_EQ(dir.Read("NAMES.TXT"), NamesFileHeader());
}

TEST_F(LeaveEditorTest, SummaryAndHelpGoToTheViewer) {
    std::vector<std::string> seen;
    std::string lastText;
    LeaveTextViewer viewer = [&](const std::string& text, const std::string& caption, const std::string& macro) {
        seen.push_back(caption + "|" + macro + "|" + text.substr(0, text.find("\r\n") + 2));
        lastText = text;
    };
    LeaveEditor editor(station);
    editor.Block().Attendance[0] = 'S';
    editor.ShowYearlySummary(viewer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0],
              "Leave Status|Leave.bat|" + std::string(28, ' ') + "Leave Status in 2004 for Jane Doe ID# ESD-1\r\n");
    // A month row is the month number and two blanks, then a letter and two blanks for each day.
    EXPECT_NE(lastText.find("\r\n01  S  A  A  "), std::string::npos);
    EXPECT_EQ(table().rows[0].Attendance[0], 'A');  // the working copy only

    editor.Help(viewer);
    // The missing file is reported to the user and the viewer is not called: seen reaches 2 only
    // with the next Help.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Error opening " + dir.Path() + "HelpVacation.TXT"});
    // Written in lower case although the message spells the name in mixed case, so the lookup must
    // not depend on case.
    dir.Write("helpvacation.txt", "How to mark leave\r\n");
    editor.Help(viewer);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Help||How to mark leave\r\n");
}

TEST_F(LeaveEditorTest, ResetLeaveYearKeepsDaysUpToTodayAfterTwoYes) {
    clock.Set(DateTime{{2004, 2, 10}, {8, 0, 0}});  // day 41
    std::string marked(kAttendanceLength, 'V');
    dir.Write("NAMES.TXT", NamesFileHeader() +
                               "Doe, Jane, ESD-1, -1, -1, -1, -1, -1, 0, E, 01/01/2004, 01/01/2004, 1, "
                               "01/01/2005, " +
                               marked + ", 0, , 0\r\nRoe, Rick, ESD-2\r\n");
    ASSERT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    const std::string before = dir.Read("NAMES.TXT");

    // A No to the first question ends the reset there, and a No to the second after a Yes does so
    // too; in both cases nothing may reach the file.
    for (auto answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
        ui.yesNoAnswers = answers;
        EXPECT_FALSE(ResetLeaveYear(station));
        EXPECT_EQ(dir.Read("NAMES.TXT"), before);
    }
    ui.shown.clear();
    ui.yesNoAnswers = {true, true};
    EXPECT_TRUE(ResetLeaveYear(station));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{kResetLeaveQuestion1, kResetLeaveQuestion2}));
    EXPECT_FALSE(ui.busy);
    ASSERT_EQ(table().EmployeeCount(), 2);
    // 10 February is day 31 + 10 = 41. Today's letter is kept, and from day 42 on everything turns
    // to A with the length unchanged.
    EXPECT_EQ(table().rows[0].Attendance, std::string(41, 'V') + std::string(kAttendanceLength - 41, 'A'));
    EXPECT_TRUE(table().rows[0].UpdateFlag);
    // Rick's line carried no attendance at all, and he is flagged as changed all the same.
    EXPECT_TRUE(table().rows[1].UpdateFlag);
}

}  // namespace
}  // namespace tribolog
