#pragma once
// A text cut at its line feeds, for the small files read whole (journals, the database queue).

#include <string_view>
#include <vector>

namespace tribolog {

// The lines of `text` without their LF (a CR before it stays); a last line without LF counts, an empty text has none.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

}  // namespace tribolog
