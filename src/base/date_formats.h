#pragma once
// The user's locale date and time texts: short date, long date, long time. One source for the station and for
// tribolog-cli, so a report made on a server equals the one made at the station. Years always have four digits.

#include <array>
#include <memory>
#include <string>

#include "base/calendar.h"

namespace tribolog {

enum class DatePart { Month, Day, Year };

class DateFormats {
public:
    virtual ~DateFormats() = default;
    // For people: in the locale's own calendar and digits.
    virtual std::string ShortDate(const Date& date) const = 0;
    virtual std::string LongDate(const Date& date) const = 0;
    virtual std::string LongTime(const TimeOfDay& time) const = 0;

    // The short date's numeric fields in its order with its first separator, and nothing else ("M/d/yyyy",
    // "dd.MM.yyyy"). Every date the program writes and reads back (the schedule file, a date field it fills in
    // for editing) uses it with the Gregorian calendar and ASCII digits: a Thai year of 2548 or Arabic-Indic digits
    // would not read back as the same date.
    virtual std::string NumericPattern() const { return "M/d/yyyy"; }
    // The order of the fields in NumericPattern.
    std::array<DatePart, 3> Order() const;
    // `date` written in NumericPattern.
    std::string NumericDate(const Date& date) const;
};

// Patterns from the locale named by LC_ALL, LC_TIME or LANG (first set wins); the C and POSIX locales give US
// English: short "M/d/yyyy", long "EEEE, MMMM d, yyyy", time "h:mm:ss a".
std::unique_ptr<DateFormats> MakeLocaleDateFormats();
// The same for an explicit locale name such as "de_DE.UTF-8" or "C".
std::unique_ptr<DateFormats> MakeDateFormatsFor(const std::string& localeName);

}  // namespace tribolog
