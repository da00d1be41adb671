// Admission: blocked days, certification expiry and warnings, adding unknown badges, employee passwords.
#include "identification/admission.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "employees/attendance.h"
#include "employees/employee_password.h"
#include "identification/station_fixture.h"
#include "station/admin_gate.h"
#include "station/passwords.h"

namespace tribolog {
namespace {

// Takes a known or unknown badge through the checks that stand before a test: a blocked attendance
// day, the certification date, the employee password, and the adding of unknown numbers to the
// names file. Tests set the station's configuration, queue the answers the scripted user interface
// will give, and compare the result with the messages shown. Saved effects are judged mostly by
// reading the names file back, and dates are reached by moving the test clock. The password tests
// also watch the administrator's entry, which the employee prompts must neither replace nor
// revive.
class AdmissionTest : public test::StationFixture {
protected:
    void SetUp() override { WriteNames({"Doe, Jane, ESD-1234", "Roe, Rick, ESD-2"}); }
    // Sets row 0's certification to expire `days` from today, with warning threshold `warning`, in the file too.
    void Expiring(int days, int warning) {
        Row(0).CertExpiration = clock.Today().AddDays(days);
        Row(0).CertWarning = warning;
        Row(0).Badge = "1234";
        // Values set only in memory would be lost at the next load of the file. The messages are
        // emptied afterwards so that a test sees only those of its own check.
        ASSERT_TRUE(SaveEmployeeFile(station.config, station.employees, ui));
        ui.shown.clear();
    }
};

TEST_F(AdmissionTest, BlockedTodayIsRefusedWithTheStyleOfTheCaller) {
    // The string starts at 1 January, so day n of the year is at index n - 1. Only today's letter
    // is set, which is why the day before is let in below.
    Row(1).Attendance[clock.Today().DayOfYear() - 1] = 'X';
    EXPECT_FALSE(HandOver(station, 1, RefusalStyle::MessageBox, openTest));
    EXPECT_FALSE(HandOver(station, 1, RefusalStyle::MessageWindow, openTest));
    EXPECT_FALSE(HandOver(station, 1, RefusalStyle::MsgBoxT, openTest));
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0].kind, "box");
    EXPECT_EQ(ui.shown[0].text, "Sorry, your ID has expired, please see system administrator (leave status = X).");
    EXPECT_EQ(ui.shown[1].kind, "window");
    EXPECT_FALSE(ui.shown[1].neutral);
    EXPECT_TRUE(ui.shown[2].neutral);
    EXPECT_EQ(ui.shown[2].seconds, 2);
    EXPECT_EQ(testsOpened, 0);
    // The day before is free.
    clock.Set({clock.Today().AddDays(-1), {}});
    EXPECT_TRUE(HandOver(station, 1, RefusalStyle::MessageBox, openTest));
    EXPECT_EQ(testsOpened, 1);
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
}

TEST_F(AdmissionTest, ExpiredCertificateFollowsThePolicy) {
    station.config.CertExpiredPassword = HashPassword("renew");
    // Policies 0 and 7 admit an expired employee without a word, 1 refuses, and 2 asks for the
    // certification password. Day 0 is the last valid day: a certificate ending today still admits
    // under policy 1, one that ended yesterday does not. Under policy 2 a wrong entry gets a
    // message, while an empty or cancelled one is refused in silence.
    struct Case {
        int policy;
        int days;
        const char* typed;  // nullptr: no prompt expected; "\x01": cancel
        bool admitted;
        const char* message;
    } cases[] = {
        {0, -1, nullptr, true, nullptr},
        {7, -1, nullptr, true, nullptr},
        {1, 0, nullptr, true, nullptr},
        {1, -1, nullptr, false, "Sorry, your training certification has expired.  Please see your supervisor."},
        {2, -1, "renew", true, nullptr},
        {2, -1, "wrong", false, "Incorrect password"},
        {2, -1, "", false, nullptr},
        {2, -1, "\x01", false, nullptr},
    };
    for (const auto& c : cases) {
        station.config.CertExpiredAccess = c.policy;
        Expiring(c.days, 0);
        if (c.typed)
            ui.passwordAnswers = {std::string(c.typed) == "\x01" ? std::nullopt : std::optional<std::string>(c.typed)};
        EXPECT_EQ(CheckCertification(station, 0), c.admitted) << c.policy << " " << (c.typed ? c.typed : "");
        std::vector<std::string> want;
        if (c.typed) {
            want.push_back(
                "Sorry, your training certification has expired.  Please see your supervisor for a password.");
        }
        if (c.message) want.push_back(c.message);
        EXPECT_EQ(ui.Texts(), want) << c.policy;
        if (c.message && c.policy == 1) {
            EXPECT_EQ(ui.shown.back().caption, "Certificate Expired");
        }
        if (c.message && c.policy == 2) {
            EXPECT_EQ(ui.shown.back().seconds, 2);
        }
    }
    // Without a certification password an empty entry admits.
    station.config.CertExpiredPassword.clear();
    Expiring(-1, 0);
    // The same empty entry was refused above, while a password was set.
    ui.passwordAnswers = {""};
    EXPECT_TRUE(CheckCertification(station, 0));
}

TEST_F(AdmissionTest, WarningsComeEveryIntervalAndAreSaved) {
    station.config.CertWarnDays = 30;
    station.config.CertWarnIntervalDays = 7;
    Expiring(29, 0);
    EXPECT_TRUE(CheckCertification(station, 0));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Certificate Will Expire Soon");
    EXPECT_EQ(ui.shown[0].text,
              "Your training certification will expire in  29 days.  Please see your supervisor for recertification.");
    EXPECT_EQ(ui.shown[0].seconds, 0);
    // A threshold of 0 means no warning yet and starts from the 30-day period: 30 - 7 = 23. It is
    // not counted from the days left, which would give 22.
    EXPECT_EQ(ReadBack().rows[0].CertWarning, 23);
    EXPECT_TRUE(ReadBack().rows[0].UpdateFlag);

    // A warning needs fewer days left than the threshold, and each one lowers the threshold by 7.
    // At 23 days, 23 is not below 23, so nothing shows; at 22 a warning leaves 23 - 7 = 16. At 3
    // days a single warning comes and 16 drops to 9, without catching up on the time skipped; at 0
    // days 9 drops to 2.
    struct Step {
        int days;
        bool warned;
        int threshold;
    } steps[] = {{23, false, 23}, {22, true, 16}, {16, false, 16}, {3, true, 9}, {0, true, 2}};
    for (const auto& s : steps) {
        clock.Set({Row(0).CertExpiration.AddDays(-s.days), {}});
        ui.shown.clear();
        EXPECT_TRUE(CheckCertification(station, 0));
        EXPECT_EQ(ui.shown.size(), s.warned ? 1u : 0u) << s.days;
        EXPECT_EQ(ReadBack().rows[0].CertWarning, s.threshold) << s.days;
    }
    // Renewed: the threshold goes back to 0 at the next identification.
    Expiring(400, 9);
    EXPECT_TRUE(CheckCertification(station, 0));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(ReadBack().rows[0].CertWarning, 0);
}

TEST_F(AdmissionTest, WithoutIntervalWarnsEachTimeAndSavesNothing) {
    station.config.CertWarnDays = 30;
    // With no interval set there is no threshold to move, so each check warns again and the file
    // keeps its text.
    Expiring(10, 0);
    const std::string before = dir.Read("NAMES.TXT");
    EXPECT_TRUE(CheckCertification(station, 0));
    EXPECT_TRUE(CheckCertification(station, 0));
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
}

TEST_F(AdmissionTest, NoWarningPeriodResetsAPendingThresholdOnce) {
    // A period of zero or less turns warnings off, though the 10 days left are below the pending
    // 12. The first check clears the 12 in the file; the second finds 0 and has nothing to change.
    for (int warnDays : {0, -5}) {
        station.config.CertWarnDays = warnDays;
        Expiring(10, 12);
        EXPECT_TRUE(CheckCertification(station, 0));
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(ReadBack().rows[0].CertWarning, 0);
        const std::string after = dir.Read("NAMES.TXT");
        EXPECT_TRUE(CheckCertification(station, 0));
        EXPECT_EQ(dir.Read("NAMES.TXT"), after);
    }
}

TEST_F(AdmissionTest, SavingKeepsTheSelectedEmployee) {
    station.config.CertWarnDays = 30;
    station.config.CertWarnIntervalDays = 7;
    Row(1).CertExpiration = clock.Today().AddDays(5);
    station.employees.SelectedEmployee = 1;
    EXPECT_TRUE(CheckCertification(station, 1));
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    EXPECT_EQ(Row(1).CertWarning, 23);
}

TEST_F(AdmissionTest, UnknownBadgeAddedWithDefaults) {
    station.config.AddUnknownId = 1;
    station.config.DefaultWorkGroup = "ESD";
    station.config.WristRMinDefault = 0.75f;
    station.config.FootRMaxDefault = 35;
    station.config.WristRequiredDefault = 0;
    station.config.FootRequiredDefault = -1;
    // The scripted question counts as accepted when no answer is queued, so the number goes in. It
    // serves as the last name, with Number as the first name, and the work group ESD goes in front
    // of it to make the ID ESD-4711.
    int row = AddUnrecognisedBadge(station, "4711");
    ASSERT_EQ(row, 2);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The badge number 4711 was not found.\nAdd it to the list?"});
    const EmployeeRecord r = ReadBack().rows[2];
    EXPECT_EQ(r.FullName, "4711, Number");
    EXPECT_EQ(r.Id, "ESD-4711");
    EXPECT_EQ(r.Badge, "4711");
    EXPECT_FLOAT_EQ(r.WristMin, 0.75f);
    EXPECT_FLOAT_EQ(r.FootMax, 35.0f);
    EXPECT_EQ(r.WristRequired, 0);
    EXPECT_EQ(r.FootRequired, -1);
    EXPECT_EQ(r.LeaveStatus, "A");
    EXPECT_EQ(r.CertExpiration, clock.Today());
    EXPECT_TRUE(r.UpdateFlag);

    ui.yesNoAnswers = {false};
    EXPECT_EQ(AddUnrecognisedBadge(station, "4712"), -1);
    station.config.AddUnknownId = 0;
    EXPECT_EQ(AddUnrecognisedBadge(station, "4712"), -1);
    EXPECT_EQ(ReadBack().EmployeeCount(), 3);
}

TEST_F(AdmissionTest, SignSpaceBadgeNumberIsAddedAndSelected) {
    // Serial readers hand the number over with a blank in front; the file gives the last name back trimmed, and
    // the new row must still be reported (and found again by the same badge).
    station.config.AddUnknownId = 1;
    station.config.DefaultWorkGroup = "ESD";
    ASSERT_EQ(AddUnrecognisedBadge(station, " 4711"), 2);
    EXPECT_EQ(Row(2).FullName, "4711, Number");
    EXPECT_EQ(Row(2).Id, "ESD- 4711");
    EXPECT_EQ(Row(2).Badge, " 4711");
}

TEST_F(AdmissionTest, UnknownBadgeWithAskedName) {
    // 3 is 1, adding unknown numbers, plus 2, asking for the name.
    station.config.AddUnknownId = 3;
    struct Case {
        std::optional<std::string> answer;
        const char* message;  // nullptr: added
    } cases[] = {
        {"Smith", "No first name found in Smith"},
        {"  ", "No name was entered."},
        {std::nullopt, "No name was entered."},
        {"Jane Doe", "The name Doe, Jane is already in use."},
        {"Mary, Ann Smith", "Sorry, commas are not allowed in the name."},
        {" Mary Ann  Smith ", nullptr},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        ui.inputAnswers = {c.answer};
        int row = AddUnrecognisedBadge(station, "88");
        if (c.message) {
            EXPECT_EQ(row, -1);
            EXPECT_EQ(ui.shown.back().text, c.message);
        } else {
            // Row 2 also shows that none of the refused answers before this one added anybody. The
            // last word becomes the last name and the rest the first name, with the extra blanks
            // dropped.
            ASSERT_EQ(row, 2);
            EXPECT_EQ(Row(2).FirstName, "Mary Ann");
            EXPECT_EQ(Row(2).LastName, "Smith");
            EXPECT_EQ(ui.shown[1].caption, "New Name");
            EXPECT_EQ(ui.shown[1].text, "Please enter your name (Ida Brandt).\nThen press the enter key.");
        }
    }
}

TEST_F(AdmissionTest, KnownNameGetsTheNewBadgeOnlyWithBit8) {
    // 11 is 8 + 2 + 1. With 3, as in the test above, the same name is refused; the 8 offers to
    // give the new number to the known employee instead. Only the badge changes, the ID stays and
    // no row is added.
    station.config.AddUnknownId = 11;
    ui.inputAnswers = {"Jane Doe"};
    EXPECT_EQ(AddUnrecognisedBadge(station, "98765"), 0);
    EXPECT_EQ(ui.shown.back().text,
              "The name Doe, Jane is already in use.\nDo you want to change the ID number to this new badge# of 98765");
    EXPECT_EQ(ReadBack().rows[0].Badge, "98765");
    EXPECT_EQ(ReadBack().rows[0].Id, "ESD-1234");
    EXPECT_EQ(ReadBack().EmployeeCount(), 2);
}

TEST_F(AdmissionTest, BadgesThatWouldBreakTheFileAreRefused) {
    station.config.AddUnknownId = 1;
    // A comma separates the fields of a names line, so 12,34 would be read back as two fields.
    for (const char* number : {"12,34", "12:34"}) {
        EXPECT_EQ(AddUnrecognisedBadge(station, number), -1);
        EXPECT_EQ(ui.shown.back().kind, "box");
    }
    EXPECT_EQ(ReadBack().EmployeeCount(), 2);
}

TEST_F(AdmissionTest, FullTableRefusesTheBadgeAndOverwritesNothing) {
    std::vector<std::string> lines;
    for (int i = 0; i < kEmployeeCapacity; ++i) lines.push_back("N" + std::to_string(i) + ", A, " + std::to_string(i));
    WriteNames(lines);
    const std::string before = dir.Read("NAMES.TXT");
    station.config.AddUnknownId = 1;
    EXPECT_EQ(AddUnrecognisedBadge(station, "77777"), -1);
    EXPECT_EQ(ui.shown.back().text, "The employee list is full (5001 names).  The badge number 77777 was not added.");
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
    EXPECT_EQ(station.employees.EmployeeCount(), kEmployeeCapacity);
}

TEST_F(AdmissionTest, EmployeePasswordBeforeEachTest) {
    station.config.AskPasswordEachTest = -1;
    Row(0).Password = HashPassword("pw");
    station.employees.SelectedEmployee = 0;
    station.EnteredPassword = "admin entry";
    const std::string first = "Please enter your employee password.";
    const std::string again = "Sorry, that is not the correct password. Please try again.";
    // Three wrong entries end it: after x, y and z the queued pw is never asked for. A cancel ends
    // it at once, here at the second prompt. The first prompt has its own text and the repeats
    // share another.
    struct Case {
        std::deque<std::optional<std::string>> typed;
        bool opened;
        std::vector<std::string> prompts;
    } cases[] = {
        {{"pw"}, true, {first}},
        {{"x", "pw"}, true, {first, again}},
        {{"x", "y", "z", "pw"}, false, {first, again, again}},
        {{"x", std::nullopt}, false, {first, again}},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        ui.passwordAnswers = c.typed;
        testsOpened = 0;
        EXPECT_EQ(StartTest(station, openTest), c.opened);
        EXPECT_EQ(testsOpened, c.opened ? 1 : 0);
        EXPECT_EQ(ui.Texts(), c.prompts);
        EXPECT_EQ(station.EnteredPassword, "admin entry");
    }
    // No password, or not asked: no prompt.
    ui.shown.clear();
    station.employees.SelectedEmployee = 1;
    EXPECT_TRUE(StartTest(station, openTest));
    station.employees.SelectedEmployee = 0;
    station.config.AskPasswordEachTest = 0;
    EXPECT_TRUE(StartTest(station, openTest));
    EXPECT_TRUE(ui.shown.empty());
    // Without a selected employee no test opens, even with the password question switched off.
    station.employees.SelectedEmployee = -1;
    EXPECT_FALSE(StartTest(station, openTest));
}

TEST_F(AdmissionTest, VacationPassword) {
    EXPECT_TRUE(CheckVacationPassword(station));
    EXPECT_TRUE(ui.shown.empty());
    station.config.VacationPassword = HashPassword("holiday");
    station.EnteredPassword = "admin entry";
    // No OK or Cancel answer is queued, and the message after the wrong entry then counts as
    // confirmed, which leads to the second prompt.
    ui.passwordAnswers = {"no", "holiday"};
    EXPECT_TRUE(CheckVacationPassword(station));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Please enter employee password.",
                                                    "The password is incorrect.  Please try again.",
                                                    "Please enter employee password."}));
    ui.passwordAnswers = {"no"};
    // Cancelling that message ends the check, as does cancelling the password prompt itself in the
    // next step.
    ui.okCancelAnswers = {false};
    EXPECT_FALSE(CheckVacationPassword(station));
    ui.passwordAnswers = {std::nullopt};
    EXPECT_FALSE(CheckVacationPassword(station));
    EXPECT_EQ(station.EnteredPassword, "admin entry");
}

TEST_F(AdmissionTest, AnAdministratorLockThatLapsesDuringAnEmployeePromptStays) {
    // The countdown may end while an employee types his own password: the administrator is locked from then on,
    // whatever the employee answers.
    station.config.AdminPassword = HashPassword("boss");
    station.config.PasswordMinutes = 1;
    station.config.AskPasswordEachTest = -1;
    station.config.VacationPassword = HashPassword("holiday");
    Row(0).Password = HashPassword("pw");
    AdminGate gate(station);
    // The password change must stay last: it replaces the pw of row 0 that the first prompt needs.
    const std::pair<const char*, std::function<void()>> prompts[] = {
        {"test password",
         [&] {
             ui.passwordAnswers = {"pw"};
             EXPECT_TRUE(StartTest(station, openTest));
         }},
        {"sick and vacation time password",
         [&] {
             ui.passwordAnswers = {"holiday"};
             EXPECT_TRUE(CheckVacationPassword(station));
         }},
        {"new test password",
         [&] {
             ui.passwordAnswers = {"new", "new"};
             EXPECT_TRUE(ModifyEmployeePassword(station));
         }},
    };
    for (const auto& [what, prompt] : prompts) {
        station.employees.SelectedEmployee = 0;
        // Each round leaves the administrator locked, so the next one has to enter the password
        // again.
        station.EnteredPassword = "boss";
        ASSERT_TRUE(IsAdministratorUnlocked(station));
        gate.ResetCountdown();
        // With one minute allowed, a single tick ends the countdown while the prompt is open. An
        // employee prompt otherwise leaves the administrator's entry as it found it, but putting
        // back a copy taken before the tick would unlock the station again.
        ui.onModal = [&] { gate.PasswordExpirationTick(); };
        prompt();
        ui.onModal = nullptr;
        EXPECT_FALSE(IsAdministratorUnlocked(station)) << what;
    }
}

}  // namespace
}  // namespace tribolog
