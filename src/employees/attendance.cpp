/*
 * Finds a day's letter in an attendance string; a day outside the string never blocks.
 */
#include "employees/attendance.h"

namespace tribolog {

char AttendanceLetter(std::string_view attendance, const Date& date) {
    const size_t position = static_cast<size_t>(date.DayOfYear());
    // 1 February is day 32, index 31.
    return position >= 1 && position <= attendance.size() ? attendance[position - 1] : '\0';
}

bool IsBlockedToday(const EmployeeRecord& record, const Date& today) {
    return AttendanceLetter(record.Attendance, today) == kExpiredStatus;
}

}  // namespace tribolog
