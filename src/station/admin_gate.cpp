/*
 * Checks the entered password, which is kept in the station context so that later calls pass
 * without a prompt, and counts down the minutes until it is cleared.
 */
#include "station/admin_gate.h"

#include "station/passwords.h"
#include "station/station_context.h"

namespace tribolog {

bool IsAdministratorUnlocked(const StationContext& station) {
    return VerifyPassword(station.EnteredPassword, station.config.AdminPassword);
}

bool AdminGate::CheckPassWord() {
    if (!IsAdministratorUnlocked(station_)) {
        for (;;) {
            const std::optional<std::string> typed =
                station_.ui.AskPassword("Please enter the Administrator password.");
            // A cancelled prompt also overwrites the earlier entry with an empty text.
            station_.EnteredPassword = typed.value_or("");
            if (!typed) return false;
            if (IsAdministratorUnlocked(station_)) break;
            if (!station_.ui.AskOkCancel("The password is incorrect.  Please try again.")) return false;
        }
    }
    // With 0 minutes no countdown is started here, so the entry is not timed out.
    if (station_.config.PasswordMinutes > 0) {
        minutesLeft_ = station_.config.PasswordMinutes;
        SetTimer(true);
    }
    return true;
}

void AdminGate::ResetCountdown() {
    minutesLeft_ = station_.config.PasswordMinutes;
    if (timerRunning_) SetTimer(false);
}

void AdminGate::PasswordExpirationTick() {
    // With PasswordMinutes at 2, the first tick leaves 1 and the second reaches 0 and clears the
    // entry.
    --minutesLeft_;
    if (minutesLeft_ <= 0) {
        station_.EnteredPassword.clear();
        SetTimer(false);
    }
}

void AdminGate::SetTimer(bool run) {
    timerRunning_ = run;
    if (onTimerChange) onTimerChange(run);
}

}  // namespace tribolog
