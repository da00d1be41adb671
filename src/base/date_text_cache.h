#pragma once
// ParseDateText for a stream of texts that mostly repeat (the dates of consecutive log records, a date field of the
// employee file's rows): the last text and its date are remembered and a repeat costs one comparison.

#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"

namespace tribolog {

class DateTextCache {
public:
    explicit DateTextCache(int currentYear) : currentYear_(currentYear) {}
    std::optional<Date> Parse(std::string_view text) {
        if (!valid_ || text != lastText_) {
            lastText_.assign(text);
            lastDate_ = ParseDateText(text, currentYear_);
            valid_ = true;
        }
        return lastDate_;
    }

private:
    int currentYear_;
    bool valid_ = false;
    std::string lastText_;
    std::optional<Date> lastDate_;
};

}  // namespace tribolog
