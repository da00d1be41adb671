#pragma once
// The yearly leave summary of one employee: a month-by-day grid of his attendance letters, shown from the
// editors' "Yearly summary" button and printed inside the attendance report.

#include <string>

#include "station/employee_record.h"

namespace tribolog {

// The "Day of Month" header, the day numbers, the rule and one row per month of `year`, lines ended by CR LF.
// Letters are taken from `attendance` one after another from position 1 ('A' past its end).
std::string FormatAttendanceGrid(const std::string& attendance, int year);
// The whole summary: the title line for the employee, an empty line, then the grid of `attendance`.
std::string FormatYearlySummary(const EmployeeRecord& record, const std::string& attendance, int year);

}  // namespace tribolog
