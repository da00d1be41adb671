#include "station/password_changes.h"

#include <string>

#include "station/admin_gate.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// Asks and keeps the entry where the gate looks for it.
const std::string& Ask(StationContext& station, const char* prompt) {
    station.EnteredPassword = station.ui.AskPassword(prompt);
    return station.EnteredPassword;
}

bool Cancelled(const std::string& entry) {
    return entry == kCancelMarker;
}

}  // namespace

void ChangeAdministratorPassword(StationContext& station) {
    if (!IsAdministratorUnlocked(station)) {
        const std::string& old = Ask(station, "Enter the old administrator password.");
        if (Cancelled(old) || !VerifyPassword(old, station.config.AdminPassword)) {
            station.ui.ShowMessageBox("Old password is incorrect");
            return;
        }
    }
    for (;;) {
        std::string newPassword = Ask(station, "Enter the new administrator password.");
        if (Cancelled(newPassword)) return;
        const std::string& confirmation = Ask(station, "Confirm the new administrator password.");
        if (confirmation == newPassword) {
            station.config.AdminPassword = HashPassword(newPassword);
            WriteSettings(station.config, station.ui);
            return;
        }
        if (Cancelled(confirmation)) return;
    }
}

void ChangeEmployeePassword(StationContext& station) {
    if (!IsAdministratorUnlocked(station)) {
        const std::string& entry = Ask(station, "Enter the present main administrator password.");
        if (Cancelled(entry) || !VerifyPassword(entry, station.config.AdminPassword)) {
            station.ui.ShowMessageBox("Administrator password is incorrect");
            return;
        }
    }
    const std::string administratorEntry = station.EnteredPassword;
    for (;;) {
        std::string newPassword = Ask(station, "Enter the new Employee password.");
        if (Cancelled(newPassword)) break;
        const std::string& confirmation = Ask(station, "Confirm the new Employee password.");
        if (confirmation == newPassword) {
            station.config.VacationPassword = HashPassword(newPassword);
            WriteSettings(station.config, station.ui);
            break;
        }
        if (Cancelled(confirmation)) break;
    }
    station.EnteredPassword = administratorEntry;
}

void UseAdministratorPassword(StationContext& station) {
    station.EnteredPassword.clear();
    if (station.config.AdminPassword.empty()) {
        station.ui.ShowMessageBox(
            " There is no password entered.  Please use the Change Password item to create a password.");
    }
}

}  // namespace tribolog
