#pragma once
// Names.txt: two comment lines, then one 18-field record per line. The loader, the writer, the one-line
// formatter, the change check, and the small formatting and date functions that go with them.

#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "station/employee_table.h"

namespace tribolog {

class UserInterface;
class Clock;
struct StationConfig;

// The two comment lines the writer puts at the top of the file (the loader skips whatever is there).
extern const char* const kNamesCommentLine1;
extern const char* const kNamesCommentLine2;
// Both, each ending in CR LF: how every employee file the system writes begins.
std::string NamesFileHeader();

// Reads config.NamesPath into the table (replacing it) with the retries and messages of the file; a failed load
// leaves the table as it was. Calls table.onNamesChanged (the name list refresh). True when loaded.
bool LoadEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock);
// Writes the comment lines and every row through the atomic replace; "Error writing Names.txt" on failure.
bool SaveEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui);
// Reloads when the file exists and its stamp differs from table.NamesFileStamp; errors are ignored.
bool ReloadEmployeeFileIfChanged(const StationConfig& config, EmployeeTable& table, UserInterface& ui,
                                 const Clock& clock);
std::string FormatEmployeeLine(const EmployeeRecord& record);
std::string FormatLimitValue(float value);
std::string FormatMdyDate(const Date& date);

// One record line (without its line end) as the loader reads it, for row `rowIndex`; nullopt for a line that
// starts no row. Id and Badge are not split yet (SplitIdAndBadge does that once the file is read).
std::optional<EmployeeRecord> ParseEmployeeLine(std::string_view line, int rowIndex, const Date& today);
// "123-456:78" -> Id "123-456", badge "78"; "123-456" -> badge "456"; "123456" -> badge "123456".
void SplitIdAndBadge(EmployeeRecord& record);
// The badge the loader derives from an Id alone: the text after its first "-", else the whole Id.
std::string DerivedBadge(std::string_view id);
// One item of the main window's name list: "   7. Doe, Jane" for row index 6.
std::string FormatNameListItem(int index, const EmployeeRecord& record);

}  // namespace tribolog
