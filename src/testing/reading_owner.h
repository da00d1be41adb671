#pragma once
// Whom a judged reading belongs to when the employee file changed while the test window was open. A reading that
// was taken is a record: it is logged, signalled and tagged for the person who stood at the tester, and only then
// does the station say what changed.

#include <optional>
#include <string>

#include "station/employee_identity.h"
#include "station/employee_record.h"

namespace tribolog {

struct ReadingOwner {
    enum class Change { None, Renamed, Gone };
    EmployeeRecord record;  // the record the reading is logged and tagged with
    int row = -1;           // where it is in the table now; -1 when gone
    Change change = Change::None;
};

// `who` as the table holds him now: found by his identity; else, when his name was changed, the one row with the
// ID of the record the window opened with (`opened`); else that record itself, as he was when he began the test.
ReadingOwner FindReadingOwner(const EmployeeTable& table, const EmployeeIdentity& who, const EmployeeRecord& opened);

// What the station says after the reading of an employee whose name was changed during his test.
std::string EmployeeRenamedMessage(const std::string& before, const std::string& after);

}  // namespace tribolog
