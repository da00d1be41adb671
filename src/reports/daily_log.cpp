#include "reports/daily_log.h"

#include <functional>
#include <mutex>
#include <vector>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/line_parts.h"
#include "reports/date_text_cache.h"
#include "reports/log_record_fields.h"
#include "reports/name_column.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/station_config.h"

namespace tribolog {

std::string AlignLogLineRest(std::string_view rest) {
    std::string out, scratch;
    AppendAlignedLogLineRest(out, rest, scratch);
    return out;
}

void AppendAlignedLogLineRest(std::string& out, std::string_view rest, std::string& s) {
    s.assign(rest);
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
    out += s;
}

namespace {

struct LogReportKind {
    Date first, last;  // the dates reported; reading stops at a record after `last`
    // Whether a record of those dates is reported.
    std::function<bool(const LogLineParts&)> wanted;
};

// The short date of each record's date; the date formats are used one thread at a time.
class ShortDates {
public:
    ShortDates(const DateFormats& formats, std::mutex& lock) : formats_(formats), lock_(lock) {}
    const std::string& Of(const Date& date) {
        if (!valid_ || date != last_) {
            std::lock_guard<std::mutex> hold(lock_);
            text_ = formats_.ShortDate(date);
            last_ = date;
            valid_ = true;
        }
        return text_;
    }

private:
    const DateFormats& formats_;
    std::mutex& lock_;
    bool valid_ = false;
    Date last_;
    std::string text_;
};

struct LogReportPart {
    PartOutput txt, csv;
    bool stopped = false;  // reading ended here: later parts do not count
    bool failed = false;
};

void ReadLogReportPart(LineReader& log, const LogReportKind& kind, int currentYear, ShortDates shortDates,
                       LogReportPart& part) {
    DateTextCache dates(currentYear);
    std::string line, scratch;
    std::string_view raw;
    LogLineParts p;
    while (log.Next(raw)) {
        const auto date = dates.Parse(TestRecordDateField(raw));
        if (!date) continue;
        const bool after = *date > kind.last;
        if (!after && *date < kind.first) continue;
        if (!SplitLogLine(raw, p)) continue;
        if (after) {
            part.stopped = true;
            break;
        }
        if (!kind.wanted(p)) continue;
        const std::string& shortDate = shortDates.Of(*date);

        line.assign(p.Head);
        line += ' ';
        line += shortDate;
        line += ", ";
        line.append(p.Rest);
        part.csv.WriteLine(line);

        line.clear();
        AppendNameColumn(line, p.LastName, p.FirstName, p.Id);
        line += ", ";
        line += shortDate;
        line += ", ";
        AppendAlignedLogLineRest(line, p.Rest, scratch);
        part.txt.WriteLine(line);
    }
    part.failed = !log.IsOpen() || log.Failed();
}

BuiltReport BuildLogReport(const ReportSources& sources, const LogReportKind& kind, ReportSink& txt, ReportSink& csv) {
    BuiltReport report;
    const auto cut = CutIntoLineParts(sources.config.LogPath);
    if (!cut) {
        // Both report files are left empty, so the window never shows an earlier report under this one's title.
        report.files = ReportFiles::EmptyBoth;
        report.worked = false;
        report.failure = " Error opening Log file to read for daily report";
        return report;
    }
    // The log is read in parts at once. The first part writes into the report as it reads, the others keep their
    // lines until the parts before them are in.
    std::vector<LogReportPart> parts;
    parts.reserve(cut->size());
    for (size_t i = 0; i < cut->size(); ++i) {
        parts.push_back(i == 0 ? LogReportPart{txt.FirstPart(), csv.FirstPart()}
                               : LogReportPart{txt.LaterPart(), csv.LaterPart()});
    }
    std::mutex dateFormatsLock;
    ReadLineParts(*cut, [&](size_t i, LineReader& log) {
        ReadLogReportPart(log, kind, sources.now.date.year, ShortDates(sources.formats, dateFormatsLock), parts[i]);
    });
    bool readFailed = false;
    for (LogReportPart& part : parts) {
        txt.Add(part.txt);
        csv.Add(part.csv);
        readFailed = readFailed || part.failed;
        if (part.stopped) break;
    }
    if (readFailed) {
        report.worked = false;
        report.failure = " Error Generating Daily Log";
    }
    return report;
}

}  // namespace

BuiltReport BuildDailyLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                          ReportSink& csv) {
    const Date day = request.ReportDate.value_or(kNoReportDate);
    const std::string& group = request.ReportWorkGroup;
    return BuildLogReport(
        sources, {day, day, [&](const LogLineParts& p) { return PassesWorkGroupFilter(p.Id, group); }}, txt, csv);
}

BuiltReport BuildIndividualLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                               ReportSink& csv) {
    const Date start = request.ReportStartDate.value_or(kNoReportDate);
    const Date stop = request.ReportStopDate.value_or(kNoReportDate);
    const std::string& name = request.ReportEmployeeName;
    // Each thread compares the record's name in place.
    return BuildLogReport(sources,
                          {start, stop,
                           [&](const LogLineParts& p) {
                               if (name.empty()) return true;
                               return name.size() == p.LastName.size() + 2 + p.FirstName.size() &&
                                      name.compare(0, p.LastName.size(), p.LastName) == 0 &&
                                      name.compare(p.LastName.size(), 2, ", ") == 0 &&
                                      name.compare(p.LastName.size() + 2, std::string::npos, p.FirstName) == 0;
                           }},
                          txt, csv);
}

}  // namespace tribolog
