/*
 * Does calendar arithmetic on day counts and turns dates, times and moments into text and back.
 * Serial and FromSerial convert between a Date and its count, and WithCarry and DayOfYear work
 * through them. ParseTimeText and HasTimeShape share one scanner, but only the first checks the
 * ranges of the numbers. ParseDateText rolls days and months that are out of range into the
 * neighbouring ones, while ParseExactDateText refuses them. Text that cannot be read gives
 * nullopt.
 */
#include "base/calendar.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/text_util.h"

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
    // With 0 days, a month out of range fails every check of a day from 1 up.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool Date::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Counts days from 1970-01-01, which is 0; earlier dates are negative. The month must be 1 to 12,
// but the day may be any number: March 0 is the last day of February.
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
    // Integer division cuts toward zero, so months below 1 are rounded down by hand. Month 0 gives
    // m0 = -1, hence the year before and month 12; month -12 gives m0 = -13, hence two years back
    // and month 12.
    int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = ((m0 % 12) + 12) % 12 + 1;
    Date first{y, m, 1};
    // February 30, 2023 is 29 days after February 1, which makes it March 2.
    return FromSerial(first.Serial() + (day - 1));
}

int Date::DayOfYear() const {
    return static_cast<int>(Serial() - Date{year, 1, 1}.Serial()) + 1;
}

// Sunday is 1 and Saturday 7. The month must be valid.
int Date::Weekday() const {
    const std::chrono::weekday wd{std::chrono::sys_days{ToYmd(*this)}};
    return static_cast<int>(wd.c_encoding()) + 1;
}

TimeOfDay TimeOfDay::FromSeconds(int seconds) {
    // Wraps round midnight in both directions: -1 becomes 86399, or 23:59:59, and 86400 becomes
    // 00:00:00. The second remainder is needed because % keeps the sign of a negative number.
    seconds = ((seconds % 86400) + 86400) % 86400;
    return TimeOfDay{seconds / 3600, seconds / 60 % 60, seconds % 60};
}

std::string FormatMmDdYyyy(const Date& date, std::string_view separator) {
    char buf[48];
    // The separator is printed by its length, since a string_view need not end in a zero byte.
    std::snprintf(buf, sizeof buf, "%02d%.*s%02d%.*s%04d", date.month, static_cast<int>(separator.size()),
                  separator.data(), date.day, static_cast<int>(separator.size()), separator.data(), date.year);
    return buf;
}

// Values below 1000 count from 1900 and move on a century when that lies more than 30 years back.
// With 2024 as the current year, 94 stays 1994 (exactly 30 years), 93 becomes 2093 and 5 becomes
// 2005.
int YearFromText(int value, int currentYear) {
    if (value >= 1000) return value;
    const int year = 1900 + value;
    return currentYear - year > 30 ? year + 100 : year;
}

std::string FormatIsoDate(const Date& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::string FormatHhMmSs(const TimeOfDay& time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return buf;
}

std::string FormatIsoDateTime(const DateTime& moment) {
    return FormatIsoDate(moment.date) + " " + FormatHhMmSs(moment.time);
}

std::optional<DateTime> ParseIsoDateTime(std::string_view text) {
    auto number = [&text](size_t from, size_t count, int& value) {
        value = 0;
        for (char c : text.substr(from, count)) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    DateTime moment;
    // The length test must come first: the fixed indexes and the substr calls after it rely on all
    // 19 characters being there.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || !number(0, 4, moment.date.year) ||
        !number(5, 2, moment.date.month) || !number(8, 2, moment.date.day) || !moment.date.IsValid())
        return std::nullopt;
    const auto time = ParseTimeText(text.substr(11), kWrittenTime);
    if (!time) return std::nullopt;
    moment.time = *time;
    return moment;
}

std::string FormatIsoLocalWithOffset(const Date& date, const TimeOfDay& time) {
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1;  // as the zone's rules have it on that day
    // mktime fills in tm_gmtoff, the only field used afterwards. It may also shift a time that a
    // clock change skips, but the text is written from the date and time passed in.
    if (std::mktime(&local) == static_cast<std::time_t>(-1)) local.tm_gmtoff = 0;
    return FormatIsoWithOffset({{date, time}, static_cast<int>(local.tm_gmtoff)});
}

std::string FormatIsoWithOffset(const ZonedDateTime& moment) {
    const int offset = moment.utcOffsetSeconds;
    // The sign is written apart from the number: -12600 seconds gives 210 minutes and "-03:30".
    // The remainder keeps the hours below 24, so the zone text fits its buffer.
    const int minutes = (offset < 0 ? -offset : offset) / 60 % (24 * 60);
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return FormatIsoDate(moment.local.date) + "T" + FormatHhMmSs(moment.local.time) + zone;
}

namespace {

// The three parts of `time` when it is shaped as `rule` writes a time (seconds 0 where they may be left out);
// false for any other text. The numbers are not checked.
bool ReadTimeParts(std::string_view time, TimeTextRule rule, int (&parts)[3]) {
    const size_t fewestDigits = rule.digits == TimeDigits::Two ? 2 : 1;
    size_t part = 0, digits = 0;
    for (char c : time) {
        if (c >= '0' && c <= '9') {
            // Digits are added to what is there, so the caller must pass the parts as zeros; a
            // part that is left out stays 0.
            parts[part] = parts[part] * 10 + (c - '0');
            // At most two digits a part, which also rules out overflow.
            if (++digits > 2) return false;
        } else if (c == ':' && digits >= fewestDigits && part < 2) {
            ++part;
            digits = 0;
        } else {
            return false;
        }
    }
    const size_t lastPart = rule.seconds == TimeSeconds::Required ? 2 : 1;
    // The last part needs its digits as well: "12:" reaches the minutes but has none, and is
    // refused.
    return part >= lastPart && digits >= fewestDigits;
}

}  // namespace

std::optional<TimeOfDay> ParseTimeText(std::string_view time, TimeTextRule rule) {
    int parts[3] = {0, 0, 0};
    if (!ReadTimeParts(time, rule, parts) || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return TimeOfDay{parts[0], parts[1], parts[2]};
}

// "99:99" can have the shape of a time although ParseTimeText refuses it.
bool HasTimeShape(std::string_view time, TimeTextRule rule) {
    int parts[3] = {0, 0, 0};
    return ReadTimeParts(time, rule, parts);
}

namespace {

// Accepts one sign and one point before the first digit, as in "-.5"; what follows that digit is
// not looked at.
bool StartsWithNumber(std::string_view t) {
    t = TrimView(t);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
}

// The first separator of a date part: "/", else "-", else ".", else "\"; it must stand after the first character.
size_t FindDateSeparator(std::string_view text, bool dashOnly) {
    static constexpr char kAll[] = {'/', '-', '.', '\\'};
    for (char sep : kAll) {
        if (dashOnly && sep != '-') continue;
        size_t pos = text.find(sep);
        // The first kind of separator present decides. If it stands at the very start, the later
        // kinds are not tried.
        if (pos != std::string_view::npos) return pos >= 1 ? pos : std::string_view::npos;
    }
    return std::string_view::npos;
}

std::optional<Date> ParseDateOnce(std::string_view text, int currentYear, bool dashOnly, bool exact) {
    size_t first = FindDateSeparator(text, dashOnly);
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view monthText = TrimView(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    // The second separator is looked for afresh, so it may differ from the first: "3/4-2024" is
    // month 3, day 4, year 2024. "3//2024" fails, because the rest begins with its separator.
    size_t second = FindDateSeparator(rest, dashOnly);
    if (second == std::string_view::npos) return std::nullopt;
    std::string_view dayText = TrimView(rest.substr(0, second));
    std::string_view yearText = TrimView(rest.substr(second + 1));
    if (!StartsWithNumber(monthText) || !StartsWithNumber(dayText) || !StartsWithNumber(yearText)) {
        return std::nullopt;
    }
    // Fractions go to the nearest whole number, halves to the even one in the default rounding
    // mode, so 2.5 becomes 2. The exact way refuses them below, as the rounded value differs from
    // the one read.
    double month = std::nearbyint(LeadingNumber(monthText));
    double day = std::nearbyint(LeadingNumber(dayText));
    double year = std::nearbyint(LeadingNumber(yearText));
    // Values far outside any calendar cannot make a date (and must not overflow the arithmetic below).
    if (std::fabs(month) > 100000 || std::fabs(day) > 1000000 || std::fabs(year) > 100000) return std::nullopt;
    const int y = YearFromText(static_cast<int>(year), currentYear);
    if (exact &&
        (!IsNumberText(yearText) || !IsNumberText(monthText) || !IsNumberText(dayText) ||
         year != LeadingNumber(yearText) || month != LeadingNumber(monthText) || day != LeadingNumber(dayText) ||
         month < 1 || month > 12 || day < 1 || day > Date::DaysInMonth(y, static_cast<int>(month)))) {
        return std::nullopt;
    }
    Date date = Date::WithCarry(y, static_cast<int>(month), static_cast<int>(day));
    // Checked after the carry, which can change the year: 12/32/9999 becomes January 1, 10000 and
    // is refused.
    if (date.year < 100 || date.year > 9999) return std::nullopt;
    return date;
}

}  // namespace

std::optional<Date> ParseDateText(std::string_view text, int currentYear) {
    // The form files hold, "mm/dd/yyyy", read at once; everything else takes the general way.
    if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
        int value[3] = {0, 0, 0};
        const size_t starts[3] = {0, 3, 6}, lengths[3] = {2, 2, 4};
        bool digits = true;
        for (int part = 0; part < 3 && digits; ++part) {
            for (size_t i = starts[part]; i < starts[part] + lengths[part]; ++i) {
                if (text[i] < '0' || text[i] > '9') {
                    digits = false;
                    break;
                }
                value[part] = value[part] * 10 + (text[i] - '0');
            }
        }
        // Years below 1000 take the year rule of the general way.
        if (digits && value[2] >= 1000) {
            const int month = value[0], day = value[1], year = value[2];
            // A valid date needs no day count. Others roll over as in the general way:
            // "00/10/2024" becomes December 10, 2023.
            const Date date = month >= 1 && month <= 12 && day >= 1 && day <= Date::DaysInMonth(year, month)
                                  ? Date{year, month, day}
                                  : Date::WithCarry(year, month, day);
            if (date.year < 100 || date.year > 9999) return std::nullopt;
            return date;
        }
    }
    if (auto date = ParseDateOnce(text, currentYear, false, false)) return date;
    // A slash or other separator after a dashed date spoils the first try. "1-2-2024/x" is first
    // cut at the slash and fails; cut at dashes only, it gives month 1, day 2 and the year text
    // "2024/x".
    return ParseDateOnce(text, currentYear, true, false);
}

// There is no second try with dashes only, and "2/30/2023" gives nullopt where ParseDateText gives
// March 2.
std::optional<Date> ParseExactDateText(std::string_view text, int currentYear) {
    return ParseDateOnce(text, currentYear, false, true);
}

}  // namespace tribolog
