#include "employees/employee_password.h"

#include <string>

#include "employees/employee_update.h"
#include "station/passwords.h"
#include "station/station_context.h"

namespace tribolog {

bool ModifyEmployeePassword(StationContext& station, const std::function<void(bool run)>& leaveTimer) {
    EmployeeTable& table = station.employees;
    // The prompts let events run (a reload may move him): he is known by his identity, not his row.
    const EmployeeIdentity who = EmployeeIdentity::Of(table, table.SelectedEmployee);
    if (who.IsNone()) return false;
    const std::string entered = station.EnteredPassword;
    if (leaveTimer) leaveTimer(false);

    // Each prompt hands back the administrator entry as it was, so his unlock state never changes here.
    auto ask = [&](const char* prompt) {
        std::optional<std::string> answer = station.ui.AskPassword(prompt);
        station.EnteredPassword = entered;
        return answer;
    };
    for (;;) {
        const std::optional<std::string> typed = ask("Enter the new Employee test password.");
        if (!typed) break;
        const std::optional<std::string> confirmed = ask("Confirm the new Employee test password.");
        if (confirmed != typed) continue;  // a mistyped or cancelled confirmation asks again
        const std::string stored = HashPassword(*typed);
        UpdateEmployee(station.config, table, station.ui, station.clock, who,
                       [&](EmployeeRecord& record) { record.Password = stored; });
        break;
    }

    if (leaveTimer) leaveTimer(true);
    return true;
}

}  // namespace tribolog
