/*
 * Turns a fixed view and the station's settings into the finished values the report window uses.
 * The catalogue-row overload and the entire-log function only choose a view and a path; both end
 * in the overload that takes a view, where caption, header and font sizes are worked out.
 */
#include "reports/report_presentation.h"

#include "reports/report_catalogue.h"
#include "station/station_config.h"

namespace tribolog {

namespace {
constexpr const char* kColumns =
    "LastName, FirstName, ID#, Date, Time, WristStat, LeftStat, RightStat, WristMegs, LeftMegs, RightMegs\r\n";
constexpr const char* kStatKey =
    "          Stat key: ok=in range, hi=resistance too high, lo=resistance too low, -=not used\r\n";

std::string HeaderText(ReportHeader header) {
    switch (header) {
        case ReportHeader::None:
            return {};
        case ReportHeader::Records:
            return RecordHeaderText();
        case ReportHeader::Log:
            return LogHeaderText();
    }
    // Reached only by a value that is none of the enumerators; it gets no header, like None.
    return {};
}
}  // namespace

std::string RecordHeaderText() {
    return std::string(kColumns) + kStatKey + "\r\n";
}

std::string LogHeaderText() {
    return std::string(kColumns) + kStatKey + "                    Date is in mm-dd-yyyy format\r\n\r\n";
}

ReportPresentation PresentationFor(const ReportView& view, const std::string& path, const StationConfig& config,
                                   const std::string& stamp) {
    ReportPresentation p;
    p.path = path;
    p.caption = view.caption;
    // No blank is put between caption and company name, so a stamped caption has to end in its
    // own, as kEntireLogView's does.
    if (view.stamped) p.caption += config.CompanyName + " as of " + stamp;
    p.macroName = view.macroName;
    p.header = HeaderText(view.header);
    // With a PrinterFontSize of 10, the entire log's steps of 1 and 2 give 11 here and 12 for the
    // printer.
    p.windowFontSize = config.PrinterFontSize + view.windowFontStep;
    p.printerFontSize = config.PrinterFontSize + view.printerFontStep;
    p.landscape = view.landscape;
    return p;
}

ReportPresentation EntireLogPresentation(const StationConfig& config, const std::string& stamp) {
    return PresentationFor(kEntireLogView, config.LogPath, config, stamp);
}

ReportPresentation PresentationFor(const ReportDefinition& report, const StationConfig& config,
                                   const std::string& stamp) {
    return PresentationFor(report.view, config.ReportTxtPath(report.fileBase), config, stamp);
}

}  // namespace tribolog
