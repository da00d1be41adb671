#pragma once
// Lines of tab-separated fields in PostgreSQL's COPY text format: a backslash, tab, line feed or carriage return
// inside a field is escaped, and \N stands for a missing value. The database's bulk rows and the queue of
// employee changes are written this way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

// Appends `text` as one field (without the tab that separates it from the next).
void AppendCopyField(std::string& row, std::string_view text);
// Appends `text` as one field, or \N when there is none.
void AppendOptionalCopyField(std::string& row, const std::optional<std::string>& text);
// The fields of one line (without its line end), unescaped; \N reads as nullopt.
std::vector<std::optional<std::string>> ReadCopyFields(std::string_view line);

}  // namespace tribolog
