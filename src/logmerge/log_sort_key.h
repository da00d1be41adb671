#pragma once
// The order of test log lines. A line's sort key is the line without the fields before its date (last name, first
// name, Id: kCommasBeforeDate of the record's view readers), so for a test record it begins with the date
// "mm-dd-yyyy" and the time. The merge runs these for every line of the central log, so the common cases are inline.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_search.h"
#include "station/log_record_fields.h"

namespace tribolog {

enum class LogMergeOrder {
    YearThenKey,  // the station program: the year of the date first, so January follows December
    KeyOnly,      // the standalone Combiner: the key alone
};

// LogSortKey of a line with fewer than kCommasBeforeDate commas.
std::string_view LogSortKeyOfShortLine(std::string_view line);

// kCommasBeforeDate (three) times, when the text is not empty: drop everything up to and including the first comma
// and the blanks around the rest. Text without a comma stays as it is. The result is a view into `line`.
inline std::string_view LogSortKey(std::string_view line) {
    // Dropping a field and trimming three times ends where one trim after the third comma ends.
    const char* end = line.data() + line.size();
    const char* third = FindNthByte(line.data(), end, ',', kCommasBeforeDate);
    if (third == end) return LogSortKeyOfShortLine(line);
    const char* begin = third + 1;
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

// A key with its year read once, for a merge that compares every key with many others.
struct LogKey {
    std::string_view text;
    uint32_t year = 0;     // the date's year in the key (characters 7 to 10), ordered as the text orders them
    bool hasYear = false;  // a key of 12 characters or more whose year lies from "1980" to "3000"
};

inline LogKey LogKeyOf(std::string_view text) {
    constexpr uint32_t kFirstPlausibleYear = uint32_t{'1'} << 24 | uint32_t{'9'} << 16 | uint32_t{'8'} << 8 | '0';
    constexpr uint32_t kLastPlausibleYear = uint32_t{'3'} << 24 | uint32_t{'0'} << 16 | uint32_t{'0'} << 8 | '0';
    LogKey key;
    key.text = text;
    if (text.size() >= 12) {
        // Characters 7 to 10 of the key, the year of a "mm-dd-yyyy" date, as a number that orders like the text.
        uint32_t bytes;
        std::memcpy(&bytes, text.data() + kYearInDate, 4);
        key.year = __builtin_bswap32(bytes);
        key.hasYear = key.year >= kFirstPlausibleYear && key.year <= kLastPlausibleYear;
    }
    return key;
}

// Whether the line with key `a` is written before the line with key `b` (otherwise b goes first, also on a tie).
inline bool LogKeyBefore(const LogKey& a, const LogKey& b, LogMergeOrder order) {
    // Years count only when both look like years; otherwise both are taken as equal.
    if (order == LogMergeOrder::YearThenKey && a.hasYear && b.hasYear && a.year != b.year) return a.year < b.year;
    // Keys of test records mostly differ in their first 16 bytes (the date, the hour and the ten minutes): those
    // are compared as two numbers that order like the text, before the text itself.
    if (a.text.size() >= 16 && b.text.size() >= 16) {
        for (size_t at = 0; at < 16; at += 8) {
            uint64_t x, y;
            std::memcpy(&x, a.text.data() + at, 8);
            std::memcpy(&y, b.text.data() + at, 8);
            if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
        }
    }
    return a.text < b.text;
}
bool LogKeyBefore(std::string_view a, std::string_view b, LogMergeOrder order);

// Whether two lines are equal; lines of a log mostly differ in their first 16 bytes, compared inline.
inline bool SameLogLine(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() >= 16) {
        uint64_t x[2], y[2];
        std::memcpy(x, a.data(), 16);
        std::memcpy(y, b.data(), 16);
        if (x[0] != y[0] || x[1] != y[1]) return false;
    }
    return a == b;
}

}  // namespace tribolog
