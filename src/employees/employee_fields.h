#pragma once
// The fields of an employee record the database keeps (limits, required straps, status, certificate, badge; never
// the password or the attendance), by their column names, and a record's values of them as UTF-8 text written the
// way the employee file writes them.

#include <array>
#include <string>

#include "station/employee_record.h"

namespace tribolog {

inline constexpr std::array<const char*, 14> kEmployeeFieldNames = {
    "employee_id",   "badge",  "wrist_min",    "wrist_max",   "foot_min",  "foot_max",        "wrist_required",
    "foot_required", "status", "status_start", "status_stop", "cert_type", "cert_expiration", "cert_warning"};

using EmployeeFieldValues = std::array<std::string, kEmployeeFieldNames.size()>;

EmployeeFieldValues EmployeeFieldValuesOf(const EmployeeRecord& record);

// The index of the field called `name` in kEmployeeFieldNames, or -1.
int EmployeeFieldIndex(const std::string& name);

}  // namespace tribolog
