#pragma once
// The administrator gate in front of every supervisor menu item: CheckPassWord, and the minute countdown after
// which an entered administrator password is forgotten again. The window owns the one-minute timer and calls
// PasswordExpirationTick on each tick; the gate says through `onTimerChange` when that timer is to run.

#include <functional>

namespace tribolog {

struct StationContext;

inline constexpr int kPasswordExpirationIntervalMs = 60000;

// True while the administrator is unlocked: the text last entered verifies against AdminPassword, which is always
// so when no administrator password is set.
bool IsAdministratorUnlocked(const StationContext& station);

class AdminGate {
public:
    explicit AdminGate(StationContext& station) : station_(station) {}

    // True when the administrator may proceed. Prompts "Please enter the Administrator password." until the entry
    // verifies; a wrong entry offers OK (try again) or Cancel, a cancelled prompt refuses without a message.
    // Granted access restarts the countdown when PasswordMinutes is above 0.
    bool CheckPassWord();

    // Start-up: the counter starts at PasswordMinutes and the timer stays stopped.
    void ResetCountdown();
    // One minute has passed: at 0 or less the entered password is forgotten and the timer stops.
    void PasswordExpirationTick();

    int MinutesLeft() const { return minutesLeft_; }
    bool TimerRunning() const { return timerRunning_; }

    // Called with true when the timer is to (re)start from a full minute, with false when it is to stop.
    std::function<void(bool run)> onTimerChange;

private:
    void SetTimer(bool run);

    StationContext& station_;
    int minutesLeft_ = 0;
    bool timerRunning_ = false;
};

}  // namespace tribolog
