/*
 * Builds the yearly leave summary as plain text, each line going through AddLine for its CR LF,
 * with FormatYearlySummary putting a title above the grid that FormatAttendanceGrid makes.
 */
#include "employees/leave_summary.h"

#include "base/calendar.h"
#include "base/number_format.h"

namespace tribolog {

namespace {

void AddLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

}  // namespace

std::string FormatAttendanceGrid(const std::string& attendance, int year) {
    std::string out;
    AddLine(out, std::string(42, ' ') + "Day of Month");
    std::string days = "Mo";
    for (int d = 1; d <= 31; ++d) days += " " + TwoDigits(d);
    AddLine(out, days);
    AddLine(out, std::string(96, '-'));
    size_t position = 0;
    for (int month = 1; month <= 12; ++month) {
        std::string line = TwoDigits(month) + "  ";
        // `position` runs on across the months: index 0 is January 1, 31 is February 1, and March
        // 1 is 59, or 60 in a leap year. `year` must therefore be the year the letters were kept
        // for, or the rows from March on shift by a day.
        for (int d = 1; d <= Date::DaysInMonth(year, month); ++d, ++position) {
            line += position < attendance.size() ? attendance[position] : 'A';
            line += "  ";
        }
        AddLine(out, line);
    }
    return out;
}

std::string FormatYearlySummary(const EmployeeRecord& record, const std::string& attendance, int year) {
    std::string out;
    AddLine(out, std::string(28, ' ') + "Leave Status in " + FormatWhole(year) + " for " + record.FirstName + " " +
                     record.LastName + " ID# " + record.Id);
    AddLine(out, "");
    out += FormatAttendanceGrid(attendance, year);
    return out;
}

}  // namespace tribolog
