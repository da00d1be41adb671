#pragma once
// The individual attendance report: one employee's leave letters for the year as a grid of months and days,
// with "*" on every day of ReportYear on which the test log shows a test.

#include "reports/report_catalogue.h"

namespace tribolog {

// ATTEND.TXT and ATTEND.CSV for the row ReportEmployeeIndex; does not work, silently, for no row.
BuiltReport BuildAttendanceReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                  ReportSink& csv);

// The month grid itself is FormatAttendanceGrid of employees/leave_summary.h, shared with the yearly summary.

}  // namespace tribolog
