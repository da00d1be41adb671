#include "reports/report_presentation.h"

#include "reports/report_catalogue.h"
#include "station/station_config.h"

namespace tribolog {

namespace {
constexpr const char* kColumns =
    "LastName, FirstName, ID#, Date, Time, WristStat, LeftStat, RightStat, WristMegs, LeftMegs, RightMegs\r\n";
constexpr const char* kStatKey =
    "          Stat key: ok=in range, hi=resistance too high, lo=resistance too low, -=not used\r\n";
}  // namespace

std::string RecordHeaderText() {
    return std::string(kColumns) + kStatKey + "\r\n";
}

std::string LogHeaderText() {
    return std::string(kColumns) + kStatKey + "                    Date is in mm-dd-yyyy format\r\n\r\n";
}

ReportPresentation PresentationFor(ReportEntry entry, const StationConfig& config, const std::string& stamp) {
    ReportPresentation p;
    p.windowFontSize = config.PrinterFontSize;
    p.printerFontSize = config.PrinterFontSize;
    const std::string company = config.CompanyName + " as of " + stamp;
    switch (entry) {
        case ReportEntry::Monthly:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Monthly).fileBase);
            p.caption = "ISO-9000 ESD Protection Monthly Test Report";
            p.macroName = "Report.bat";
            p.landscape = true;
            break;
        case ReportEntry::EntireLog:
            p.path = config.LogPath;
            p.caption = "ISO-9000 ESD Protection Test Log   " + company;
            p.macroName = "ViewLog.bat";
            p.header = LogHeaderText();
            p.windowFontSize = config.PrinterFontSize + 1;
            p.printerFontSize = config.PrinterFontSize + 2;
            break;
        case ReportEntry::Daily:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Daily).fileBase);
            p.caption = "ISO-9000 ESD Protection Daily Log Report   " + company;
            p.macroName = "LogRep.bat";
            p.header = RecordHeaderText();
            break;
        case ReportEntry::Individual:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Individual).fileBase);
            p.caption = "ISO-9000 ESD Protection Individual Log Report   " + company;
            p.macroName = "Indiv.bat";
            p.header = RecordHeaderText();
            break;
        case ReportEntry::Exceptions:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Exceptions).fileBase);
            p.caption = "ISO-9000 ESD Protection Exceptions Test Report";
            p.macroName = "Except.bat";
            break;
        case ReportEntry::Certification:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Certification).fileBase);
            p.caption = "ISO-9000 ESD Protection Certification Expiration Report";
            p.macroName = "Certif.bat";
            break;
        case ReportEntry::Attendance:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Attendance).fileBase);
            p.caption = "ISO-9000 ESD Attendance Report   " + company;
            p.macroName = "Attend.bat";
            break;
        case ReportEntry::Vacation:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Vacation).fileBase);
            p.caption = "ISO-9000 ESD Protection Monthly Vacation";
            p.macroName = "Vacation.bat";
            break;
        case ReportEntry::Tester:
            p.path = config.ReportTxtPath(ReportDefinitionOf(ReportId::Tester).fileBase);
            p.caption = "ISO-9000 ESD Protection Tests Since Last Good Verification   " + company;
            p.macroName = "Tester.bat";
            break;
    }
    return p;
}

}  // namespace tribolog
