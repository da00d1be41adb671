#pragma once
// The one way a single employee is changed in the file: reload, change the row, mark it changed, save, reload,
// keeping the employee selected. Reloading first keeps what another station wrote since the last load.

#include <functional>

#include "station/employee_identity.h"
#include "station/employee_table.h"

namespace tribolog {

class UserInterface;
class Clock;
struct StationConfig;

// Changes employee `who` (found again after the reload, wherever it put him) and sets his UpdateFlag; a change of
// his name rebuilds FullName. Returns his row after the final reload, or -1 when he is no longer in the file
// (nothing changed). A failed save has told the user; the reload then drops the change. The selection is put back
// on the employee it was on.
int UpdateEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   const EmployeeIdentity& who, const std::function<void(EmployeeRecord&)>& change);

// What a record added at the station (an unknown badge, or a name changed at the test window) starts with: the
// station's default limits and required straps, leave status "A" from today, a full year of "A", certificate type
// "1" expiring today.
void ApplyNewRecordDefaults(EmployeeRecord& record, const StationConfig& config, const Date& today);

inline constexpr int kAppendTableFull = -2;

// Appends `record` (UpdateFlag set) after a reload, saves and reloads. Returns its row; -1 when the save failed
// (the save has told the user), kAppendTableFull when the table holds 5001 rows (nothing written; the caller
// tells the user).
int AppendEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   EmployeeRecord record);

}  // namespace tribolog
