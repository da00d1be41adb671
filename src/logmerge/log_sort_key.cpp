#include "logmerge/log_sort_key.h"

#include "base/text_util.h"

namespace tribolog {

std::string_view LogSortKeyOfShortLine(std::string_view line) {
    // Dropping a field and trimming up to kCommasBeforeDate times ends where one trim after the last dropped comma
    // ends.
    const char* end = line.data() + line.size();
    const char* afterComma = nullptr;
    const char* p = line.data();
    for (size_t i = 0; i < kCommasBeforeDate; ++i) {
        const char* comma = FindNthByte(p, end, ',', 1);
        if (comma == end) break;
        afterComma = p = comma + 1;
    }
    if (!afterComma) return line;
    return TrimView(std::string_view(afterComma, static_cast<size_t>(end - afterComma)));
}

bool LogKeyBefore(std::string_view a, std::string_view b, LogMergeOrder order) {
    return LogKeyBefore(LogKeyOf(a), LogKeyOf(b), order);
}

}  // namespace tribolog
