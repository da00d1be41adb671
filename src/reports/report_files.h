#pragma once
// Keeping a report in its two files, for the callers that keep them (the menus, the scheduler, the CLI): the
// files are replaced whole, and what the user is to be told comes back in the order it is to be shown.

#include <vector>

#include "reports/report_catalogue.h"

namespace tribolog {

struct SavedReport {
    std::vector<ReportMessage> messages;
    bool worked = false;  // the report is in its files
};

// Replaces the files as `built` says: the .TXT file first, the .CSV file only once that worked. A file that
// could not be written is told instead of the report's own failure.
SavedReport SaveReportFiles(const ReportDefinition& report, const BuiltReport& built, const StationConfig& config);

// Builds the report and keeps it in its files.
SavedReport MakeReportFiles(const ReportDefinition& report, const ReportSources& sources, const ReportRequest& request);

}  // namespace tribolog
