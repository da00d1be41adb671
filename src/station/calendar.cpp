/*
 * Does the date and time arithmetic by way of a serial day number, counted from 1970-01-01 as 0,
 * and formats the results as text.
 */
#include "station/calendar.h"

#include <chrono>
#include <cstdio>

namespace tribolog {

namespace {
std::chrono::year_month_day ToYmd(const Date& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}
}  // namespace

bool Date::IsLeapYear(int year) {
    return std::chrono::year{year}.is_leap();
}

int Date::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days, which also keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool Date::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

long Date::Serial() const {
    // sys_days handles out-of-range days (day 0, day 40) by plain arithmetic from the first of the month.
    const auto first = std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{1}}};
    return static_cast<long>(first.time_since_epoch().count()) + (day - 1);
}

Date Date::FromSerial(long serial) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{serial}}};
    return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

Date Date::WithCarry(int year, int month, int day) {
    // Months first (13 -> January next year, 0 -> December before), then days relative to the 1st.
    int m0 = month - 1;
    // C++ division rounds toward zero, so months before January need their own formula: month 0
    // gives m0 = -1, hence the year before and m = 12; month 14 gives the next year and m = 2.
    int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = ((m0 % 12) + 12) % 12 + 1;
    Date first{y, m, 1};
    // Day 0 is the last day of the month before: 2024, 3, 0 becomes 02/29/2024.
    return FromSerial(first.Serial() + (day - 1));
}

int Date::DayOfYear() const {
    return static_cast<int>(Serial() - Date{year, 1, 1}.Serial()) + 1;
}

int Date::Weekday() const {
    const std::chrono::weekday wd{std::chrono::sys_days{ToYmd(*this)}};
    // c_encoding counts from Sunday as 0, so the result runs from 1 for Sunday to 7 for Saturday.
    return static_cast<int>(wd.c_encoding()) + 1;
}

TimeOfDay TimeOfDay::FromSeconds(int seconds) {
    // Wraps into one day, also from below: -1 becomes 86399, which is 23:59:59.
    seconds = ((seconds % 86400) + 86400) % 86400;
    return TimeOfDay{seconds / 3600, seconds / 60 % 60, seconds % 60};
}

std::string FormatMmDdYyyy(const Date& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.month, date.day, date.year);
    return buf;
}

int YearFromText(int value, size_t digits, int currentYear) {
    if (digits > 2) return value;
    const int year = 1900 + value;
    // Up to two digits mean the 1900s unless that lies more than 30 years back: in 2024, 94 stays
    // 1994, but 93 becomes 2093 and 5 becomes 2005.
    return currentYear - year > 30 ? year + 100 : year;
}

std::string FormatHhMmSs(const TimeOfDay& time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return buf;
}

}  // namespace tribolog
