#pragma once
// The attendance string of an employee: one status letter per day of the current year, character d (from 1) for
// day d of the year; the string carries no year of its own.

#include <string_view>

#include "base/calendar.h"
#include "station/employee_record.h"

namespace tribolog {

// The status that bars an employee from testing on that day.
inline constexpr char kExpiredStatus = 'X';
inline constexpr const char* kBlockedTodayMessage =
    "Sorry, your ID has expired, please see system administrator (leave status = X).";

// The letter for `date` (the character at its day of the year); '\0' when the string is too short.
char AttendanceLetter(std::string_view attendance, const Date& date);
// True when today's letter of the employee's attendance is "X".
bool IsBlockedToday(const EmployeeRecord& record, const Date& today);

}  // namespace tribolog
