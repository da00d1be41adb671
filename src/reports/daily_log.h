#pragma once
// The daily log (every test of ReportDate, optionally of one work group) and the individual log (every test
// from ReportStartDate to ReportStopDate, optionally of one person): one reformatted line per test in the .TXT
// file, a nearly unchanged copy in the .CSV file. Records of people no longer in the employee file count too.

#include <string>
#include <string_view>

namespace tribolog {

struct StationContext;
struct ReportRequest;

// Replaces DAILY.TXT and DAILY.CSV.
bool GenerateDailyLog(StationContext& station, ReportRequest& request);
// Replaces INDIV.TXT and INDIV.CSV.
bool GenerateIndividualLog(StationContext& station, ReportRequest& request);

// The result fields of a log line (everything after its date) as the text reports align them: "ComFail" reads
// "Com", the time and status fields end five places apart, the wrist and left heel resistances are right-aligned.
std::string AlignLogLineRest(std::string_view rest);
// The same added to `out`; `scratch` is working room kept from line to line.
void AppendAlignedLogLineRest(std::string& out, std::string_view rest, std::string& scratch);

}  // namespace tribolog
