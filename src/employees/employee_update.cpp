#include "employees/employee_update.h"

#include <string>

#include "employees/employee_file.h"
#include "station/text_util.h"

namespace tribolog {

namespace {

// The row of the employee called `fullName` after a reload: his old row when it still holds him, else the first
// row with that name.
int FindAgain(const EmployeeTable& table, int oldIndex, const std::string& fullName) {
    if (oldIndex >= 0 && oldIndex < table.EmployeeCount() &&
        table.rows[static_cast<size_t>(oldIndex)].FullName == fullName) {
        return oldIndex;
    }
    for (int i = 0; i < table.EmployeeCount(); ++i) {
        if (table.rows[static_cast<size_t>(i)].FullName == fullName) return i;
    }
    return -1;
}

// The full name a row gets back from the file: the reader trims the blanks around every field, so a name written
// with a leading blank (a badge number in sign-space form used as last name) comes back without it, and an empty
// first name is written as the reader's default.
std::string FullNameAsStored(const EmployeeRecord& record) {
    const std::string first = Trim(record.FirstName);
    return Trim(record.LastName) + ", " + (first.empty() ? EmployeeRecord().FirstName : first);
}

// Puts back the selection a load reset to 0: the changed employee where he now is, anyone else where he was.
void RestoreSelection(EmployeeTable& table, int selected, int oldIndex, int newIndex) {
    const int restore = selected == oldIndex ? newIndex : selected;
    if (restore < table.EmployeeCount() && (restore >= 0 || selected < 0)) table.SelectedEmployee = restore;
}

} // namespace

int UpdateEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   int index, const std::function<void(EmployeeRecord&)>& change) {
    if (index < 0 || index >= table.EmployeeCount()) return -1;
    const int selected = table.SelectedEmployee;
    const std::string fullName = table.rows[static_cast<size_t>(index)].FullName;
    LoadEmployeeFile(config, table, ui, clock);
    int row = FindAgain(table, index, fullName);
    if (row < 0) return -1; // gone from the file: nothing to change

    EmployeeRecord& record = table.rows[static_cast<size_t>(row)];
    change(record);
    record.UpdateFlag = true;
    record.FullName = record.LastName + ", " + record.FirstName;
    const std::string newName = FullNameAsStored(record);
    SaveEmployeeFile(config, table, ui);
    LoadEmployeeFile(config, table, ui, clock);
    const int after = FindAgain(table, row, newName);
    RestoreSelection(table, selected, index, after);
    return after;
}

int AppendEmployee(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock,
                   EmployeeRecord record) {
    LoadEmployeeFile(config, table, ui, clock);
    if (table.EmployeeCount() >= kEmployeeCapacity) return kAppendTableFull;
    record.UpdateFlag = true;
    record.FullName = record.LastName + ", " + record.FirstName;
    table.rows.push_back(record);
    const int row = table.EmployeeCount() - 1;
    SaveEmployeeFile(config, table, ui);
    LoadEmployeeFile(config, table, ui, clock);
    return row < table.EmployeeCount() && table.rows[static_cast<size_t>(row)].FullName == FullNameAsStored(record)
               ? row
               : -1;
}

} // namespace tribolog
