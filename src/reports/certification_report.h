#pragma once
// The certification expiration report: employees whose certification expires on or before ReportDate. Reads the
// employee table only.

#include "reports/report_catalogue.h"

namespace tribolog {

// CERTIF.TXT and CERTIF.CSV.
BuiltReport BuildCertificationReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                     ReportSink& csv);

}  // namespace tribolog
