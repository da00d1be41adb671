#include "reports/exception_report.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/line_parts.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "reports/date_text_cache.h"
#include "reports/day_status.h"
#include "reports/employee_name_index.h"
#include "reports/exception_rules.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/test_record_fields.h"
#include "reports/work_group_filter.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

constexpr long kSecondsPerDay = 86400;
constexpr long long kBeforeAnyMoment = LLONG_MIN;
constexpr long long kAfterAnyMoment = LLONG_MAX;

struct EmployeeDay {
    DayStatus status;
    long long firstTest = kAfterAnyMoment;  // seconds since 1970, local time
    long long lastTest = kBeforeAnyMoment;
    bool testedTwice = false;
};

long long MomentOf(const Date& date, int hour, int minute) {
    return static_cast<long long>(date.Serial()) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// The record's time of day: hours before the first ":", minutes the two characters after it; out-of-range parts
// count as 0 and seconds are ignored. A time without ":" counts as midnight.
void ReadHourMinute(std::string_view time, int& hour, int& minute) {
    hour = minute = 0;
    auto colon = time.find(':', 1);
    if (colon == std::string_view::npos) return;
    hour = ClampToInt(LeadingNumber(time.substr(0, colon)));
    minute = ClampToInt(LeadingNumber(time.substr(colon + 1, 2)));
    if (hour < 0 || hour > 23) hour = 0;
    if (minute < 0 || minute > 59) minute = 0;
}

std::string HhMmOf(long long moment) {
    const long long secondsOfDay = ((moment % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return FormatHhMm(static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60));
}

// The day's tests as one part of the log shows them; strap codes of 0 are ones this part did not set.
struct ExceptionPart {
    std::vector<EmployeeDay> days;
    bool stopped = false;  // reading ended here: later parts do not count
    bool failed = false;
};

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
            if (*date > day) {
                if (!ReadTestRecordHead(line, f, rest)) continue;
                part.stopped = true;
                break;
            }
            if (twice ? *date < firstWindowDay : *date != day) continue;
            if (!ReadTestRecordHead(line, f, rest)) continue;
            if (!twice) {
                const int row = names.Find(f.LastName, f.FirstName).row;
                if (row >= 0) {
                    ReadTestRecordResults(rest, f);
                    ApplyStatusFields(part.days[static_cast<size_t>(row)].status, f.Wrist, f.Left, f.Right);
                }
                continue;
            }
            ReadTestRecordResults(rest, f);
            int hour, minute;
            ReadHourMinute(f.Time, hour, minute);
            const long long moment = MomentOf(*date, hour, minute);
            if (!InWindow(moment)) continue;
            const int row = names.Find(f.LastName, f.FirstName).row;
            if (row < 0) continue;
            EmployeeDay& d = part.days[static_cast<size_t>(row)];
            if (moment < d.firstTest) d.firstTest = moment;
            if (moment > d.lastTest) d.lastTest = moment;
            ApplyStatusFields(d.status, f.Wrist, f.Left, f.Right);
        }
        part.failed = !log.IsOpen() || log.Failed();
    }
};

bool GenerateExceptions(StationContext& station, ReportRequest& request, bool twice) {
    UserInterface& ui = station.ui;
    BusyPointer busy(ui);
    ReloadEmployeeFileIfChanged(station.config, station.employees, ui, station.clock);
    const DateTime now = station.clock.Now();  // read once: the window and the stamp agree
    const EmployeeTable& table = station.employees;
    const Date day = request.ReportDate.value_or(kNoReportDate);

    std::vector<EmployeeDay> days(table.rows.size());
    for (size_t row = 0; row < days.size(); ++row) days[row].status = InitialExceptionStatus(table.rows[row]);

    // The not-tested-twice window: the twelve hours up to the current time of day on the report day.
    const long long windowEnd = static_cast<long long>(day.Serial()) * kSecondsPerDay + now.time.Seconds();
    const long long windowStart = windowEnd - kSecondsPerDay / 2;
    auto inWindow = [&](long long t) { return t > windowStart && t < windowEnd; };

    {
        // The log is read in parts at once; the parts' findings are laid over each other in file order.
        const EmployeeNameIndex index(table);
        const ExceptionScan scan{index, day, twice, now.date.year, windowStart, windowEnd};
        const auto cut = CutIntoLineParts(station.config.LogPath);
        std::vector<ExceptionPart> parts(cut ? cut->size() : 0);
        EmployeeDay untouched;
        untouched.status = DayStatus{0, 0, 0};
        for (auto& part : parts) part.days.assign(days.size(), untouched);
        if (cut) {
            ReadLineParts(*cut, [&](size_t i, LineReader& log) { scan.Read(log, parts[i]); });
        }
        const bool failed = !cut || std::any_of(parts.begin(), parts.end(), [](auto& p) { return p.failed; });
        if (failed) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening " + station.config.LogPath + " to read");
            return false;
        }
        for (const ExceptionPart& part : parts) {
            for (size_t row = 0; row < days.size(); ++row) {
                const EmployeeDay& later = part.days[row];
                EmployeeDay& d = days[row];
                if (later.status.W) d.status.W = later.status.W;
                if (later.status.L) d.status.L = later.status.L;
                if (later.status.R) d.status.R = later.status.R;
                d.firstTest = std::min(d.firstTest, later.firstTest);
                d.lastTest = std::max(d.lastTest, later.lastTest);
            }
            if (part.stopped) break;
        }
        // The spread of an employee's tests only grows as they are read, so whether it ever passed three hours is
        // whether it does at the end.
        for (EmployeeDay& d : days)
            d.testedTwice = d.lastTest != kBeforeAnyMoment && d.lastTest - d.firstTest > 3 * 3600;
    }
    for (size_t row = 0; row < days.size(); ++row) ApplyNotRequiredCorrection(days[row].status, table.rows[row]);

    auto shownCodes = [&](int row) { return ShownExceptionCodes(days[row].status, table.rows[row], day); };
    auto firstQualifies = [&](int row) { return inWindow(days[row].firstTest); };
    auto lastQualifies = [&](int row) {
        return inWindow(days[row].lastTest) && days[row].lastTest > days[row].firstTest;
    };
    auto employeeSelected = [&](int row) {
        return request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row;
    };

    const std::string stamp = TitleStamp(now, station.formats);
    DurableFileWriter txt(station.config.ReportTxtPath("EXCEPT"));  // the report is written as it is made
    txt.WriteLine(
        " " + station.config.CompanyName +
        (twice ? " ESD Protection Twice Tested Exception Report for " : " ESD Protection Test Exception Report for ") +
        station.formats.LongDate(day) + "    as of " + stamp);
    std::string second = "    For Wrist strap, Left Heel, and Right Heel";
    if (request.ExceptionWindowStart > TimeOfDay{0, 0, 0} || request.ExceptionWindowEnd < TimeOfDay{23, 59, 59}) {
        second += "  from " + FormatHourMinuteBare(request.ExceptionWindowStart) + " - " +
                  FormatHourMinuteBare(request.ExceptionWindowEnd);
    }
    txt.WriteLine(second);
    txt.WriteLine(" g=good, H=high, L=Low, x=not measured today, -=not assigned, S=Sick, T=Training, V=Vacation");
    txt.WriteLine(
        " D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal, U=Unplanned, X=eXpired, "
        "4=4hours");
    txt.WriteLine("");
    txt.WriteLine("  #         USER             ID#           WLR");
    const std::string& group = request.ReportWorkGroup;
    const std::string& ignored = station.config.IgnoreWorkGroup;
    int written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[row];
        if (!employeeSelected(row) || !InTextExceptionReport(e.Id, group, ignored)) continue;
        if (!IsTextException(days[row].status, e) && !(twice && !days[row].testedTwice)) continue;
        std::string out =
            FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id) + shownCodes(row);
        if (twice) {
            out += firstQualifies(row) ? "  " + HhMmOf(days[row].firstTest) : std::string(7, ' ');
            out += lastQualifies(row) ? "  " + HhMmOf(days[row].lastTest) : std::string(7, ' ');
        }
        txt.WriteLine(out);
    }
    if (!txt.Commit()) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening exception report file to write");
        return false;
    }

    DurableFileWriter csv(station.config.ReportCsvPath("EXCEPT"));
    csv.WriteLine(station.formats.ShortDate(day) + " ,   as of " + stamp);
    written = 0;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[row];
        const DayStatus& s = days[row].status;
        if (!employeeSelected(row) || !PassesWorkGroupFilter(e.Id, group)) continue;
        if (!IsCsvException(s, e)) continue;
        std::string out = SignSpace(++written) + ", " + e.FullName + ", " + e.Id + ", " + shownCodes(row);
        if (twice) {
            if (firstQualifies(row)) out += ",  " + HhMmOf(days[row].firstTest);
            if (lastQualifies(row)) out += ",  " + HhMmOf(days[row].lastTest);
        }
        csv.WriteLine(out);
    }
    if (!csv.Commit()) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening exception report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace

bool GenerateExceptionReport(StationContext& station, ReportRequest& request) {
    return GenerateExceptions(station, request, false);
}

bool GenerateTwiceTestedReport(StationContext& station, ReportRequest& request) {
    return GenerateExceptions(station, request, true);
}

}  // namespace tribolog
