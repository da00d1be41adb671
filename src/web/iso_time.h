#pragma once
// Dates and times as the web view hands them on: ISO 8601, a time always with its offset from UTC, in /api/ and
// in the pages' <time> elements, whose text the pages' script writes in the browser's locale.

#include <cstdint>
#include <string>

#include "base/calendar.h"

namespace tribolog::web {

// "2004-03-15T07:58:12-05:00": a time of the logs (local, as the station wrote it) with this computer's offset
// from UTC at that moment; "" when `seconds` is negative (no readable time).
std::string IsoLocalDateTime(const Date& day, int32_t seconds);

// A <time> element for `iso` (a date or a date and time as above) showing `text` (UTF-8, escaped here) until the
// page's script writes it in the browser's locale; `style` is "date", "long-date", "time" or "date-time".
std::string HtmlTime(const std::string& iso, const std::string& text, const char* style);
// A <time> element of a moment showing its wall-clock date and time ("2004-03-15 07:58:12") until the script
// writes it: a time as logged, with this computer's offset on its day, or a time the database server stamped,
// with the server's own.
std::string HtmlDateTime(const DateTime& logged);
std::string HtmlDateTime(const ZonedDateTime& stamped);

}  // namespace tribolog::web
