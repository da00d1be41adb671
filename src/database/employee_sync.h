#pragma once
// The plant's employee file mirrored into the database: each employee's row brought in line with the file, and
// one change row for every field that changed (the audit trail of limits, straps, status, certificate, badge).
// Passwords and attendance stay in the file.

#include <string>
#include <vector>

#include "base/result.h"
#include "database/database_settings.h"
#include "station/employee_table.h"

namespace tribolog {

class PgConnection;
struct PgResult;

// Waits in the open transaction until no other program writes the plant's employees (a sync, a send of queued
// changes), so two of them never wait on each other's rows in turn. `plant` is UTF-8. False with `step` failed.
bool LockPlantEmployees(PgConnection& db, const std::string& plant, PgResult& step);

// Brings the plant's employees in line with `table`, in one transaction; `program` names who made the change
// ("tribolog-cli db sync-names"). An employee new to the database is one change row (field "created", the values he
// starts with as its new value), each field that differs for the others one row, and each field of one gone from the
// file one row. An employee whose rows the server refuses for what they hold is left out, with a line in
// `refused`, and the others are brought in line. Gives the number of change rows written, or a failure that says
// why.
Result<long> SyncEmployees(PgConnection& db, const DatabaseSettings& settings, const EmployeeTable& table,
                           const std::string& program, std::vector<std::string>& refused);

}  // namespace tribolog
