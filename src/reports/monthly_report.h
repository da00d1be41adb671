#pragma once
// The monthly test report: one row per employee with the wrist, left heel and right heel codes of every day of
// ReportMonth, then the names of the month's records that are no longer in the employee file.

namespace tribolog {

struct StationContext;
struct ReportRequest;

// Replaces REPORT.TXT and REPORT.CSV; reports its own failures.
bool GenerateMonthlyReport(StationContext& station, ReportRequest& request);

}  // namespace tribolog
