/*
 * Runs the prompts that replace the two stored passwords, and locks the administrator again. Each
 * change first needs an unlocked administrator or an entry that VerifyPassword accepts against
 * AdminPassword; it then asks for the new password twice, puts its hash in the config and writes
 * the settings file. The prompts share station.EnteredPassword, and each one overwrites it, so the
 * employee change has to put the administrator's entry back at its end.
 */
#include "station/password_changes.h"

#include <optional>
#include <string>

#include "station/admin_gate.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// Asks and keeps the entry where the gate looks for it; a cancelled prompt leaves no entry there.
std::optional<std::string> Ask(StationContext& station, const char* prompt) {
    std::optional<std::string> entry = station.ui.AskPassword(prompt);
    // A cancel and an empty entry both leave empty text here; only the returned optional tells
    // them apart.
    station.EnteredPassword = entry.value_or("");
    return entry;
}

}  // namespace

void ChangeAdministratorPassword(StationContext& station) {
    if (!IsAdministratorUnlocked(station)) {
        const std::optional<std::string> old = Ask(station, "Enter the old administrator password.");
        if (!old || !VerifyPassword(*old, station.config.AdminPassword)) {
            station.ui.ShowMessageBox("Old password is incorrect");
            return;
        }
    }
    for (;;) {
        const std::optional<std::string> newPassword = Ask(station, "Enter the new administrator password.");
        if (!newPassword) return;
        const std::optional<std::string> confirmation = Ask(station, "Confirm the new administrator password.");
        // newPassword is set at this point, so a cancelled confirmation never equals it, not even
        // when the new password is empty. Two different entries go round the loop again.
        if (confirmation == newPassword) {
            station.config.AdminPassword = HashPassword(*newPassword);
            WriteSettings(station.config, station.ui);
            return;
        }
        if (!confirmation) return;
    }
}

void ChangeEmployeePassword(StationContext& station) {
    if (!IsAdministratorUnlocked(station)) {
        const std::optional<std::string> entry = Ask(station, "Enter the present main administrator password.");
        if (!entry || !VerifyPassword(*entry, station.config.AdminPassword)) {
            station.ui.ShowMessageBox("Administrator password is incorrect");
            return;
        }
    }
    // Taken after the check above, so it includes an entry just accepted there. The loop leaves by
    // break, not return, so that the last line still restores it.
    const std::string administratorEntry = station.EnteredPassword;
    for (;;) {
        const std::optional<std::string> newPassword = Ask(station, "Enter the new Employee password.");
        if (!newPassword) break;
        const std::optional<std::string> confirmation = Ask(station, "Confirm the new Employee password.");
        if (confirmation == newPassword) {
            station.config.VacationPassword = HashPassword(*newPassword);
            WriteSettings(station.config, station.ui);
            break;
        }
        if (!confirmation) break;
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
