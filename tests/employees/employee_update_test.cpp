// Changing one employee through the file, and the test window's password change built on it.
#include "employees/employee_update.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "employees/employee_file.h"
#include "employees/employee_password.h"
#include "station/passwords.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

using test::ScriptedUserInterface;
using test::TempDir;

// Runs changes to a single employee against a names file on disk, with three employees loaded into
// a station whose clock stands at 15 March 2004. A change reads the file again first, finds the
// employee by identity rather than by row number, applies the edit and saves, so rows and the
// selection may move while it runs. The password change works on the same table and file: it takes
// entries from scripted prompts until two in a row agree, and the table then holds a hash.
class EmployeeUpdateTest : public ::testing::Test, public test::TestStation {
protected:
    EmployeeUpdateTest() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
        dir.Write("NAMES.TXT", NamesFileHeader() + "Doe, Jane, ESD-1\r\nRoe, Rick, ESD-2\r\nPoe, Ed, ESD-3\r\n");
        EXPECT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    EmployeeTable& table() { return station.employees; }

    TempDir dir;
};

TEST_F(EmployeeUpdateTest, ReloadsFirstSoAnotherStationsChangeIsKept) {
    // Another station added a row in front of Rick since this station loaded.
    dir.Write("NAMES.TXT",
              NamesFileHeader() + "Doe, Jane, ESD-1\r\nAdd, Ann, ESD-9\r\nRoe, Rick, ESD-2\r\nPoe, Ed, ESD-3\r\n");
    table().SelectedEmployee = 1;
    // The identity is taken from the old table, where Rick is row 1, before the call reads the
    // file again. There he is row 2, so that is the row returned, and the selection follows him
    // from 1 to 2.
    int row = UpdateEmployee(station.config, table(), ui, clock, EmployeeIdentity::Of(table(), 1),
                             [](EmployeeRecord& r) { r.CertWarning = 7; });
    EXPECT_EQ(row, 2);
    EXPECT_EQ(table().SelectedEmployee, 2);
    ASSERT_EQ(table().EmployeeCount(), 4);
    EXPECT_EQ(table().rows[1].FullName, "Add, Ann");
    EXPECT_EQ(table().rows[2].CertWarning, 7);
    EXPECT_TRUE(table().rows[2].UpdateFlag);
    EXPECT_FALSE(table().rows[0].UpdateFlag);
}

TEST_F(EmployeeUpdateTest, EmployeeGoneFromFileChangesNothing) {
    dir.Write("NAMES.TXT", NamesFileHeader() + "Doe, Jane, ESD-1\r\n");
    // Ed is in the loaded table but no longer in the file. The result is -1, and the edit must not
    // bring him back.
    EXPECT_EQ(UpdateEmployee(station.config, table(), ui, clock, EmployeeIdentity::Of(table(), 2),
                             [](EmployeeRecord& r) { r.CertWarning = 7; }),
              -1);
    EXPECT_EQ(dir.Read("NAMES.TXT"), NamesFileHeader() + "Doe, Jane, ESD-1\r\n");
}

TEST_F(EmployeeUpdateTest, AppendStopsAtCapacity) {
    const EmployeeRecord r = test::TestEmployee("New", "Nina", "ESD-5");
    EXPECT_EQ(AppendEmployee(station.config, table(), ui, clock, r), 3);
    EXPECT_EQ(table().rows[3].FullName, "New, Nina");
    EXPECT_TRUE(table().rows[3].UpdateFlag);

    std::string full = NamesFileHeader();
    // The names run from N0 to N5000, as the capacity is 5001. The table held four rows before, so
    // the count checked below also shows that the append read the file again.
    for (int i = 0; i < kEmployeeCapacity; ++i) full += "N" + std::to_string(i) + ", A, " + std::to_string(i) + "\r\n";
    dir.Write("NAMES.TXT", full);
    EXPECT_EQ(AppendEmployee(station.config, table(), ui, clock, r), kAppendTableFull);
    EXPECT_EQ(table().EmployeeCount(), kEmployeeCapacity);
    EXPECT_EQ(table().rows.back().FullName, "N5000, A");
    EXPECT_EQ(dir.Read("NAMES.TXT"), full);
}

TEST_F(EmployeeUpdateTest, PasswordChangeAsksUntilConfirmedAndKeepsAdministratorEntry) {
    station.EnteredPassword = "admin";
    table().SelectedEmployee = 1;
    // The answers go in pairs: abc and abd differ, the second abc is cancelled at its
    // confirmation, and both lead back to the first prompt. Only new1, typed twice, is stored.
    ui.passwordAnswers = {"abc", "abd", "abc", std::nullopt, "new1", "new1"};
    std::vector<bool> timer;
    EXPECT_TRUE(ModifyEmployeePassword(station, [&](bool run) { timer.push_back(run); }));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Enter the new Employee test password.", "Confirm the new Employee test password.",
                              "Enter the new Employee test password.", "Confirm the new Employee test password.",
                              "Enter the new Employee test password.", "Confirm the new Employee test password."}));
    EXPECT_EQ(timer, (std::vector<bool>{false, true}));
    EXPECT_EQ(station.EnteredPassword, "admin");
    EXPECT_EQ(table().SelectedEmployee, 1);
    EXPECT_TRUE(IsHashedPassword(table().rows[1].Password));
    EXPECT_TRUE(VerifyPassword("new1", table().rows[1].Password));
    EXPECT_TRUE(table().rows[1].UpdateFlag);
    EXPECT_EQ(dir.Read("NAMES.TXT").find("new1"), std::string::npos);
}

TEST_F(EmployeeUpdateTest, PasswordChangeCancelledOrWithoutEmployee) {
    const std::string before = dir.Read("NAMES.TXT");
    table().SelectedEmployee = 0;
    // The result is true even though nothing was changed; false is the answer when no employee is
    // selected.
    EXPECT_TRUE(ModifyEmployeePassword(station));  // the empty script cancels the first prompt
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
    table().SelectedEmployee = -1;
    ui.shown.clear();
    EXPECT_FALSE(ModifyEmployeePassword(station));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(EmployeeUpdateTest, EmptyPasswordTypedTwiceRemovesIt) {
    table().SelectedEmployee = 0;
    ui.passwordAnswers = {"old", "old"};
    ModifyEmployeePassword(station);
    // Without a stored password here, the empty one expected at the end would prove nothing.
    ASSERT_FALSE(table().rows[0].Password.empty());
    ui.passwordAnswers = {"", ""};
    ModifyEmployeePassword(station);
    EXPECT_EQ(table().rows[0].Password, "");
}

// The prompts are modal windows; the once-a-second reload may run under them and reorder the table. The new
// password still goes to the employee it was asked for.
TEST_F(EmployeeUpdateTest, PasswordGoesToTheSameEmployeeWhenTheFileIsReorderedDuringThePrompts) {
    table().SelectedEmployee = 1;  // Roe, Rick
    ui.passwordAnswers = {"new1", "new1"};
    // Runs while a prompt is open and reloads the table with Rick at row 2 and Jane at row 1, his
    // former place, so a write by the old row number would hit Jane.
    ui.onModal = [&] {
        dir.Write("NAMES.TXT", NamesFileHeader() + "Poe, Ed, ESD-3\r\nDoe, Jane, ESD-1\r\nRoe, Rick, ESD-2\r\n");
        LoadEmployeeFile(station.config, table(), ui, clock);
    };
    ModifyEmployeePassword(station);
    ASSERT_EQ(table().rows[2].FullName, "Roe, Rick");
    EXPECT_TRUE(VerifyPassword("new1", table().rows[2].Password));
    EXPECT_TRUE(table().rows[1].Password.empty());
}

}  // namespace
}  // namespace tribolog
