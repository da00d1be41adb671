#pragma once
// The prompts of the report menu entries, one at a time over UserInterface. Each writes its answer into the
// ReportRequest and returns false when the entry is to end silently (cancelled, empty, or an illegal date).

#include <array>
#include <optional>
#include <string_view>

#include "base/calendar.h"
#include "base/date_formats.h"

namespace tribolog {

class UserInterface;
struct ReportRequest;

// A date typed in the user's locale order (the order of the locale's short date): three numbers, or two (month
// and day of the current year), separated by "/", "-", "." or blanks. The year follows the year rule
// (YearFromText). nullopt when the text is not a valid date.
std::optional<Date> ConvertGeneralDate(std::string_view text, const DateFormats& formats, int currentYear);
// The same reading with the fields in a given order: the command line's dates are month/day/year whatever the
// locale, and are refused as the prompts refuse them.
std::optional<Date> ConvertDateInOrder(std::string_view text, const std::array<DatePart, 3>& order, int currentYear);
inline constexpr std::array<DatePart, 3> kMonthDayYear = {DatePart::Month, DatePart::Day, DatePart::Year};
// What a date prompt says of a text that is no date.
inline constexpr const char* kIllegalDateMessage = "Illegal date";

// "Please enter the month number (1-12) for the report."; the answer is read as a leading number and rounded.
bool GetReportMonth(UserInterface& ui, const Date& today, ReportRequest& request);
// "Year?" of the attendance report; an answer that reads as no year (0) ends the entry and sets ReportMonth to
// 0, any other sets it to the current month.
bool GetReportYear(UserInterface& ui, const Date& today, ReportRequest& request);
// The work group: one blank (the default) means all work groups, an empty answer ends the entry.
bool GetReportWorkGroup(UserInterface& ui, ReportRequest& request);

enum class ReportDateField { Day, Start, Stop };
// One of the three date prompts, with the locale correction and the 30-year rule; "Illegal date" for a text that
// is no date.
bool GetReportDate(UserInterface& ui, const DateFormats& formats, const Date& today, ReportRequest& request,
                   ReportDateField field);

// The employee selection window's answer: empty ends the entry, " " means every employee (becomes empty).
bool AcceptEmployeeSelection(ReportRequest& request);

}  // namespace tribolog
