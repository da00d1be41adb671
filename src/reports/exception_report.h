#pragma once
// The exception reports of one day: employees whose protection was not shown to be in order. The plain report
// counts every test of ReportDate; the not-tested-twice report counts the twelve hours up to the current time of
// day and also wants two tests more than three hours apart. Both write EXCEPT.TXT and EXCEPT.CSV.

namespace tribolog {

struct StationContext;
struct ReportRequest;

bool GenerateExceptionReport(StationContext& station, ReportRequest& request);
bool GenerateTwiceTestedReport(StationContext& station, ReportRequest& request);

}  // namespace tribolog
