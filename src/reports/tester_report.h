#pragma once
// The report "Tests since last good verification": every test of this station after the registered tester's
// last PASS and, when a verification failed after it, the tests between that PASS and the FAIL, whose validity
// must be assessed. Reads SITE.INI [tester], TesterLog.txt and the station's LogHist.txt and Log.txt.

#include "reports/report_catalogue.h"

namespace tribolog {

// TESTER.TXT and TESTER.CSV.
BuiltReport BuildTesterReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                              ReportSink& csv);

}  // namespace tribolog
