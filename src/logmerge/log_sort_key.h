#pragma once
// The order of test log lines. A line's sort key is the line without its first three comma-separated fields
// (last name, first name, Id), so for a test record it begins with the date "mm-dd-yyyy" and the time.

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

}  // namespace tribolog
