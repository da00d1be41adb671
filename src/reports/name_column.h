#pragma once
// The columns that start every employee row of the fixed-width reports.

#include <string>
#include <string_view>

namespace tribolog {

// "LastName, FirstName", blanks, Id: exactly 39 characters, cutting the Id to 17, the first name to 9 and the last
// name as needed so at least one blank stays between the name and the Id.
std::string FormatNameColumn(std::string_view lastName, std::string_view firstName, std::string_view id);
// The same added to `out`, for a report that writes millions of rows through one buffer.
void AppendNameColumn(std::string& out, std::string_view lastName, std::string_view firstName, std::string_view id);
// The same written at `to`, which has room for kNameColumnWidth characters; returns the end.
constexpr size_t kNameColumnWidth = 39;
char* WriteNameColumn(char* to, std::string_view lastName, std::string_view firstName, std::string_view id);
// The running row number right-aligned in three characters and one blank ("  7 "); four digits take four.
std::string FormatRowNumber(int number);

}  // namespace tribolog
