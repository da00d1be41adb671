#pragma once
// Calendar dates and times of day as the station uses them: proleptic Gregorian, local time, no time zones.

#include <optional>
#include <string>
#include <string_view>

namespace tribolog {

struct Date {
    int year = 1900;
    int month = 1;
    int day = 1;

    // Days since 1970-01-01; day arithmetic goes through this.
    long Serial() const;
    static Date FromSerial(long serial);
    // Builds a date with calendar carry: month 13 is January of the next year, day 0 the last day of the month
    // before. Any int month/day is accepted.
    static Date WithCarry(int year, int month, int day);
    Date AddDays(long days) const { return FromSerial(Serial() + days); }
    int DayOfYear() const;  // 1 January = 1
    int Weekday() const;    // 1 Sunday .. 7 Saturday
    bool IsValid() const;   // month 1..12, day within the month
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    auto operator<=>(const Date&) const = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int Seconds() const { return hour * 3600 + minute * 60 + second; }
    static TimeOfDay FromSeconds(int seconds);
    auto operator<=>(const TimeOfDay&) const = default;
};

struct DateTime {
    Date date;
    TimeOfDay time;
    auto operator<=>(const DateTime&) const = default;
};

// A moment as a clock of some time zone showed it, with that zone's offset from UTC then: how a database server
// stamps a time in its own zone, so it is shown as the server showed it, whatever zone this computer is in.
struct ZonedDateTime {
    DateTime local;
    int utcOffsetSeconds = 0;  // east of UTC
    auto operator<=>(const ZonedDateTime&) const = default;
};

// "MM/DD/YYYY", the month/day/year form the files use; the log writes it with "-", reports with the locale's
// separator.
std::string FormatMmDdYyyy(const Date& date, std::string_view separator = "/");
// "YYYY-MM-DD", as SQL and JSON read a date.
std::string FormatIsoDate(const Date& date);
// "HH:MM:SS".
std::string FormatHhMmSs(const TimeOfDay& time);
// "2004-03-15 07:58:12": the date and the time with a blank between, as SQL reads a timestamp and Mail.log and
// ScheduleRetry.txt write one.
std::string FormatIsoDateTime(const DateTime& moment);
// The reverse: exactly "YYYY-MM-DD HH:MM:SS" of a day and a time that exist; nullopt for anything else.
std::optional<DateTime> ParseIsoDateTime(std::string_view text);
// "2004-03-15T07:58:12-05:00": a local moment (as the station wrote it) with this computer's offset from UTC at
// that moment, as the zone's rules have it on that day.
std::string FormatIsoLocalWithOffset(const Date& date, const TimeOfDay& time);
// The same for a moment of another zone, with that zone's offset; an offset's seconds are left out, as SQL's
// to_char leaves them out.
std::string FormatIsoWithOffset(const ZonedDateTime& moment);
// How a time of day is written where it is read: how many digits each part has, and whether the seconds are there.
enum class TimeDigits { OneOrTwo, Two };
enum class TimeSeconds { Optional, Required };
struct TimeTextRule {
    TimeDigits digits = TimeDigits::OneOrTwo;
    TimeSeconds seconds = TimeSeconds::Optional;
};
// "HH:MM:SS" exactly, as the station writes a time into the log and TesterLog.txt.
inline constexpr TimeTextRule kWrittenTime{TimeDigits::Two, TimeSeconds::Required};

// The one reader of a time of day: "h:mm" or "hh:mm:ss" (one or two digits each) by default, to a time of day;
// nullopt for anything else or out of range (hours 0 to 23, minutes and seconds 0 to 59).
std::optional<TimeOfDay> ParseTimeText(std::string_view text, TimeTextRule rule = {});
// Whether `text` is shaped as `rule` writes a time, whatever its numbers: tells "25:00:00" (no such time) from
// "noon" (no time at all).
bool HasTimeShape(std::string_view text, TimeTextRule rule = {});

// The year a date typed or stored as text means. A year below 1000 (one to three digits, or padded with zeros) is
// 1900 + the number, moved on a century when that lies more than 30 years before `currentYear` ("05" in 2026 is
// 2005, "97" is 1997, "126" is 2026, as a year counted from 1900 is written); a year of four digits stands as
// written ("1990" is 1990), so a certificate that expired in 1990 stays expired.
int YearFromText(int value, int currentYear);

// Month/day/year text to a date with the century rule relative to `currentYear`; nullopt when no date. The one
// reader of typed and stored dates ("3/15/2004", "03-15-04", "3.15.2004").
std::optional<Date> ParseDateText(std::string_view text, int currentYear);
// A date typed where nothing else can be meant (a web form): month/day/year whose month and day stand in the
// calendar as written, so "31/31/2026" or "2026-12-01" is refused rather than carried into some other day.
std::optional<Date> ParseExactDateText(std::string_view text, int currentYear);
inline bool IsDateText(std::string_view text, int currentYear) {
    return ParseDateText(text, currentYear).has_value();
}

}  // namespace tribolog
