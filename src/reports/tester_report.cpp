/*
 * Sorts a station's logged tests by how far the registered tester's verifications can vouch for
 * them, and writes the result as text and as CSV. The tester's id picks its entries out of the
 * tester log; put in time order, these yield two limits, the last PASS and the first FAIL after
 * it. Each log record's time against those limits decides whether it is left out, in doubt or
 * later. Both sinks are written at the very end, so a return on an error leaves them untouched.
 */
#include "reports/tester_report.h"

#include <algorithm>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "reports/report_dates.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "station/log_record_fields.h"
#include "station/site_settings.h"
#include "station/station_config.h"
#include "testing/tester_register.h"

namespace tribolog {
namespace {

// Gives nothing unless the head, the date and the time can be read, and the caller passes over a
// line that gives nothing. The length of eight is tested before the substr calls that rely on it:
// "13:05:09" yields 13, 5 and 9 from positions 0, 3 and 6.
std::optional<DateTime> RecordTime(std::string_view line) {
    TestRecordFields f;
    std::string_view rest;
    if (!ReadTestRecordHead(line, f, rest)) return std::nullopt;
    ReadTestRecordResults(rest, f);
    auto date = ParseExactDateText(f.Date, 2000);
    long h = 0, m = 0, s = 0;
    if (!date || f.Time.size() != 8 || !ParseWholeNumber(f.Time.substr(0, 2), 0, 23, h) ||
        !ParseWholeNumber(f.Time.substr(3, 2), 0, 59, m) || !ParseWholeNumber(f.Time.substr(6, 2), 0, 59, s)) {
        return std::nullopt;
    }
    return DateTime{*date, {static_cast<int>(h), static_cast<int>(m), static_cast<int>(s)}};
}

// The record's fields without their padding, as the other reports' CSV files write them.
std::string CsvFields(std::string_view line) {
    std::string out;
    for (std::string_view field : SplitCommas(line)) {
        if (!out.empty()) out += ", ";
        out += TrimView(field);
    }
    return out;
}

std::string When(const TesterVerification& v, const DateFormats& formats) {
    return formats.ShortDate(v.at.date) + " " + FormatHhMmSs(v.at.time);
}

}  // namespace

BuiltReport BuildTesterReport(const ReportSources& sources, const ReportRequest&, ReportSink& txtSink,
                              ReportSink& csvSink) {
    const StationConfig& config = sources.config;
    BuiltReport built;
    auto tester = ReadTesterSettings(SiteSettings::Load(config.AppDir), config);
    if (!tester || !tester->Registered()) {
        built.files = ReportFiles::Keep;
        built.worked = false;
        // Settings that could not be read give their own message; settings without a registered
        // tester give the fixed text.
        built.failure = tester ? kNoTesterText : tester.Message();
        return built;
    }
    auto log = ReadTesterLog(TesterLogPath(config));
    if (!log) {
        built.files = ReportFiles::Keep;
        built.worked = false;
        built.failure = log.Message();
        return built;
    }
    std::vector<TesterVerification> checks;
    for (TesterVerification& v : log.Value()) {
        if (v.testerId == tester->id) checks.push_back(std::move(v));
    }
    // Entries with equal times keep their order in the tester log, so of two PASS entries at one
    // time the later one in the log becomes lastGood.
    std::stable_sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    // The last PASS, and the first FAIL after it: the tests between them are the ones in doubt.
    const TesterVerification* lastGood = nullptr;
    // lastGood and failed point into checks, which must not grow or be sorted again from here on.
    for (const TesterVerification& v : checks) {
        if (v.passed) lastGood = &v;
    }
    const TesterVerification* failed = nullptr;
    for (const TesterVerification& v : checks) {
        if (!v.passed && (!lastGood || v.at > lastGood->at)) {
            failed = &v;
            break;
        }
    }

    std::vector<std::string> inDoubt, since;
    // The history is read before the current log and nothing is sorted afterwards, so the report
    // keeps the order of the files.
    for (const std::string& path : {config.LogDir + "LogHist.txt", config.LogPath}) {
        const std::string resolved = ResolvePath(path);
        if (!FileExists(resolved)) continue;
        LineReader reader(resolved);
        if (!reader.IsOpen()) {
            built.files = ReportFiles::Keep;
            built.worked = false;
            built.failure = " Error opening " + path + " to read";
            return built;
        }
        std::string_view line;
        while (reader.Next(line)) {
            auto at = RecordTime(line);
            // With a PASS at 08:00:00 and a FAIL at 12:00:00, a test at 08:00:00 is dropped, one
            // at 12:00:00 is in doubt and one at 12:00:01 goes to since. Without a FAIL, whatever
            // follows the PASS goes to since; without a PASS, no record is too old.
            if (!at || (lastGood && *at <= lastGood->at)) continue;
            if (failed && *at <= failed->at) {
                inDoubt.emplace_back(line);
            } else {
                since.emplace_back(line);
            }
        }
    }

    const DateFormats& formats = sources.formats;
    std::string txt;
    AddLine(txt, " " + config.CompanyName + " Tests since last good verification of tester " + tester->id +
                     "    as of " + TitleStamp(sources.now, formats));
    AddLine(txt, "");
    AddLine(txt, " Last good verification: " +
                     (lastGood ? When(*lastGood, formats) + " by " + lastGood->by : std::string("none on record")));
    if (failed) AddLine(txt, " Failed verification:    " + When(*failed, formats) + " by " + failed->by);
    AddLine(txt, "");
    if (failed) {
        AddLine(txt, " Tests between the last good verification and the failed one, whose validity must be assessed:" +
                         SignSpace(static_cast<long>(inDoubt.size())));
        for (const std::string& line : inDoubt) AddLine(txt, line);
        AddLine(txt, "");
        AddLine(txt, " Tests since the failed verification:" + SignSpace(static_cast<long>(since.size())));
    } else {
        AddLine(txt, " Tests since the last good verification:" + SignSpace(static_cast<long>(since.size())));
    }
    for (const std::string& line : since) AddLine(txt, line);

    std::string csv;
    // The first row holds the tester's id and both limits; a limit that was not found leaves its
    // field empty.
    AddLine(csv, tester->id + ", " +
                     (lastGood ? FormatMmDdYyyy(lastGood->at.date) + " " + FormatHhMmSs(lastGood->at.time) : "") +
                     ", " + (failed ? FormatMmDdYyyy(failed->at.date) + " " + FormatHhMmSs(failed->at.time) : ""));
    for (const std::string& line : inDoubt) AddLine(csv, "ASSESS, " + CsvFields(line));
    for (const std::string& line : since)
        AddLine(csv, std::string(failed ? "AFTERFAIL, " : "SINCE, ") + CsvFields(line));
    txtSink.Write(txt);
    csvSink.Write(csv);
    return built;
}

}  // namespace tribolog
