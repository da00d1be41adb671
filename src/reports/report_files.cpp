#include "reports/report_files.h"

#include "base/file_util.h"
#include "base/result.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

Result<void> WriteFiles(const ReportDefinition& report, const BuiltReport& built, const StationConfig& config) {
    const std::string txtPath = config.ReportTxtPath(report.fileBase);
    const std::string csvPath = config.ReportCsvPath(report.fileBase);
    switch (built.files) {
        case ReportFiles::Keep:
            return {};
        case ReportFiles::EmptyText:
            ReplaceFile(txtPath, "");  // the report's own failure says what went wrong
            return {};
        case ReportFiles::EmptyBoth:
            if (!ReplaceFile(txtPath, "")) return Failure{report.txtWriteError};
            if (!ReplaceFile(csvPath, "")) return Failure{report.csvWriteError};
            return {};
        case ReportFiles::Write:
            break;
    }
    if (!ReplaceFile(txtPath, built.txt)) return Failure{report.txtWriteError};
    if (!ReplaceFile(csvPath, built.csv)) {
        // The text file alone would pass for a whole report.
        if (report.emptyTextWhenCsvFails) ReplaceFile(txtPath, "");
        return Failure{report.csvWriteError};
    }
    return {};
}

}  // namespace

SavedReport SaveReportFiles(const ReportDefinition& report, const BuiltReport& built, const StationConfig& config) {
    SavedReport saved;
    saved.messages = built.notices;
    const Result<void> written = WriteFiles(report, built, config);
    if (!written) {
        saved.messages.push_back({written.Message()});
        return saved;
    }
    if (!built.worked && !built.failure.empty()) saved.messages.push_back({built.failure});
    saved.worked = built.worked;
    return saved;
}

SavedReport MakeReportFiles(const ReportDefinition& report, const ReportSources& sources,
                            const ReportRequest& request) {
    return SaveReportFiles(report, report.build(sources, request), sources.config);
}

}  // namespace tribolog
