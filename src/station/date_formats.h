#pragma once
// The user's locale date and time texts: short date, long date, long time. One source for the station and for
// tribolog-cli, so a report made on a server equals the one made at the station. Years always have four digits.

#include <memory>
#include <string>

#include "station/calendar.h"

namespace tribolog {

class DateFormats {
public:
    virtual ~DateFormats() = default;
    virtual std::string ShortDate(const Date& date) const = 0;
    virtual std::string LongDate(const Date& date) const = 0;
    virtual std::string LongTime(const TimeOfDay& time) const = 0;
};

// Patterns from the locale named by LC_ALL, LC_TIME or LANG (first set wins); the C and POSIX locales give US
// English: short "M/d/yyyy", long "EEEE, MMMM d, yyyy", time "h:mm:ss a".
std::unique_ptr<DateFormats> MakeLocaleDateFormats();
// The same for an explicit locale name such as "de_DE.UTF-8" or "C".
std::unique_ptr<DateFormats> MakeDateFormatsFor(const std::string& localeName);

} // namespace tribolog
