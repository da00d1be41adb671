#pragma once
// Dates and times as the report files write them: the "as of" stamp, month names, the report year of a month,
// and the date patterns that follow the locale's date separator.

#include <string>

#include "base/calendar.h"

namespace tribolog {

class Clock;
class DateFormats;

// Today's short date, one blank, the time as hh:mm:ss on a 24-hour clock ("3/15/2004 14:05:09").
std::string TitleStamp(const DateTime& now, const DateFormats& formats);
// "January" .. "December"; empty outside 1..12.
std::string MonthName(int month);
// The year a monthly report covers: this year, or last year when the month lies ahead (and the user is told so
// with kPreviousYearNotice).
int ReportYearForMonth(int month, const Date& today);
inline constexpr const char* kPreviousYearNotice =
    "The month specified is greater than this month, so will use the previous year data.";
// The separator the locale's short date puts between its numbers ("/" in the US, "." in Germany).
std::string LocaleDateSeparator(const DateFormats& formats);
// "m/d/yyyy" and "m/d/yy" with the locale's separator.
std::string FormatMDYyyy(const Date& date, const std::string& separator);
std::string FormatMDYy(const Date& date, const std::string& separator);
// "7:5" for 07:05: hour and minute without leading zeros.
std::string FormatHourMinuteBare(const TimeOfDay& time);
// "07:05".
std::string FormatHhMm(int hour, int minute);

}  // namespace tribolog
