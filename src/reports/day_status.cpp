/*
 * Turns the strap fields of test records into one-letter codes, where a later record overwrites an
 * earlier one. The correction for straps that are not required belongs after the last record of
 * the day, because a high reading applied after it would stay "H".
 */
#include "reports/day_status.h"

#include "employees/attendance.h"

namespace tribolog {

namespace {
// "Wok" g, "Wlo" L, "Whi" H for the strap letter `strap`; 0 for anything else.
char CodeFor(std::string_view field, char strap) {
    // The first letter must be the strap's own: "Lok" gives 'g' for strap 'L' but 0 for 'W'.
    if (field.size() != 3 || field[0] != strap) return 0;
    std::string_view tail = field.substr(1);
    if (tail == "ok") return 'g';
    if (tail == "lo") return 'L';
    if (tail == "hi") return 'H';
    return 0;
}
}  // namespace

void ApplyStatusFields(DayStatus& status, std::string_view wrist, std::string_view left, std::string_view right) {
    if (char c = CodeFor(wrist, 'W')) status.W = c;
    if (char c = CodeFor(left, 'L')) status.L = c;
    if (char c = CodeFor(right, 'R')) status.R = c;
}

void ApplyNotRequiredCorrection(DayStatus& status, const EmployeeRecord& employee) {
    const bool wrist = employee.WristRequired != 0;
    const bool foot = employee.FootRequired != 0;
    // Only "H" is replaced; a low reading stays. With both or neither kind required, nothing
    // changes.
    if (!wrist && foot && status.W == 'H') status.W = '-';
    if (wrist && !foot) {
        if (status.L == 'H') status.L = '-';
        if (status.R == 'H') status.R = '-';
    }
}

char ReportAttendanceLetter(const EmployeeRecord& employee, const Date& date) {
    const char letter = AttendanceLetter(employee.Attendance, date);
    return letter == '\0' ? 'A' : letter;
}

}  // namespace tribolog
