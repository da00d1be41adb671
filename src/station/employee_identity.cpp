/*
 * Notes an employee's name and row, and finds him again in a reloaded table by exact comparison of
 * the full name.
 */
#include "station/employee_identity.h"

#include "base/text_util.h"

namespace tribolog {

EmployeeIdentity EmployeeIdentity::Of(const EmployeeTable& table, int row) {
    if (row < 0 || row >= table.EmployeeCount()) return {};
    return {table.rows[static_cast<size_t>(row)].FullName, row};
}

int EmployeeIdentity::Find(const EmployeeTable& table) const {
    if (IsNone()) return -1;
    // The row is checked against the count first, since the table may have become shorter.
    if (row >= 0 && row < table.EmployeeCount() && table.rows[static_cast<size_t>(row)].FullName == FullName) {
        return row;
    }
    for (int i = 0; i < table.EmployeeCount(); ++i) {
        if (table.rows[static_cast<size_t>(i)].FullName == FullName) return i;
    }
    return -1;
}

std::string StoredFullName(const EmployeeRecord& record) {
    const std::string first = Trim(record.FirstName);
    // A first name of blanks gives the default, so "Smith " and " " become "Smith, zzz".
    return Trim(record.LastName) + ", " + (first.empty() ? EmployeeRecord().FirstName : first);
}

std::string EmployeeGoneMessage(const EmployeeIdentity& who) {
    return "The name " + who.FullName + " is no longer in the employee file.";
}

}  // namespace tribolog
