/*
 * Filters the employee table by certification date, work group and, if asked, a single row, then
 * writes the result as a text table and as CSV. One filter serves both passes over the table, so
 * the files list the same people in the same order under the same numbers. The log is not read,
 * and there is no failure path.
 */
#include "reports/certification_report.h"

#include "base/date_formats.h"
#include "base/number_format.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/employee_table.h"
#include "station/station_config.h"

namespace tribolog {

BuiltReport BuildCertificationReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txtSink,
                                     ReportSink& csvSink) {
    // A request without a date falls back to kNoReportDate, which then serves as the cut-off in
    // the filter and as the date in both headings.
    const Date day = request.ReportDate.value_or(kNoReportDate);
    const EmployeeTable& table = sources.employees;
    const DateFormats& formats = sources.formats;
    const std::string separator = LocaleDateSeparator(formats);
    auto passes = [&](int row) {
        const EmployeeRecord& e = table.rows[row];
        // An employee index of -1 selects everyone. The cut-off day itself counts: a certification
        // that expires on the report date is listed, one that expires a day later is not.
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(e.Id, request.ReportWorkGroup) && e.CertExpiration <= day;
    };

    std::string txt;
    AddLine(txt, " " + sources.config.CompanyName + " ESD Protection Test Certification Report for " +
                     formats.LongDate(day) + "    as of " + TitleStamp(sources.now, formats));
    AddLine(txt, "");
    AddLine(txt, "");
    AddLine(txt, "  #         USER             ID#         TYPE  CERTIFICATION EXPIRATION DATE");
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        // The number goes up only for rows that pass, so the list runs 1, 2, 3 without gaps
        // whatever the table rows are.
        AddLine(txt, FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id) + e.CertType + ", " +
                         FormatMDYyyy(e.CertExpiration, separator));
    }

    std::string csv;
    AddLine(csv, FormatMmDdYyyy(day, separator));
    // Starts the count again so that the CSV numbers match those of the text file.
    written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        AddLine(csv, SignSpace(++written) + ", " + e.FullName + ", " + e.Id + ", " + e.CertType + ", " +
                         FormatMDYy(e.CertExpiration, separator));
    }
    txtSink.Write(txt);
    csvSink.Write(csv);
    return {};
}

}  // namespace tribolog
