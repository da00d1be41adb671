#include "reports/certification_report.h"

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "employees/employee_file.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/station_context.h"

namespace tribolog {

bool GenerateCertificationReport(StationContext& station, ReportRequest& request) {
    UserInterface& ui = station.ui;
    BusyPointer busy(ui);
    ReloadEmployeeFileIfChanged(station.config, station.employees, ui, station.clock);
    const DateTime now = station.clock.Now();
    const Date day = request.ReportDate.value_or(kNoReportDate);
    const EmployeeTable& table = station.employees;
    const std::string separator = LocaleDateSeparator(station.formats);

    auto passes = [&](int row) {
        const EmployeeRecord& e = table.rows[row];
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(e.Id, request.ReportWorkGroup) && e.CertExpiration <= day;
    };

    std::string txt;
    AddLine(txt, " " + station.config.CompanyName + " ESD Protection Test Certification Report for " +
                     station.formats.LongDate(day) + "    as of " + TitleStamp(now, station.formats));
    AddLine(txt, "");
    AddLine(txt, "");
    AddLine(txt, "  #         USER             ID#         TYPE  CERTIFICATION EXPIRATION DATE");
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        AddLine(txt, FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id) + e.CertType + ", " +
                         FormatMDYyyy(e.CertExpiration, separator));
    }
    if (!ReplaceFile(station.config.ReportTxtPath("CERTIF"), txt)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening certification report file to write");
        return false;
    }

    std::string csv;
    AddLine(csv, FormatMmDdYyyy(day, separator));
    written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        AddLine(csv, SignSpace(++written) + ", " + e.FullName + ", " + e.Id + ", " + e.CertType + ", " +
                         FormatMDYy(e.CertExpiration, separator));
    }
    if (!ReplaceFile(station.config.ReportCsvPath("CERTIF"), csv)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening certification report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace tribolog
