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
    if (leaveTimer) leaveTimer(false);

    for (;;) {
        const std::optional<std::string> typed = station.ui.AskPassword("Enter the new Employee test password.");
        if (!typed) break;
        const std::optional<std::string> confirmed = station.ui.AskPassword("Confirm the new Employee test password.");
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
