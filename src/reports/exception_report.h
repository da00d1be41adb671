#pragma once
// The exception reports of one day: employees whose protection was not shown to be in order. The plain report
// counts every test of ReportDate; the not-tested-twice report counts the twelve hours up to the current time of
// day and also wants two tests more than three hours apart. Both are EXCEPT.TXT and EXCEPT.CSV.

#include "reports/report_catalogue.h"

namespace tribolog {

BuiltReport BuildExceptionReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                 ReportSink& csv);
BuiltReport BuildTwiceTestedReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                   ReportSink& csv);

}  // namespace tribolog
