#include "reports/daily_log.h"

#include <functional>

#include "reports/date_text_cache.h"
#include "reports/name_column.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/test_record_fields.h"
#include "reports/work_group_filter.h"
#include "station/file_util.h"
#include "station/station_context.h"

namespace tribolog {

std::string AlignLogLineRest(std::string_view rest) {
    std::string s(rest);
    if (auto fail = s.find("Fail"); fail != std::string::npos) s.erase(fail, 4);
    // Positions are 0-based here; `a` starts at the first character.
    size_t a = 0;
    for (int i = 0; i < 4; ++i) {
        auto comma = s.find(',', a + 1);
        if (comma == std::string::npos) continue;
        if (comma - a < 5) {
            s.insert(comma, 5 - (comma - a), ' ');
            comma = a + 5;
        }
        a = comma;
    }
    for (int i = 0; i < 2; ++i) {
        auto comma = s.find(',', a + 1);
        if (comma == std::string::npos) continue;
        if (comma - a < 8) {
            s.insert(a + 1, 8 - (comma - a), ' ');
            comma = a + 8;
        }
        a = comma;
    }
    return s;
}

namespace {

struct LogReportKind {
    const char* fileName;
    // Whether reading stops at this date, and whether a record of this date (and line) is reported.
    std::function<bool(const Date&)> after;
    std::function<bool(const Date&, const LogLineParts&)> wanted;
};

bool GenerateLogReport(StationContext& station, const LogReportKind& kind) {
    UserInterface& ui = station.ui;
    BusyPointer busy(ui);
    const std::string txtPath = station.config.ReportTxtPath(kind.fileName);
    const std::string csvPath = station.config.ReportCsvPath(kind.fileName);
    auto fail = [&](const char* message) {
        busy.Restore();
        ui.ShowMessageBox(message);
        return false;
    };

    LineReader log(station.config.LogPath);
    if (!log.IsOpen()) {
        // Both report files are left empty, so the window never shows an earlier report under this one's title.
        if (!ReplaceFile(txtPath, "")) return fail(" Error opening daily log file to write");
        if (!ReplaceFile(csvPath, "")) return fail(" Error opening daily log .CSV file to write");
        return fail(" Error opening Log file to read for daily report");
    }

    DateTextCache dates(station.clock.Today().year);
    std::string txt, csv, line;
    std::string_view raw;
    LogLineParts p;
    while (log.Next(raw)) {
        if (!SplitLogLine(raw, p)) continue;
        const auto date = dates.Parse(p.DateText);
        if (!date) continue;
        if (kind.after(*date)) break;
        if (!kind.wanted(*date, p)) continue;
        const std::string shortDate = station.formats.ShortDate(*date);

        line.assign(p.Head);
        line += ' ';
        line += shortDate;
        line += ", ";
        line.append(p.Rest);
        AddLine(csv, line);

        line = FormatNameColumn(p.LastName, p.FirstName, p.Id);
        line += ", ";
        line += shortDate;
        line += ", ";
        line += AlignLogLineRest(p.Rest);
        AddLine(txt, line);
    }
    const bool readFailed = log.Failed();
    if (!ReplaceFile(txtPath, txt)) return fail(" Error opening daily log file to write");
    if (!ReplaceFile(csvPath, csv)) {
        ReplaceFile(txtPath, "");  // the text file is opened (emptied) before the .CSV file, and nothing follows
        return fail(" Error opening daily log .CSV file to write");
    }
    if (readFailed) return fail(" Error Generating Daily Log");
    return true;
}

}  // namespace

bool GenerateDailyLog(StationContext& station, ReportRequest& request) {
    const Date day = request.ReportDate.value_or(kNoReportDate);
    const std::string group = request.ReportWorkGroup;
    return GenerateLogReport(station, {"DAILY", [&](const Date& d) { return d > day; },
                                       [&](const Date& d, const LogLineParts& p) {
                                           return d == day && PassesWorkGroupFilter(p.Id, group);
                                       }});
}

bool GenerateIndividualLog(StationContext& station, ReportRequest& request) {
    const Date start = request.ReportStartDate.value_or(kNoReportDate);
    const Date stop = request.ReportStopDate.value_or(kNoReportDate);
    const std::string& name = request.ReportEmployeeName;
    std::string recordName;
    return GenerateLogReport(station, {"INDIV", [&](const Date& d) { return d > stop; },
                                       [&](const Date& d, const LogLineParts& p) {
                                           if (d < start || d > stop) return false;
                                           if (name.empty()) return true;
                                           recordName.assign(p.LastName);
                                           recordName += ", ";
                                           recordName.append(p.FirstName);
                                           return recordName == name;
                                       }});
}

}  // namespace tribolog
