/*
 * Judges one employee's day from strap codes and requirement flags: it sets the starting codes,
 * filters rows by work group, tests for exceptions and picks the codes shown.
 */
#include "reports/exception_rules.h"

#include "reports/work_group_filter.h"

namespace tribolog {

namespace {
bool IsLowOrHighOrMissing(char c) {
    return c == 'L' || c == 'H' || c == 'x';
}
}  // namespace

DayStatus InitialExceptionStatus(const EmployeeRecord& employee) {
    DayStatus s;
    s.W = employee.WristRequired != 0 ? 'x' : '-';
    s.L = s.R = employee.FootRequired != 0 ? 'x' : '-';
    return s;
}

bool InTextExceptionReport(std::string_view id, std::string_view requestedGroup, std::string_view ignoredGroup) {
    const std::string_view group = WorkGroupOf(id);
    // The first test lets an explicitly requested group through even when it is the ignored one.
    return group == requestedGroup || (requestedGroup.empty() && group != ignoredGroup);
}

bool IsTextException(const DayStatus& s, const EmployeeRecord& e) {
    // Without a good wrist strap both heels must be good, even if nothing is required.
    return (e.WristRequired != 0 && s.W != 'g') || (e.FootRequired != 0 && s.L != 'g') ||
           (e.FootRequired != 0 && s.R != 'g') || (s.W != 'g' && s.L != 'g') || (s.W != 'g' && s.R != 'g');
}

bool IsCsvException(const DayStatus& s, const EmployeeRecord& e) {
    // A good wrist with an unrequired left heel of 'L' is listed here only.
    return IsTextException(s, e) || IsLowOrHighOrMissing(s.W) || IsLowOrHighOrMissing(s.L) || IsLowOrHighOrMissing(s.R);
}

std::string ShownExceptionCodes(const DayStatus& s, const EmployeeRecord& employee, const Date& day) {
    const char letter = ReportAttendanceLetter(employee, day);
    return letter != 'A' ? std::string(3, letter) : std::string{s.W, s.L, s.R};
}

}  // namespace tribolog
