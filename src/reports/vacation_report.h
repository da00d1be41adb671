#pragma once
// The monthly vacation report: the leave letter of every day of ReportMonth for each employee (or one work
// group, or one employee); "A" (available) is written "-".

#include "reports/report_catalogue.h"

namespace tribolog {

// VACATION.TXT and VACATION.CSV.
BuiltReport BuildVacationReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                ReportSink& csv);

}  // namespace tribolog
