#pragma once
// One day of one employee as the monthly and exception reports show it: a code per strap, wrist, left heel,
// right heel ("g" good, "H" high, "L" low, "x" required and not measured, "-" not assigned or not measured).

#include <string_view>

#include "base/calendar.h"
#include "station/employee_record.h"

namespace tribolog {

struct DayStatus {
    char W = '-';
    char L = '-';
    char R = '-';
};

// Applies the three status fields of a test record ("Wok", "Wlo", "Whi", "Lok", ...); other values (a strap not
// used, a communications failure) leave that strap as it was.
void ApplyStatusFields(DayStatus& status, std::string_view wrist, std::string_view left, std::string_view right);
// A high reading of a strap the employee need not wear is not held against him: wrist H becomes "-" for a
// heel-only employee, heel H becomes "-" for a wrist-only employee.
void ApplyNotRequiredCorrection(DayStatus& status, const EmployeeRecord& employee);
// The employee's attendance letter for a date as the reports show it; "A" (available) where the string has none.
char ReportAttendanceLetter(const EmployeeRecord& employee, const Date& date);

}  // namespace tribolog
