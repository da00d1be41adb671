#pragma once
// The rules the exception reports judge one employee's day by: the codes a day starts from, which rows the text
// report covers, and the exception tests. The web server's Today view applies the same functions, so the view
// and the report never disagree about who is in order.

#include <string>
#include <string_view>

#include "base/calendar.h"
#include "reports/day_status.h"
#include "station/employee_record.h"

namespace tribolog {

// "x" for every required strap (not yet measured), "-" for the others.
DayStatus InitialExceptionStatus(const EmployeeRecord& employee);
// The text report's work group rule: the requested group exactly; with all groups requested (empty), every group
// but the ignored one.
bool InTextExceptionReport(std::string_view id, std::string_view requestedGroup, std::string_view ignoredGroup);
// Not in order: a required strap that is not good, or neither a good wrist strap nor two good heel straps.
bool IsTextException(const DayStatus& status, const EmployeeRecord& employee);
// The CSV file also lists any low, high or unmeasured strap, required or not.
bool IsCsvException(const DayStatus& status, const EmployeeRecord& employee);
// The three codes a listed row shows: the day's attendance letter three times when it is not "A", else W, L, R.
std::string ShownExceptionCodes(const DayStatus& status, const EmployeeRecord& employee, const Date& day);

}  // namespace tribolog
