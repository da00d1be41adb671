// The administrator gate: no password set, the wrong-entry loop, a cancelled prompt, and the minute countdown.
#include "station/admin_gate.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/date_formats.h"
#include "station/passwords.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/test_station.h"

namespace tribolog {
namespace {

// Each test stores an administrator password or none, queues the answers the user will give, calls
// CheckPassWord, and compares the dialogs that ui.shown recorded. Whether the administrator is
// unlocked depends on station.EnteredPassword, which a right entry fills and the expiry empties.
// The countdown tests listen to gate.onTimerChange and call PasswordExpirationTick themselves, so
// no real minute has to pass.
struct GateFixture : ::testing::Test, test::TestStation {
    AdminGate gate{station};

    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const auto& m : ui.shown) k.push_back(m.kind);
        return k;
    }
};

TEST_F(GateFixture, NoAdministratorPasswordOpensWithoutPrompt) {
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GateFixture, WrongEntryOffersRetryOrCancel) {
    station.config.AdminPassword = HashPassword("secret");
    ui.passwordAnswers = {"wrong", "secret"};
    // True is OK, try again: "wrong" fails, the box is confirmed, "secret" passes, which makes the
    // three dialogs below.
    ui.okCancelAnswers = {true};
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"password", "okcancel", "password"}));
    EXPECT_EQ(ui.shown[0].text, "Please enter the Administrator password.");
    EXPECT_EQ(ui.shown[1].text, "The password is incorrect.  Please try again.");
    // Unlocked now: the next item passes without a prompt.
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_EQ(ui.shown.size(), 3u);

    // Emptying the entered password locks the administrator again, so the second half starts like
    // the first but answers the box with Cancel.
    station.EnteredPassword.clear();
    ui.shown.clear();
    ui.passwordAnswers = {"wrong"};
    ui.okCancelAnswers = {false};
    EXPECT_FALSE(gate.CheckPassWord());
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"password", "okcancel"}));
    EXPECT_FALSE(IsAdministratorUnlocked(station));
}

TEST_F(GateFixture, CancelledPromptRefusesSilently) {
    station.config.AdminPassword = HashPassword("secret");
    // An empty optional is a cancelled prompt. Unlike a wrong entry, it brings up no retry box.
    ui.passwordAnswers = {std::nullopt};
    EXPECT_FALSE(gate.CheckPassWord());
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"password"}));
}

TEST_F(GateFixture, LegacyClearTextPasswordIsAccepted) {
    station.config.AdminPassword = "Plain1";
    // The comparison is case-sensitive, so "plain1" costs one retry before "Plain1" passes:
    // prompt, box, prompt.
    ui.passwordAnswers = {"plain1", "Plain1"};
    ui.okCancelAnswers = {true};
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_EQ(ui.shown.size(), 3u);
}

// A one-minute timer on a minute scale: (re)started at some minute, it ticks every whole minute after that.
struct MinuteTimer {
    bool running = false;
    int startedAt = 0;
    void Attach(AdminGate& gate, const int& now) {
        // The minute is held by reference, so the callback reads the time at which the gate starts
        // the timer, not the time of Attach.
        gate.onTimerChange = [this, &now](bool run) {
            running = run;
            startedAt = now;
        };
    }
    bool TicksAt(int minute) const { return running && minute > startedAt; }
};

TEST_F(GateFixture, SupervisorActionsKeepTheAdministratorUnlockedForPasswordMinutes) {
    station.config.AdminPassword = HashPassword("secret");
    station.config.PasswordMinutes = 2;
    int now = 0;
    MinuteTimer timer;
    timer.Attach(gate, now);
    // While the administrator is locked there is nothing to expire, so a reset must not start the
    // timer.
    gate.ResetCountdown();
    EXPECT_FALSE(timer.running);

    // One call gives at most one tick, so the test has to go forward minute by minute.
    auto advanceTo = [&](int minute) {
        now = minute;
        if (timer.TicksAt(minute)) gate.PasswordExpirationTick();
    };

    ui.passwordAnswers = {"secret"};
    ASSERT_TRUE(gate.CheckPassWord());  // minute 0
    EXPECT_TRUE(timer.running);
    advanceTo(1);
    // With 2 minutes allowed, the tick at minute 1 leaves 1, and this check sets it back to 2.
    // Minute 2 then leaves 1 and minute 3 leaves 0, which locks; without the restart it would lock
    // at minute 2.
    ASSERT_TRUE(gate.CheckPassWord());  // minute 1, no prompt, countdown restarts
    EXPECT_EQ(ui.shown.size(), 1u);
    advanceTo(2);
    EXPECT_TRUE(IsAdministratorUnlocked(station));
    EXPECT_EQ(gate.MinutesLeft(), 1);
    advanceTo(3);
    EXPECT_FALSE(IsAdministratorUnlocked(station));
    EXPECT_TRUE(station.EnteredPassword.empty());
    EXPECT_FALSE(timer.running);
}

TEST_F(GateFixture, ZeroPasswordMinutesNeverExpires) {
    station.config.AdminPassword = HashPassword("secret");
    ui.passwordAnswers = {"secret"};
    bool started = false;
    // The flag stays true once set, so even a timer that was started and stopped again would be
    // noticed.
    gate.onTimerChange = [&](bool run) { started = started || run; };
    ASSERT_TRUE(gate.CheckPassWord());
    EXPECT_FALSE(started);
    EXPECT_TRUE(IsAdministratorUnlocked(station));
}

TEST_F(GateFixture, ExpiryWithoutAdministratorPasswordStaysOpen) {
    station.config.PasswordMinutes = 1;
    ASSERT_TRUE(gate.CheckPassWord());
    // Called by hand, the expiry has nothing to lock, because without a stored password the gate
    // is open whatever was entered.
    gate.PasswordExpirationTick();
    EXPECT_FALSE(gate.TimerRunning());
    EXPECT_TRUE(gate.CheckPassWord());
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace tribolog
