/*
 * Builds the monthly vacation report in two shapes, a text grid for reading and a comma-separated
 * one, from the same employee table. BuildVacationReport settles the year and month, gathers them
 * in a VacationLayout and hands that to VacationText and VacationCsv, whose results go to the two
 * sinks. Both walk the table in row order and take filter and letters from the layout, so they
 * list the same employees with the same letters. A month without a name ends the work before
 * either sink is written.
 */
#include "reports/vacation_report.h"

#include "base/number_format.h"
#include "reports/day_status.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/employee_table.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

// Holds references to the employee table and the request, so it must not outlive them.
struct VacationLayout {
    const EmployeeTable& table;
    const ReportRequest& request;
    int year, month, days;
    std::string stamp;

    bool Passes(int row) const {
        // Both limits must hold: an index of -1 lets every row through to the work group test, and
        // a chosen employee outside the requested group is still left out.
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(table.rows[row].Id, request.ReportWorkGroup);
    }
    char Letter(int row, int d) const {
        const char c = ReportAttendanceLetter(table.rows[row], Date::WithCarry(year, month, d));
        return c == 'A' ? '-' : c;
    }
};

std::string VacationText(const VacationLayout& v, const std::string& company) {
    std::string txt;
    AddLine(txt, std::string(45, ' ') + company + " Monthly Vacation Report for " + MonthName(v.month) + " " +
                     SignSpace(v.year) + "    as of " + v.stamp);
    AddLine(txt, "");
    std::string header(43, ' ');
    for (int d = 1; d <= v.days; ++d) {
        // Each day takes three characters here, as a letter and two blanks do in the rows: day 7
        // becomes " 7 " and day 12 becomes " 12".
        std::string cell = SignSpace(d);
        cell.resize(3, ' ');
        header += cell;
    }
    AddLine(txt, header);
    AddLine(txt, "  #         USER             ID#           ");
    int written = 0;
    for (int row = 0; row < v.table.EmployeeCount(); ++row) {
        if (!v.Passes(row)) continue;
        const EmployeeRecord& e = v.table.rows[row];
        std::string line = FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id);
        for (int d = 1; d <= v.days; ++d) {
            line += v.Letter(row, d);
            line += "  ";
        }
        AddLine(txt, line);
    }
    return txt;
}

std::string VacationCsv(const VacationLayout& v) {
    std::string csv;
    AddLine(csv, SignSpace(v.month) + ", =Month, " + SignSpace(v.year) + ", =Year, " + "as of " + v.stamp);
    for (int row = 0; row < v.table.EmployeeCount(); ++row) {
        if (!v.Passes(row)) continue;
        const EmployeeRecord& e = v.table.rows[row];
        // The number is the employee's place in the table, unlike the running count of the text
        // report: if only the third row passes, it is numbered 3 here and 1 in the text.
        std::string line = SignSpace(row + 1) + ", " + e.FullName + ", " + e.Id + ", ";
        for (int d = 1; d <= v.days; ++d) {
            line += v.Letter(row, d);
            line += ", ";
        }
        AddLine(csv, line);
    }
    return csv;
}

}  // namespace

BuiltReport BuildVacationReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                ReportSink& csv) {
    BuiltReport report;
    const Date today = sources.now.date;
    const int month = request.ReportMonth;
    const int year = ReportYearForMonth(month, today);
    if (year != today.year) report.notices.push_back({kPreviousYearNotice, BoxIcon::Information});
    if (MonthName(month).empty()) {
        // No such month: nothing to list, and no earlier report left to be shown as this one.
        report.files = ReportFiles::EmptyText;
        report.worked = false;
        report.failure = " Error opening vacation report file to write";
        return report;
    }
    // The month's length comes from the current year's calendar, whatever the report year.
    const VacationLayout layout{sources.employees,
                                request,
                                year,
                                month,
                                Date::DaysInMonth(today.year, month),
                                TitleStamp(sources.now, sources.formats)};
    txt.Write(VacationText(layout, sources.config.CompanyName));
    csv.Write(VacationCsv(layout));
    return report;
}

}  // namespace tribolog
