#include "logmerge/log_sort_key.h"

#include "base/byte_search.h"
#include "base/text_util.h"

namespace tribolog {

namespace {

constexpr uint32_t YearBytesOf(const char (&text)[5]) {
    return uint32_t{static_cast<unsigned char>(text[0])} << 24 | uint32_t{static_cast<unsigned char>(text[1])} << 16 |
           uint32_t{static_cast<unsigned char>(text[2])} << 8 | uint32_t{static_cast<unsigned char>(text[3])};
}

constexpr uint32_t kFirstPlausibleYear = YearBytesOf("1980");
constexpr uint32_t kLastPlausibleYear = YearBytesOf("3000");

}  // namespace

std::string_view LogSortKey(std::string_view line) {
    // Dropping a field and trimming up to three times ends where one trim after the last dropped comma ends.
    const char* end = line.data() + line.size();
    const char* afterComma = nullptr;
    const char* p = line.data();
    for (int i = 0; i < 3; ++i) {
        const char* comma = FindNthByte(p, end, ',', 1);
        if (comma == end) break;
        afterComma = p = comma + 1;
    }
    if (!afterComma) return line;
    return TrimView(std::string_view(afterComma, static_cast<size_t>(end - afterComma)));
}

LogKey LogKeyOf(std::string_view text) {
    LogKey key;
    key.text = text;
    if (key.text.size() >= 12) {
        // Characters 7 to 10 of the key, the year of a "mm-dd-yyyy" date, as a number that orders like the text.
        for (size_t i = 6; i < 10; ++i) key.year = key.year << 8 | static_cast<unsigned char>(key.text[i]);
        key.hasYear = key.year >= kFirstPlausibleYear && key.year <= kLastPlausibleYear;
    }
    return key;
}

bool LogKeyBefore(const LogKey& a, const LogKey& b, LogMergeOrder order) {
    // Years count only when both look like years; otherwise both are taken as equal.
    if (order == LogMergeOrder::YearThenKey && a.hasYear && b.hasYear && a.year != b.year) return a.year < b.year;
    return a.text < b.text;
}

bool LogKeyBefore(std::string_view a, std::string_view b, LogMergeOrder order) {
    return LogKeyBefore(LogKeyOf(a), LogKeyOf(b), order);
}

}  // namespace tribolog
