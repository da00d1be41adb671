#include "web/iso_time.h"

#include "web/web_text.h"

namespace tribolog::web {

namespace {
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
    return FormatIsoLocalWithOffset(day, TimeOfDay::FromSeconds(seconds));
}

std::string IsoFromStoredLocal(std::string_view stored) {
    int year, month, dayOfMonth;
    const auto time = stored.size() == 19 ? ParseTimeText(stored.substr(11), kWrittenTime) : std::nullopt;
    if (!time || stored[4] != '-' || stored[7] != '-' || stored[10] != ' ' || !Digits(stored, 0, 4, year) ||
        !Digits(stored, 5, 2, month) || !Digits(stored, 8, 2, dayOfMonth)) {
        return "";
    }
    return IsoLocalDateTime(Date{year, month, dayOfMonth}, time->Seconds());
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
