#pragma once
// The monthly vacation report: the leave letter of every day of ReportMonth for each employee (or one work
// group, or one employee); "A" (available) is written "-".

namespace tribolog {

struct StationContext;
struct ReportRequest;

// Replaces VACATION.TXT and VACATION.CSV.
bool GenerateVacationReport(StationContext& station, ReportRequest& request);

}  // namespace tribolog
