#include "reports/report_files.h"

#include "base/file_util.h"
#include "base/result.h"
#include "reports/report_sink.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

// A report file's rewrite and the sink the report writes it through.
struct ReportFile {
    explicit ReportFile(const std::string& target) : path(target), rewrite(target), sink(rewrite) {
        rewrite.SkipHash();  // nothing compares a report file with what was written into it
    }
    std::string path;
    DurableFileWriter rewrite;
    ReportSink sink;

    bool Commit() { return !sink.Failed() && rewrite.Commit(); }
};

Result<void> PutInPlace(const ReportDefinition& report, ReportFiles files, ReportFile& txt, ReportFile& csv) {
    if (files != ReportFiles::Write) {
        txt.rewrite.Abandon();
        csv.rewrite.Abandon();
    }
    switch (files) {
        case ReportFiles::Keep:
            return {};
        case ReportFiles::EmptyText:
            ReplaceFile(txt.path, "");  // the report's own failure says what went wrong
            return {};
        case ReportFiles::EmptyBoth:
            if (!ReplaceFile(txt.path, "")) return Failure{report.writeErrors.txt};
            if (!ReplaceFile(csv.path, "")) return Failure{report.writeErrors.csv};
            return {};
        case ReportFiles::Write:
            break;
    }
    csv.rewrite.StartWriteback();  // the disk writes it while the text file's fsync waits
    if (!txt.Commit()) return Failure{report.writeErrors.txt};
    if (!csv.Commit()) {
        // The text file alone would pass for a whole report.
        if (report.emptyTextWhenCsvFails) ReplaceFile(txt.path, "");
        return Failure{report.writeErrors.csv};
    }
    return {};
}

}  // namespace

SavedReport MakeReportFiles(const ReportDefinition& report, const ReportSources& sources,
                            const ReportRequest& request) {
    const StationConfig& config = sources.config;
    ReportFile txt(config.ReportTxtPath(report.fileBase));
    ReportFile csv(config.ReportCsvPath(report.fileBase));
    const BuiltReport built = report.build(sources, request, txt.sink, csv.sink);
    SavedReport saved;
    saved.messages = built.notices;
    const Result<void> placed = PutInPlace(report, built.files, txt, csv);
    if (!placed) {
        saved.messages.push_back({placed.Message()});
        return saved;
    }
    if (!built.worked && !built.failure.empty()) saved.messages.push_back({built.failure});
    saved.worked = built.worked;
    return saved;
}

}  // namespace tribolog
