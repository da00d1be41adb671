#include "web/iso_time.h"

#include <ctime>

#include "web/web_text.h"

namespace tribolog::web {

namespace {
std::string OffsetText(long gmtoff) {
    const int minutes = static_cast<int>((gmtoff < 0 ? -gmtoff : gmtoff) / 60 % (24 * 60));
    std::string text = gmtoff < 0 ? "-" : "+";
    for (const int part : {minutes / 60, minutes % 60}) {
        if (text.size() > 1) text += ':';
        text += static_cast<char>('0' + part / 10);
        text += static_cast<char>('0' + part % 10);
    }
    return text;
}

bool Digits(std::string_view text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
}  // namespace

std::string IsoLocalDateTime(const Date& day, int32_t seconds) {
    if (seconds < 0) return "";
    std::tm local{};
    local.tm_year = day.year - 1900;
    local.tm_mon = day.month - 1;
    local.tm_mday = day.day;
    local.tm_hour = seconds / 3600;
    local.tm_min = seconds / 60 % 60;
    local.tm_sec = seconds % 60;
    local.tm_isdst = -1;  // as the zone's rules have it on that day
    std::tm asked = local;
    if (std::mktime(&asked) == static_cast<std::time_t>(-1)) asked.tm_gmtoff = 0;
    return FormatIsoDate(day) + "T" + FormatHhMmSs(TimeOfDay::FromSeconds(seconds)) + OffsetText(asked.tm_gmtoff);
}

std::string IsoFromStoredLocal(std::string_view stored) {
    int year, month, dayOfMonth, hour, minute, second;
    if (stored.size() != 19 || stored[4] != '-' || stored[7] != '-' || stored[10] != ' ' || stored[13] != ':' ||
        stored[16] != ':' || !Digits(stored, 0, 4, year) || !Digits(stored, 5, 2, month) ||
        !Digits(stored, 8, 2, dayOfMonth) || !Digits(stored, 11, 2, hour) || !Digits(stored, 14, 2, minute) ||
        !Digits(stored, 17, 2, second)) {
        return "";
    }
    return IsoLocalDateTime(Date{year, month, dayOfMonth}, hour * 3600 + minute * 60 + second);
}

std::string PlainIsoText(const std::string& iso) {
    if (iso.size() < 19) return iso;
    return iso.substr(0, 10) + " " + iso.substr(11, 8);
}

std::string HtmlTime(const std::string& iso, const std::string& text, const char* style) {
    if (iso.empty()) return HtmlUtf8(text);
    return "<time datetime=\"" + HtmlUtf8(iso) + "\" data-style=\"" + style + "\">" + HtmlUtf8(text) + "</time>";
}

}  // namespace tribolog::web
