#pragma once
// The individual attendance report: one employee's leave letters for the year as a grid of months and days,
// with "*" on every day of the entered year on which the test log shows a test.

#include <string>

namespace tribolog {

struct StationContext;
struct ReportRequest;
struct EmployeeRecord;

// Asks "Year?", then replaces ATTEND.TXT and ATTEND.CSV for the row ReportEmployeeIndex. Sets ReportMonth to 0
// when the year prompt was cancelled (the caller then shows nothing), else to the current month.
bool GenerateAttendanceReport(StationContext& station, ReportRequest& request);

// The month grid itself is FormatAttendanceGrid of employees/leave_summary.h, shared with the yearly summary.

}  // namespace tribolog
