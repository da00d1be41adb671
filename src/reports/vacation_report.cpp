#include "reports/vacation_report.h"

#include "base/file_util.h"
#include "base/number_format.h"
#include "employees/employee_file.h"
#include "reports/day_status.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/station_context.h"

namespace tribolog {

bool GenerateVacationReport(StationContext& station, ReportRequest& request) {
    UserInterface& ui = station.ui;
    ReloadEmployeeFileIfChanged(station.config, station.employees, ui, station.clock);
    BusyPointer busy(ui);
    const DateTime now = station.clock.Now();
    const int month = request.ReportMonth;
    const int year = ReportYearForMonth(month, now.date, ui);
    const std::string monthName = MonthName(month);
    if (monthName.empty()) {
        // No such month: nothing to list, and no earlier report left to be shown as this one.
        ReplaceFile(station.config.ReportTxtPath("VACATION"), "");
        busy.Restore();
        ui.ShowMessageBox(" Error opening vacation report file to write");
        return false;
    }
    // The month's length comes from the current year's calendar, whatever the report year.
    const int days = Date::DaysInMonth(now.date.year, month);
    const EmployeeTable& table = station.employees;
    auto passes = [&](int row) {
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(table.rows[row].Id, request.ReportWorkGroup);
    };
    auto letter = [&](int row, int d) {
        const char c = ReportAttendanceLetter(table.rows[row], Date::WithCarry(year, month, d));
        return c == 'A' ? '-' : c;
    };
    const std::string stamp = TitleStamp(now, station.formats);

    std::string txt;
    AddLine(txt, std::string(45, ' ') + station.config.CompanyName + " Monthly Vacation Report for " + monthName + " " +
                     SignSpace(year) + "    as of " + stamp);
    AddLine(txt, "");
    std::string header(43, ' ');
    for (int d = 1; d <= days; ++d) {
        std::string cell = SignSpace(d);
        cell.resize(3, ' ');
        header += cell;
    }
    AddLine(txt, header);
    AddLine(txt, "  #         USER             ID#           ");
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        std::string line = FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id);
        for (int d = 1; d <= days; ++d) {
            line += letter(row, d);
            line += "  ";
        }
        AddLine(txt, line);
    }
    if (!ReplaceFile(station.config.ReportTxtPath("VACATION"), txt)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening vacation report file to write");
        return false;
    }

    std::string csv;
    AddLine(csv, SignSpace(month) + ", =Month, " + SignSpace(year) + ", =Year, " + "as of " + stamp);
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        std::string line = SignSpace(row + 1) + ", " + e.FullName + ", " + e.Id + ", ";
        for (int d = 1; d <= days; ++d) {
            line += letter(row, d);
            line += ", ";
        }
        AddLine(csv, line);
    }
    if (!ReplaceFile(station.config.ReportCsvPath("VACATION"), csv)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening vacation report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace tribolog
