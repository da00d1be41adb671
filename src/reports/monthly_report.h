#pragma once
// The monthly test report: one row per employee with the wrist, left heel and right heel codes of every day of
// ReportMonth, then the names of the month's records that are no longer in the employee file.

#include "reports/report_catalogue.h"

namespace tribolog {

// REPORT.TXT and REPORT.CSV.
BuiltReport BuildMonthlyReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                               ReportSink& csv);

}  // namespace tribolog
