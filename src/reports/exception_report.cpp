/*
 * Builds the exception report in two forms, the plain one for a day and the not-tested-twice one,
 * both through BuildExceptions with the flag `twice`. ReadExceptionDays has one ExceptionScan read
 * the parts of the log, each into its own ExceptionPart, and overlays them in file order into one
 * EmployeeDay per table row. ExceptionLayout hands those finished days to ExceptionText and
 * ExceptionCsv, which choose their rows by different rules. A row number is the same index in the
 * table and in `days`, so the table must not change while a report is built.
 */
#include "reports/exception_report.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/date_formats.h"
#include "base/date_text_cache.h"
#include "base/file_util.h"
#include "base/line_parts.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "reports/day_status.h"
#include "reports/employee_name_index.h"
#include "reports/exception_rules.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/employee_table.h"
#include "station/log_record_fields.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

constexpr long kSecondsPerDay = 86400;
constexpr long long kBeforeAnyMoment = LLONG_MIN;
constexpr long long kAfterAnyMoment = LLONG_MAX;

// One employee's codes and the span of his tests. The two moments start at opposite extremes, so
// the first real test replaces both, and neither extreme lies inside a window. They stay there in
// the plain report, which collects codes only.
struct EmployeeDay {
    DayStatus status;
    long long firstTest = kAfterAnyMoment;  // seconds since 1970, local time
    long long lastTest = kBeforeAnyMoment;
    bool testedTwice = false;
};

// Whole days plus the time of day: 07:30 on the day with serial 1 is 86400 + 25200 + 1800 =
// 113400.
long long MomentOf(const Date& date, int hour, int minute) {
    return static_cast<long long>(date.Serial()) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// The second modulo keeps the remainder positive for moments before 1970: -60 becomes 86340, which
// is 23:59.
std::string HhMmOf(long long moment) {
    const long long secondsOfDay = ((moment % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return FormatHhMm(static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60));
}

// The day's tests as one part of the log shows them; strap codes of 0 are ones this part did not set.
struct ExceptionPart {
    size_t rows = 0;
    std::vector<EmployeeDay> days;  // made at the part's first record of the report's days: most parts have none
    // Makes entries for all rows at the first call, so `rows` must be set before and `row` must be
    // below it. The codes start at 0 and not at the "-" of a new DayStatus, because "-" would
    // count as a finding and overwrite the codes of earlier parts in the merge.
    EmployeeDay& Day(int row) {
        if (days.empty()) {
            EmployeeDay untouched;
            untouched.status = DayStatus{0, 0, 0};
            days.assign(rows, untouched);
        }
        return days[static_cast<size_t>(row)];
    }
    bool stopped = false;  // reading ended here: later parts do not count
    bool failed = false;
};

// What every part's reading shares. Read is const and keeps its name and date caches as locals, so
// one scan can serve several readers at once; what it finds goes only into the part it was given.
struct ExceptionScan {
    const EmployeeNameIndex& index;
    Date day;
    bool twice;
    int currentYear;
    long long windowStart, windowEnd;
    bool InWindow(long long t) const { return t > windowStart && t < windowEnd; }

    void Read(LineReader& log, ExceptionPart& part) const {
        RecordNameCache names(index);
        DateTextCache dates(currentYear);
        // A record two days or more before the report day is outside the twelve hours before any time of it.
        const Date firstWindowDay = day.AddDays(-1);
        std::string_view line, rest;
        TestRecordFields f;
        while (log.Next(line)) {
            const auto date = dates.Parse(TestRecordDateField(line));
            if (!date) continue;
            // The reading relies on the log being in date order: the first test record after the
            // report day ends it. A line with a later date whose head cannot be read is passed
            // over and does not end it.
            if (*date > day) {
                if (!ReadTestRecordHead(line, f, rest)) continue;
                part.stopped = true;
                break;
            }
            // The not-tested-twice form also needs the day before, since its window may begin
            // there; the plain form takes the report day alone.
            if (twice ? *date < firstWindowDay : *date != day) continue;
            if (!ReadTestRecordHead(line, f, rest)) continue;
            if (!twice) {
                const int row = names.Find(f.LastName, f.FirstName).row;
                if (row >= 0) {
                    ReadTestRecordResults(rest, f);
                    ApplyStatusFields(part.Day(row).status, f.Wrist, f.Left, f.Right);
                }
                continue;
            }
            // Here the results are read before the name is looked up, because the time is among
            // them and decides whether the record counts at all.
            ReadTestRecordResults(rest, f);
            int hour, minute;
            ReadRecordHourMinute(f.Time, hour, minute);
            const long long moment = MomentOf(*date, hour, minute);
            if (!InWindow(moment)) continue;
            const int row = names.Find(f.LastName, f.FirstName).row;
            if (row < 0) continue;
            EmployeeDay& d = part.Day(row);
            // Two separate tests and no else: an employee's first record has to set both moments.
            if (moment < d.firstTest) d.firstTest = moment;
            if (moment > d.lastTest) d.lastTest = moment;
            ApplyStatusFields(d.status, f.Wrist, f.Left, f.Right);
        }
        // The loop ends the same way at the end of the part and on a read error, so the reader is
        // asked afterwards which it was.
        part.failed = !log.IsOpen() || log.Failed();
    }
};

// The report day of every row of the table; nullopt when the log could not be read.
std::optional<std::vector<EmployeeDay>> ReadExceptionDays(const std::string& logPath, const EmployeeTable& table,
                                                          const ExceptionScan& scan) {
    std::vector<EmployeeDay> days(table.rows.size());
    // Every row gets its starting codes from the table, so an employee without a single record
    // still has a day to report.
    for (size_t row = 0; row < days.size(); ++row) days[row].status = InitialExceptionStatus(table.rows[row]);
    // The log is read in parts at once; the parts' findings are laid over each other in file order.
    // The report's days are most often the end of the log: finer parts share that work out between the cores.
    constexpr unsigned kPartsPerReader = 4;
    const auto cut = CutIntoLineParts(logPath, kPartsPerReader);
    if (!cut) return std::nullopt;
    std::vector<ExceptionPart> parts(cut->size());
    // Set before the reading starts, because Day sizes its entries from it. Each reader then
    // touches only its own parts[i], so no lock is needed.
    for (auto& part : parts) part.rows = days.size();
    ReadLineParts(*cut, [&](size_t i, LineReader& log) { scan.Read(log, parts[i]); });
    if (std::any_of(parts.begin(), parts.end(), [](auto& p) { return p.failed; })) return std::nullopt;
    for (const ExceptionPart& part : parts) {
        for (size_t row = 0; row < part.days.size(); ++row) {
            const EmployeeDay& later = part.days[row];
            EmployeeDay& d = days[row];
            // A code of 0 leaves the earlier one standing: if one part set W to "H" and L to "g"
            // and the next sets only W to "g", the day ends with "g" for both.
            if (later.status.W) d.status.W = later.status.W;
            if (later.status.L) d.status.L = later.status.L;
            if (later.status.R) d.status.R = later.status.R;
            d.firstTest = std::min(d.firstTest, later.firstTest);
            d.lastTest = std::max(d.lastTest, later.lastTest);
        }
        // Later parts were read as well, but their records lie behind the point where a single
        // reading from the start would have ended.
        if (part.stopped) break;
    }
    // The spread of an employee's tests only grows as they are read, so whether it ever passed three hours is
    // whether it does at the end.
    for (EmployeeDay& d : days) d.testedTwice = d.lastTest != kBeforeAnyMoment && d.lastTest - d.firstTest > 3 * 3600;
    for (size_t row = 0; row < days.size(); ++row) ApplyNotRequiredCorrection(days[row].status, table.rows[row]);
    return days;
}

// The finished days with what both outputs need to choose and show a row. It holds references
// only, so the sources, the request and the days must outlive it.
struct ExceptionLayout {
    const ReportSources& sources;
    const ReportRequest& request;
    const std::vector<EmployeeDay>& days;
    Date day;
    bool twice;
    long long windowStart, windowEnd;

    bool InWindow(long long t) const { return t > windowStart && t < windowEnd; }
    std::string ShownCodes(int row) const {
        return ShownExceptionCodes(days[row].status, sources.employees.rows[row], day);
    }
    // False for an employee without tests, whose firstTest is still kAfterAnyMoment.
    bool FirstQualifies(int row) const { return InWindow(days[row].firstTest); }
    bool LastQualifies(int row) const {
        // With a single test both moments are equal, and the time is then shown once, as the
        // first.
        return InWindow(days[row].lastTest) && days[row].lastTest > days[row].firstTest;
    }
    bool EmployeeSelected(int row) const {
        return request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row;
    }
};

void AddExceptionTitle(std::string& txt, const ExceptionLayout& x, const std::string& stamp) {
    const ReportSources& s = x.sources;
    AddLine(txt, " " + s.config.CompanyName +
                     (x.twice ? " ESD Protection Twice Tested Exception Report for "
                              : " ESD Protection Test Exception Report for ") +
                     s.formats.LongDate(x.day) + "    as of " + stamp);
    std::string second = "    For Wrist strap, Left Heel, and Right Heel";
    const ReportRequest& r = x.request;
    if (r.ExceptionWindowStart > TimeOfDay{0, 0, 0} || r.ExceptionWindowEnd < TimeOfDay{23, 59, 59}) {
        second += "  from " + FormatHourMinuteBare(r.ExceptionWindowStart) + " - " +
                  FormatHourMinuteBare(r.ExceptionWindowEnd);
    }
    AddLine(txt, second);
    AddLine(txt, " g=good, H=high, L=Low, x=not measured today, -=not assigned, S=Sick, T=Training, V=Vacation");
    AddLine(txt,
            " D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal, U=Unplanned, X=eXpired, "
            "4=4hours");
    AddLine(txt, "");
    AddLine(txt, "  #         USER             ID#           WLR");
}

std::string ExceptionText(const ExceptionLayout& x, const std::string& stamp) {
    std::string txt;
    AddExceptionTitle(txt, x, stamp);
    const EmployeeTable& table = x.sources.employees;
    const std::string& ignored = x.sources.config.IgnoreWorkGroup;
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[row];
        if (!x.EmployeeSelected(row) || !InTextExceptionReport(e.Id, x.request.ReportWorkGroup, ignored)) continue;
        // A row is listed for its codes or, in the not-tested-twice form, for lacking two tests
        // more than three hours apart, even when every strap is good.
        if (!IsTextException(x.days[row].status, e) && !(x.twice && !x.days[row].testedTwice)) continue;
        std::string out =
            FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id) + x.ShownCodes(row);
        if (x.twice) {
            // Seven blanks hold the place of a missing time, so the columns stay aligned.
            out += x.FirstQualifies(row) ? "  " + HhMmOf(x.days[row].firstTest) : std::string(7, ' ');
            out += x.LastQualifies(row) ? "  " + HhMmOf(x.days[row].lastTest) : std::string(7, ' ');
        }
        AddLine(txt, out);
    }
    return txt;
}

// Unlike the text, the CSV chooses rows by IsCsvException without regard to testedTwice, and does
// not apply IgnoreWorkGroup. Its row numbers therefore need not match those of the text.
std::string ExceptionCsv(const ExceptionLayout& x, const std::string& stamp) {
    std::string csv;
    AddLine(csv, x.sources.formats.ShortDate(x.day) + " ,   as of " + stamp);
    const EmployeeTable& table = x.sources.employees;
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[row];
        if (!x.EmployeeSelected(row) || !PassesWorkGroupFilter(e.Id, x.request.ReportWorkGroup)) continue;
        if (!IsCsvException(x.days[row].status, e)) continue;
        std::string out = SignSpace(++written) + ", " + e.FullName + ", " + e.Id + ", " + x.ShownCodes(row);
        if (x.twice) {
            if (x.FirstQualifies(row)) out += ",  " + HhMmOf(x.days[row].firstTest);
            // The scan keeps only moments inside the window, so a last time never appears without
            // a first one before it.
            if (x.LastQualifies(row)) out += ",  " + HhMmOf(x.days[row].lastTest);
        }
        AddLine(csv, out);
    }
    return csv;
}

BuiltReport BuildExceptions(const ReportSources& sources, const ReportRequest& request, bool twice, ReportSink& txt,
                            ReportSink& csv) {
    const Date day = request.ReportDate.value_or(kNoReportDate);
    // The not-tested-twice window: the twelve hours up to the current time of day on the report day.
    const long long windowEnd = static_cast<long long>(day.Serial()) * kSecondsPerDay + sources.now.time.Seconds();
    // At 09:00 the window opens at 21:00 the day before; at 14:00 it opens at 02:00 the same day.
    // InWindow excludes both ends.
    const long long windowStart = windowEnd - kSecondsPerDay / 2;
    const EmployeeNameIndex index(sources.employees);
    const ExceptionScan scan{index, day, twice, sources.now.date.year, windowStart, windowEnd};
    const auto days = ReadExceptionDays(sources.config.LogPath, sources.employees, scan);
    BuiltReport report;
    if (!days) {
        // Neither sink has been written to at this point.
        report.files = ReportFiles::Keep;
        report.worked = false;
        report.failure = " Error opening " + sources.config.LogPath + " to read";
        return report;
    }
    const ExceptionLayout layout{sources, request, *days, day, twice, windowStart, windowEnd};
    const std::string stamp = TitleStamp(sources.now, sources.formats);
    txt.Write(ExceptionText(layout, stamp));
    csv.Write(ExceptionCsv(layout, stamp));
    return report;
}

}  // namespace

BuiltReport BuildExceptionReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                 ReportSink& csv) {
    return BuildExceptions(sources, request, false, txt, csv);
}

BuiltReport BuildTwiceTestedReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                   ReportSink& csv) {
    return BuildExceptions(sources, request, true, txt, csv);
}

}  // namespace tribolog
