#pragma once
// Who an employee is across reloads of the employee file. A row number is only good until the next load: another
// station's save, a sort or a merge reloads the table (resetting SelectedEmployee to 0) whenever events run, so
// anything that must still mean the same person after a prompt, a wait or a timer keeps his identity instead.

#include <string>

#include "station/employee_table.h"

namespace tribolog {

struct EmployeeIdentity {
    std::string FullName;  // "LastName, FirstName" as the table holds it
    int row = -1;          // where he was; preferred when it still holds him (two rows may share a name)

    // The employee at `row` of `table`, or no one when the row does not exist.
    static EmployeeIdentity Of(const EmployeeTable& table, int row);
    bool IsNone() const { return row < 0 && FullName.empty(); }
    // His row now: the remembered row when it still holds him, else the first row with his full name, else -1.
    int Find(const EmployeeTable& table) const;
};

// The full name a record gets back from the file: the reader trims the blanks around every field (a name written
// with a leading blank, a badge number in sign-space form used as last name, comes back without it), and an empty
// first name is read as the reader's default.
std::string StoredFullName(const EmployeeRecord& record);

// What the station says when the employee it was working for has left the employee file meanwhile.
std::string EmployeeGoneMessage(const EmployeeIdentity& who);

}  // namespace tribolog
