#pragma once
// The daily log (every test of ReportDate, optionally of one work group) and the individual log (every test
// from ReportStartDate to ReportStopDate, optionally of one person): one reformatted line per test in the .TXT
// file, a nearly unchanged copy in the .CSV file. Records of people no longer in the employee file count too.

#include <string>
#include <string_view>

#include "reports/report_catalogue.h"

namespace tribolog {

// DAILY.TXT and DAILY.CSV.
BuiltReport BuildDailyLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt, ReportSink& csv);
// INDIV.TXT and INDIV.CSV.
BuiltReport BuildIndividualLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                               ReportSink& csv);

// The result fields of a log line (everything after its date) as the text reports align them: "ComFail" reads
// "Com", the time and status fields end five places apart, the wrist and left heel resistances are right-aligned.
std::string AlignLogLineRest(std::string_view rest);
// The same written at `to`, which has room for rest.size() + kAlignedRestGrowth characters; returns the end.
constexpr size_t kAlignedRestGrowth = 4 * 4 + 2 * 7;
char* WriteAlignedLogLineRest(char* to, std::string_view rest);

}  // namespace tribolog
