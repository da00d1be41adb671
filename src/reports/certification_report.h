#pragma once
// The certification expiration report: employees whose certification expires on or before ReportDate. Reads the
// employee table only.

namespace tribolog {

struct StationContext;
struct ReportRequest;

// Replaces CERTIF.TXT and CERTIF.CSV.
bool GenerateCertificationReport(StationContext& station, ReportRequest& request);

}  // namespace tribolog
