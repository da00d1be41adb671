/*
 * Builds ISO 8601 strings and wraps them in <time> elements, with both HtmlDateTime overloads
 * going through HtmlTime.
 */
#include "web/iso_time.h"

#include "web/web_text.h"

namespace tribolog::web {

std::string IsoLocalDateTime(const Date& day, int32_t seconds) {
    if (seconds < 0) return "";
    return FormatIsoLocalWithOffset(day, TimeOfDay::FromSeconds(seconds));
}

std::string HtmlTime(const std::string& iso, const std::string& text, const char* style) {
    // Without a machine-readable time, such as the "" IsoLocalDateTime gives for negative seconds,
    // the escaped text stands alone and the script has nothing to rewrite.
    if (iso.empty()) return HtmlUtf8(text);
    return "<time datetime=\"" + HtmlUtf8(iso) + "\" data-style=\"" + style + "\">" + HtmlUtf8(text) + "</time>";
}

std::string HtmlDateTime(const DateTime& logged) {
    return HtmlTime(FormatIsoLocalWithOffset(logged.date, logged.time), FormatIsoDateTime(logged), "date-time");
}

std::string HtmlDateTime(const ZonedDateTime& stamped) {
    return HtmlTime(FormatIsoWithOffset(stamped), FormatIsoDateTime(stamped.local), "date-time");
}

}  // namespace tribolog::web
