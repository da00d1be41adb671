#pragma once
// The pass tag printed after a passed test: built from the template ZEBRA.TXT (TagType 1) or the fixed generic
// tag (TagType 2), with the time, the short date and the employee's name.

#include <string>

#include "base/calendar.h"
#include "station/employee_record.h"

namespace tribolog {

class DateFormats;
class Printer;
class UserInterface;
struct StationConfig;

inline constexpr const char* kTagDatePlaceholder = "---date---";
inline constexpr const char* kTagNamePlaceholder = "---name---";

// A template line holding ";" anywhere is a comment and is not printed.
bool IsTagCommentLine(const std::string& line);
// Replaces the first placeholder ("---date---" looked for first); the text before it is trimmed.
std::string FillTagLine(const std::string& line, const std::string& timeAndDate, const std::string& name);

void PrintPassTag(const StationConfig& config, const EmployeeRecord& employee, const DateTime& now,
                  const DateFormats& formats, Printer* printer, UserInterface& ui);

}  // namespace tribolog
