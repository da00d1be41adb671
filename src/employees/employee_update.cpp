/*
 * Changes or adds one employee by loading the file, altering the table, writing the whole table
 * and loading it again. The row numbers returned belong to the table after the last load; earlier
 * ones may be stale, because a load replaces every row.
 */
#include "employees/employee_update.h"

#include <string>

#include "employees/employee_file.h"
#include "station/station_config.h"

namespace tribolog {

int UpdateEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   const EmployeeIdentity& who, const std::function<void(EmployeeRecord&)>& change) {
    // Selection and identity have to be taken before the load, which replaces the rows they refer
    // to.
    const int selectedBefore = table.SelectedEmployee;
    const bool selectsHim = selectedBefore >= 0 && selectedBefore == who.Find(table);
    const EmployeeIdentity selected = EmployeeIdentity::Of(table, selectedBefore);
    LoadEmployeeFile(config, table, ui, clock);
    int after = -1;
    if (const int row = who.Find(table); row >= 0) {
        EmployeeRecord& record = table.rows[static_cast<size_t>(row)];
        change(record);
        record.UpdateFlag = true;
        record.FullName = record.LastName + ", " + record.FirstName;
        // Built after `change` has run: a new name would no longer match `who`, so the second
        // search needs the name as the file stores it.
        const EmployeeIdentity changed{StoredFullName(record), row};
        SaveEmployeeFile(config, table, ui);
        LoadEmployeeFile(config, table, ui, clock);
        after = changed.Find(table);
    }  // else he is gone from the file: nothing to change

    // The loads reset the selection to 0: put it back on whom it was on.
    const int restore = selectedBefore < 0 ? selectedBefore : selectsHim ? after : selected.Find(table);
    // When the selected employee is gone, the selection the load made stays; a table that had none
    // selected gets its negative value back.
    if (restore >= 0 || selectedBefore < 0) table.SelectedEmployee = restore;
    return after;
}

// Leaves names, Id, badge, password and UpdateFlag alone; the caller fills those in.
void ApplyNewRecordDefaults(EmployeeRecord& record, const StationConfig& config, const Date& today) {
    record.WristMin = config.WristRMinDefault;
    record.WristMax = config.WristRMaxDefault;
    record.FootMin = config.FootRMinDefault;
    record.FootMax = config.FootRMaxDefault;
    record.WristRequired = config.WristRequiredDefault;
    record.FootRequired = config.FootRequiredDefault;
    record.LeaveStatus = "A";
    record.StatusStart = record.StatusStop = record.CertExpiration = today;
    record.Attendance = std::string(kAttendanceLength, 'A');
    record.CertType = "1";
}

int AppendEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   EmployeeRecord record) {
    LoadEmployeeFile(config, table, ui, clock);
    // Checked after the reload, since rows another station added count as well.
    if (table.EmployeeCount() >= kEmployeeCapacity) return kAppendTableFull;
    record.UpdateFlag = true;
    record.FullName = record.LastName + ", " + record.FirstName;
    table.rows.push_back(record);
    const int row = table.EmployeeCount() - 1;
    SaveEmployeeFile(config, table, ui);
    LoadEmployeeFile(config, table, ui, clock);
    // After a failed save the reloaded table lacks the new row, so the index is checked before it
    // is used. With 120 rows before, the new one must be row 120 and carry the stored name.
    return row < table.EmployeeCount() && table.rows[static_cast<size_t>(row)].FullName == StoredFullName(record) ? row
                                                                                                                  : -1;
}

}  // namespace tribolog
