#include "logmerge/log_sort_key.h"

#include "station/text_util.h"

namespace tribolog {

namespace {

// Characters 7 to 10 of a key: the year of a "mm-dd-yyyy" date.
std::string_view KeyYear(std::string_view key) {
    return key.substr(6, 4);
}

bool IsPlausibleYear(std::string_view year) {
    return year >= "1980" && year <= "3000";
}

}  // namespace

std::string_view LogSortKey(std::string_view line) {
    std::string_view key = line;
    for (int i = 0; i < 3 && !key.empty(); ++i) {
        auto comma = key.find(',');
        if (comma == std::string_view::npos) break;
        key = TrimView(key.substr(comma + 1));
    }
    return key;
}

bool LogKeyBefore(std::string_view a, std::string_view b, LogMergeOrder order) {
    if (order == LogMergeOrder::YearThenKey && a.size() >= 12 && b.size() >= 12) {
        // Years count only when both look like years; otherwise both are taken as equal.
        std::string_view yearA = KeyYear(a), yearB = KeyYear(b);
        if (IsPlausibleYear(yearA) && IsPlausibleYear(yearB) && yearA != yearB) return yearA < yearB;
    }
    return a < b;
}

}  // namespace tribolog
