/*
 * Turns dates and times into report text and works out which year a chosen month belongs to. The
 * functions keep no changing state; the separator read from the locale is passed back in by the
 * caller when it formats a date.
 */
#include "reports/report_dates.h"

#include <cctype>

#include "base/date_formats.h"
#include "base/number_format.h"

namespace tribolog {

std::string TitleStamp(const DateTime& now, const DateFormats& formats) {
    return formats.ShortDate(now.date) + " " + FormatHhMmSs(now.time);
}

std::string MonthName(int month) {
    static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : std::string();
}

// In March 2004, month 5 gives 2003, while months 1 to 3 give 2004.
int ReportYearForMonth(int month, const Date& today) {
    return month > today.month ? today.year - 1 : today.year;
}

std::string LocaleDateSeparator(const DateFormats& formats) {
    std::string sample = formats.ShortDate(Date{1999, 10, 12});
    // The first character that is no digit is taken, so "10/12/1999" gives "/". The cast keeps
    // isdigit defined for bytes above 127.
    for (char c : sample) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::string(1, c);
    }
    return "/";
}

std::string FormatMDYyyy(const Date& date, const std::string& separator) {
    return FormatWhole(date.month) + separator + FormatWhole(date.day) + separator + FormatWhole(date.year);
}

std::string FormatMDYy(const Date& date, const std::string& separator) {
    return FormatWhole(date.month) + separator + FormatWhole(date.day) + separator + TwoDigits(date.year % 100);
}

std::string FormatHourMinuteBare(const TimeOfDay& time) {
    return FormatWhole(time.hour) + ":" + FormatWhole(time.minute);
}

std::string FormatHhMm(int hour, int minute) {
    return TwoDigits(hour) + ":" + TwoDigits(minute);
}

}  // namespace tribolog
