#pragma once
// Making a report into its two files, for the callers that keep them (the menus, the scheduler, the CLI): the text
// goes into the files' rewrites as it is made, and what the user is to be told comes back in the order it is to be
// shown.

#include <vector>

#include "reports/report_catalogue.h"

namespace tribolog {

struct SavedReport {
    std::vector<ReportMessage> messages;
    bool worked = false;  // the report is in its files
};

// Builds the report into the rewrites of its files and puts them in place as the built report says: the .TXT
// file first, the .CSV file only once that worked. A file that could not be written is told instead of the
// report's own failure.
SavedReport MakeReportFiles(const ReportDefinition& report, const ReportSources& sources, const ReportRequest& request);

}  // namespace tribolog
