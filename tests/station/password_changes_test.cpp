// The Setup menu's password items over the scripted user interface and a real settings file.
#include "station/password_changes.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "station/admin_gate.h"
#include "station/passwords.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

// Each test queues the entries for a run of prompts, calls one of the menu functions, and checks
// the dialogs, the stored passwords and the settings file. The stored values are in
// station.config, while station.EnteredPassword decides whether the administrator is unlocked and
// so whether the present password is asked for first. The temporary folder starts without a
// settings file, so its existence shows that a function has written one.
struct PasswordChangeFixture : ::testing::Test, test::TestStation {
    test::TempDir dir;

    PasswordChangeFixture() {
        station.config.AppDir = dir.Path();
        station.config.IniPath = dir.File("TRIBOLOG.INI");
    }
    // The file stays once written, so this can prove that nothing was saved only as long as no
    // earlier step of the same test has saved.
    bool SettingsWritten() const { return FileExists(station.config.IniPath); }
    // Joins the dialogs into one text, in order: "? " marks a password prompt, "! " any other
    // message.
    std::string Prompts() const {
        std::string p;
        for (const auto& m : ui.shown) p += (m.kind == "password" ? "? " : "! ") + m.text + "\n";
        return p;
    }
};

TEST_F(PasswordChangeFixture, NewAdministratorPasswordIsStoredHashedAndUnlocks) {
    // No password is stored yet, so the old one is not asked for, and the two entries are the new
    // password and its confirmation.
    ui.passwordAnswers = {"Guard 7", "Guard 7"};
    ChangeAdministratorPassword(station);
    EXPECT_EQ(Prompts(),
              "? Enter the new administrator password.\n"
              "? Confirm the new administrator password.\n");
    EXPECT_TRUE(IsHashedPassword(station.config.AdminPassword));
    EXPECT_TRUE(VerifyPassword("Guard 7", station.config.AdminPassword));
    EXPECT_TRUE(IsAdministratorUnlocked(station));
    ASSERT_TRUE(SettingsWritten());
    std::string ini = dir.Read("TRIBOLOG.INI");
    EXPECT_EQ(ini.find("Guard 7"), std::string::npos);
    // The file holds the very hash that is in memory: writing the settings does not hash it a
    // second time.
    EXPECT_NE(ini.find(station.config.AdminPassword + ", Password for administrator"), std::string::npos);
}

TEST_F(PasswordChangeFixture, OldPasswordMustVerify) {
    station.config.AdminPassword = HashPassword("old");
    // A wrong entry and a cancelled prompt end the same way, with the message and the old password
    // kept, so the second round starts from the same state as the first.
    for (const std::optional<std::string>& entry :
         {std::optional<std::string>("wrong"), std::optional<std::string>()}) {
        SCOPED_TRACE(entry.value_or("(cancelled)"));
        ui.shown.clear();
        ui.passwordAnswers = {entry};
        ChangeAdministratorPassword(station);
        EXPECT_EQ(Prompts(),
                  "? Enter the old administrator password.\n"
                  "! Old password is incorrect\n");
        EXPECT_TRUE(VerifyPassword("old", station.config.AdminPassword));
    }
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(PasswordChangeFixture, MistypedConfirmationAsksAgainAndCancelEnds) {
    station.config.AdminPassword = HashPassword("old");
    // "old" verifies, "new1" and "nwe1" differ and the pair is asked for again, then "new2"
    // matches. The queue being empty afterwards shows that all five entries were used.
    ui.passwordAnswers = {"old", "new1", "nwe1", "new2", "new2"};
    ChangeAdministratorPassword(station);
    EXPECT_TRUE(VerifyPassword("new2", station.config.AdminPassword));
    EXPECT_TRUE(ui.passwordAnswers.empty());

    // A cancelled confirmation ends without a change; a cancelled new password leaves the administrator locked.
    ui.passwordAnswers = {"other", std::nullopt};
    ChangeAdministratorPassword(station);
    EXPECT_TRUE(VerifyPassword("new2", station.config.AdminPassword));
    // Set by hand so that the administrator is unlocked before the call, and the locked state
    // after it comes from the cancel.
    station.EnteredPassword = "new2";
    ui.passwordAnswers = {std::nullopt};
    ChangeAdministratorPassword(station);
    EXPECT_FALSE(IsAdministratorUnlocked(station));
}

TEST_F(PasswordChangeFixture, EmptyPasswordConfirmedEmptyRemovesIt) {
    station.config.AdminPassword = HashPassword("old");
    station.EnteredPassword = "old";
    // Two empty strings are real entries that agree, unlike std::nullopt, which cancels. With no
    // password stored, the administrator counts as unlocked.
    ui.passwordAnswers = {"", ""};
    ChangeAdministratorPassword(station);
    EXPECT_TRUE(station.config.AdminPassword.empty());
    EXPECT_TRUE(IsAdministratorUnlocked(station));
    EXPECT_TRUE(SettingsWritten());
}

TEST_F(PasswordChangeFixture, EmployeePasswordKeepsTheAdministratorUnlocked) {
    station.config.AdminPassword = HashPassword("boss");
    // "boss" unlocks, "leave1" and "leave2" do not match, and only the employee pair is asked for
    // again, not the administrator password.
    ui.passwordAnswers = {"boss", "leave1", "leave2", "leave3", "leave3"};
    ChangeEmployeePassword(station);
    EXPECT_EQ(Prompts(),
              "? Enter the present main administrator password.\n"
              "? Enter the new Employee password.\n"
              "? Confirm the new Employee password.\n"
              "? Enter the new Employee password.\n"
              "? Confirm the new Employee password.\n");
    EXPECT_TRUE(VerifyPassword("leave3", station.config.VacationPassword));
    // The entered password is still the administrator's; had the new employee password replaced
    // it, the administrator would be locked.
    EXPECT_EQ(station.EnteredPassword, "boss");
    EXPECT_TRUE(SettingsWritten());
    EXPECT_EQ(dir.Read("TRIBOLOG.INI").find("leave3"), std::string::npos);

    // Already unlocked: no administrator prompt; a cancel leaves everything as it was.
    ui.shown.clear();
    ui.passwordAnswers = {std::nullopt};
    ChangeEmployeePassword(station);
    EXPECT_EQ(Prompts(), "? Enter the new Employee password.\n");
    EXPECT_TRUE(VerifyPassword("leave3", station.config.VacationPassword));
    EXPECT_EQ(station.EnteredPassword, "boss");
}

TEST_F(PasswordChangeFixture, EmployeePasswordNeedsTheAdministrator) {
    station.config.AdminPassword = HashPassword("boss");
    // One wrong entry ends the change at once; there is no retry box like the one the
    // administrator gate shows.
    ui.passwordAnswers = {"nobody"};
    ChangeEmployeePassword(station);
    EXPECT_EQ(Prompts(),
              "? Enter the present main administrator password.\n"
              "! Administrator password is incorrect\n");
    EXPECT_TRUE(station.config.VacationPassword.empty());
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(PasswordChangeFixture, UseAdministratorPasswordLocks) {
    station.config.AdminPassword = HashPassword("boss");
    station.EnteredPassword = "boss";
    // Locking forgets the entered password and needs no dialog.
    UseAdministratorPassword(station);
    EXPECT_FALSE(IsAdministratorUnlocked(station));
    EXPECT_TRUE(ui.shown.empty());

    // With no password stored there is nothing to lock with, so the function shows a hint instead.
    // The message begins with a blank of its own, hence two after the mark.
    station.config.AdminPassword.clear();
    UseAdministratorPassword(station);
    EXPECT_EQ(Prompts(),
              "!  There is no password entered.  Please use the Change Password item to create a password.\n");
}

}  // namespace
}  // namespace tribolog
