/*
 * Checks renaming the employee under test, from the prompts to the saved employee file. The
 * fixture saves two employees and keeps the file's text, then each test queues answers in the
 * scripted interface and calls ChangeTestedEmployeeName. Success is judged by loading the file
 * again into a new table, and refusal by the file and the row in memory staying as they were. The
 * employee is looked up again after the prompts, because the table may be reloaded while they are
 * open.
 */
#include "testing/name_change.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "testing/testing_fixtures.h"

namespace tribolog {
namespace {

// TestStation supplies the station, the scripted interface and a clock set to 15 January 2004,
// 8:00, which is the date expected in the renamed record.
class NameChangeTest : public ::testing::Test, public test::TestStation {
protected:
    NameChangeTest() : TestStation(DateTime{{2004, 1, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.File("NAMES.TXT");
        station.config.WristRMinDefault = 0.5f;
        station.config.FootRMaxDefault = 40;
        station.config.FootRequiredDefault = 0;
        // The limits, flags, leave status and attendance mark all differ from what a renamed
        // employee should get, so a field that was not reset shows up in the test.
        EmployeeRecord added = test::MakeEmployee(1, 2, 3, 4, 0, -1);
        added.LastName = "4711";
        added.FirstName = "Number";
        added.FullName = "4711, Number";
        added.LeaveStatus = "V";
        added.Attendance[3] = 'X';
        station.employees.rows = {test::MakeEmployee(-1, -1, -1, -1, -1, -1), added};
        EXPECT_TRUE(SaveEmployeeFile(station.config, station.employees, ui));
        station.employees.SelectedEmployee = 1;
        // Taken after the save, so that refusals can be compared with the exact text on disk.
        original = dir.Read("NAMES.TXT");
    }
    // The name together with the row it had when the test began; the row may be out of date by the
    // time the change is made.
    EmployeeIdentity Tested() const { return {"4711, Number", 1}; }
    test::TempDir dir;
    std::string original;
};

TEST_F(NameChangeTest, NewNameGetsTheDefaultsAndIsSaved) {
    // The name is typed first name first with stray spaces; it must be stored as "Brandt, Ida".
    ui.inputAnswers.push_back("  Ida   Brandt ");
    ChangeTestedEmployeeName(station, Tested());
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Do you want to change this name?");
    EXPECT_EQ(ui.shown[1].caption, "New Name");

    EmployeeTable reloaded;
    ASSERT_TRUE(LoadEmployeeFile(station.config, reloaded, ui, clock));
    ASSERT_EQ(reloaded.EmployeeCount(), 2);
    const EmployeeRecord& e = reloaded.rows[1];
    EXPECT_EQ(e.FullName, "Brandt, Ida");
    // The ID is the one thing checked here that survives the rename.
    EXPECT_EQ(e.Id, "ESD-1234");
    EXPECT_FLOAT_EQ(e.WristMin, 0.5f);
    EXPECT_FLOAT_EQ(e.WristMax, -1);
    EXPECT_FLOAT_EQ(e.FootMax, 40);
    EXPECT_EQ(e.WristRequired, -1);
    EXPECT_EQ(e.FootRequired, 0);
    EXPECT_EQ(e.LeaveStatus, "A");
    EXPECT_EQ(e.StatusStart, (Date{2004, 1, 15}));
    EXPECT_EQ(e.CertExpiration, (Date{2004, 1, 15}));
    // The 'X' set at index 3 must be gone too: the whole string goes back to 'A'.
    EXPECT_EQ(e.Attendance, std::string(372, 'A'));
    EXPECT_TRUE(e.UpdateFlag);
}

TEST_F(NameChangeTest, RefusalsLeaveTheFileAlone) {
    struct Case {
        const char* name;
        bool yes;
        // No value stands for Cancel and an empty string for OK on an empty field; both lead to
        // the same message.
        std::optional<std::string> answer;
        const char* message;
    } cases[] = {
        {"declined", false, std::nullopt, nullptr},
        {"nothing entered", true, std::string(""), "No name was entered."},
        {"cancelled", true, std::nullopt, "No name was entered."},
        {"one word", true, std::string("Jonas"), "No first name found in Jonas"},
        {"name in use", true, std::string("Jane Doe"), "The name Doe, Jane is already in use."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.shown.clear();
        // Assigning instead of appending drops answers an earlier case left unused, such as the
        // one for a declined question.
        ui.yesNoAnswers = {c.yes};
        ui.inputAnswers = {c.answer};
        ChangeTestedEmployeeName(station, Tested());
        // Without a message, the yes/no question must be the sole thing shown, so the name prompt
        // never came up.
        if (c.message)
            EXPECT_EQ(ui.shown.back().text, c.message);
        else
            EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(dir.Read("NAMES.TXT"), original);
        EXPECT_EQ(station.employees.rows[1].FullName, "4711, Number");
    }
}

// Another station's save reordered the file while the prompts were open: the name change still goes to the
// employee whose test window it is, and when he has left the file nobody is renamed.
TEST_F(NameChangeTest, FileReorderedDuringThePromptsChangesTheTestedEmployeeOnly) {
    const std::string other = station.employees.rows[0].FullName;
    std::vector<EmployeeRecord> reordered = {station.employees.rows[1], station.employees.rows[0]};
    // Runs while a prompt is open and captures the rows by reference, so the later change to them
    // alters what it saves. Each run puts the old rows back on disk, so the rename must be written
    // after the last prompt to survive.
    ui.onModal = [&] {
        EmployeeTable saved;
        saved.rows = reordered;
        SaveEmployeeFile(station.config, saved, ui);
        LoadEmployeeFile(station.config, station.employees, ui, clock);  // the once-a-second reload
    };
    ui.inputAnswers.push_back("Ida Brandt");
    // Tested() still says row 1, but the reload has moved him to row 0; going by the row would
    // rename the other employee.
    ChangeTestedEmployeeName(station, Tested());
    EmployeeTable reloaded;
    ASSERT_TRUE(LoadEmployeeFile(station.config, reloaded, ui, clock));
    ASSERT_EQ(reloaded.EmployeeCount(), 2);
    EXPECT_EQ(reloaded.rows[0].FullName, "Brandt, Ida");
    EXPECT_EQ(reloaded.rows[1].FullName, other);

    reordered = {reloaded.rows[1]};  // now he is gone altogether
    ui.inputAnswers.push_back("Ann Other");
    // Row 0 still exists after the reload but holds the other employee, so the name has to decide.
    ChangeTestedEmployeeName(station, {"Brandt, Ida", 0});
    ASSERT_TRUE(LoadEmployeeFile(station.config, reloaded, ui, clock));
    ASSERT_EQ(reloaded.EmployeeCount(), 1);
    EXPECT_EQ(reloaded.rows[0].FullName, other);
    EXPECT_EQ(ui.shown.back().text, "The name Brandt, Ida is no longer in the employee file.");
}

}  // namespace
}  // namespace tribolog
