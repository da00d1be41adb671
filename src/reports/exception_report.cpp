#include "reports/exception_report.h"

#include <climits>
#include <vector>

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
#include "station/date_formats.h"
#include "station/file_util.h"
#include "station/number_format.h"
#include "station/station_context.h"
#include "station/text_util.h"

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
        EmployeeNameIndex index(table);
        LineReader log(station.config.LogPath);
        if (!log.IsOpen()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening " + station.config.LogPath + " to read");
            return false;
        }
        DateTextCache dates(now.date.year);
        std::string_view line;
        TestRecordFields f;
        std::string_view rest;
        while (log.Next(line)) {
            if (!ReadTestRecordHead(line, f, rest)) continue;
            const auto date = dates.Parse(f.Date);
            if (!date) continue;
            if (*date > day) break;
            if (!twice) {
                if (*date != day) continue;
                const int row = index.Find(f.LastName, f.FirstName);
                if (row >= 0) {
                    ReadTestRecordResults(rest, f);
                    ApplyStatusFields(days[row].status, f.Wrist, f.Left, f.Right);
                }
                continue;
            }
            ReadTestRecordResults(rest, f);
            int hour, minute;
            ReadHourMinute(f.Time, hour, minute);
            const long long moment = MomentOf(*date, hour, minute);
            if (!inWindow(moment)) continue;
            const int row = index.Find(f.LastName, f.FirstName);
            if (row < 0) continue;
            EmployeeDay& d = days[row];
            if (moment < d.firstTest) d.firstTest = moment;
            if (moment > d.lastTest) d.lastTest = moment;
            if (d.lastTest - d.firstTest > 3 * 3600) d.testedTwice = true;
            ApplyStatusFields(d.status, f.Wrist, f.Left, f.Right);
        }
        if (log.Failed()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening " + station.config.LogPath + " to read");
            return false;
        }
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
    std::string txt;
    AddLine(txt, " " + station.config.CompanyName +
                     (twice ? " ESD Protection Twice Tested Exception Report for "
                            : " ESD Protection Test Exception Report for ") +
                     station.formats.LongDate(day) + "    as of " + stamp);
    std::string second = "    For Wrist strap, Left Heel, and Right Heel";
    if (request.ExceptionWindowStart > TimeOfDay{0, 0, 0} || request.ExceptionWindowEnd < TimeOfDay{23, 59, 59}) {
        second += "  from " + FormatHourMinuteBare(request.ExceptionWindowStart) + " - " +
                  FormatHourMinuteBare(request.ExceptionWindowEnd);
    }
    AddLine(txt, second);
    AddLine(txt, " g=good, H=high, L=Low, x=not measured today, -=not assigned, S=Sick, T=Training, V=Vacation");
    AddLine(txt,
            " D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal, U=Unplanned, X=eXpired, "
            "4=4hours");
    AddLine(txt, "");
    AddLine(txt, "  #         USER             ID#           WLR");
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
        AddLine(txt, out);
    }
    if (!ReplaceFile(station.config.ReportTxtPath("EXCEPT"), txt)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening exception report file to write");
        return false;
    }

    std::string csv;
    AddLine(csv, station.formats.ShortDate(day) + " ,   as of " + stamp);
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
        AddLine(csv, out);
    }
    if (!ReplaceFile(station.config.ReportCsvPath("EXCEPT"), csv)) {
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
