#pragma once
// The order of test log lines. A line's sort key is the line without its first three comma-separated fields
// (last name, first name, Id), so for a test record it begins with the date "mm-dd-yyyy" and the time.

#include <cstdint>
#include <string_view>

namespace tribolog {

enum class LogMergeOrder {
    YearThenKey,  // the station program: the year of the date first, so January follows December
    KeyOnly,      // the standalone Combiner: the key alone
};

// Three times, when the text is not empty: drop everything up to and including the first comma and the blanks
// around the rest. Text without a comma stays as it is. The result is a view into `line`.
std::string_view LogSortKey(std::string_view line);
// Whether the line with key `a` is written before the line with key `b` (otherwise b goes first, also on a tie).
bool LogKeyBefore(std::string_view a, std::string_view b, LogMergeOrder order);

// A key with its year read once, for a merge that compares every key with many others.
struct LogKey {
    std::string_view text;
    uint32_t year = 0;     // characters 7 to 10 of the key, ordered as the text orders them
    bool hasYear = false;  // a key of 12 characters or more whose year lies from "1980" to "3000"
};
LogKey LogKeyOf(std::string_view key);
bool LogKeyBefore(const LogKey& a, const LogKey& b, LogMergeOrder order);

}  // namespace tribolog
