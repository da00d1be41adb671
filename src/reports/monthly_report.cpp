#include "reports/monthly_report.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/line_parts.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "reports/day_status.h"
#include "reports/employee_name_index.h"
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

constexpr size_t kMaxStrayNames = 1000;
// A part may repeat up to kMaxStrayNames - 1 names of the parts before it and still have to supply the rest.
constexpr size_t kMaxStrayNamesOfPart = 2 * kMaxStrayNames;
// The month is most often the last weeks of the log: finer parts share that work out between the cores.
constexpr unsigned kPartsPerReader = 4;

// The log's date field is mm-dd-yyyy; the monthly report reads it by position.
int NumberAt(std::string_view text, size_t pos, size_t len) {
    if (pos >= text.size()) return 0;
    std::string_view part = text.substr(pos, len);
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return ClampToInt(LeadingNumber(part));  // not plain digits: the slow reader
        value = value * 10 + (c - '0');
    }
    return value;
}

using MonthGrid = std::array<DayStatus, 32>;  // days 1..31; index 0 unused

// Day, month and year of a record's date field, read by position; the same text is decoded once.
struct RecordDay {
    std::string text;
    int day = 0, month = 0, year = 0;
    void Read(std::string_view date) {
        if (date == text) return;
        text.assign(date);
        month = NumberAt(date, 0, 2);
        day = NumberAt(date, 3, 2);
        year = NumberAt(date, 6, 4);
    }
};

// What one part of the log says about the month. A strap code of 0 is one this part did not set.
struct MonthPart {
    size_t rows = 0;
    std::vector<MonthGrid> grids;         // made at the part's first record of the month: most parts have none
    std::vector<std::string> strayNames;  // in the order first met
    bool stopped = false;                 // reading ended here: later parts do not count
    bool failed = false;
};

void ReadMonthPart(LineReader& log, const EmployeeNameIndex& index, int month, int year, MonthPart& part) {
    RecordNameCache names(index);
    RecordDay date;
    std::string_view line, rest;
    TestRecordFields f;
    while (log.Next(line)) {
        date.Read(TestRecordDateField(line));
        const bool pastTheMonth = date.month > month && date.year > year;
        const bool inTheMonth = date.month == month && date.year == year && date.day >= 1 && date.day <= 31;
        if (!pastTheMonth && !inTheMonth) continue;
        if (!ReadTestRecordHead(line, f, rest)) continue;
        if (pastTheMonth) {
            part.stopped = true;
            break;
        }
        const auto found = names.Find(f.LastName, f.FirstName);
        if (found.row >= 0) {
            if (part.grids.empty()) {
                MonthGrid untouched;
                untouched.fill(DayStatus{0, 0, 0});
                part.grids.assign(part.rows, untouched);
            }
            ReadTestRecordResults(rest, f);
            ApplyStatusFields(part.grids[static_cast<size_t>(found.row)][static_cast<size_t>(date.day)], f.Wrist,
                              f.Left, f.Right);
        } else if (found.firstTime && part.strayNames.size() < kMaxStrayNamesOfPart) {
            std::string name(f.LastName);
            name += ", ";
            name.append(f.FirstName);
            part.strayNames.push_back(std::move(name));
        }
    }
    part.failed = !log.IsOpen() || log.Failed();
}

// The month's codes of every row of the table and the names of the month's records nobody in it has.
struct MonthFindings {
    std::vector<MonthGrid> grids;
    std::vector<std::string> strayNames;
};

// The parts' findings laid over each other in file order.
void JoinMonthPart(const MonthPart& part, std::unordered_set<std::string>& strayKnown, MonthFindings& month) {
    for (size_t row = 0; row < part.grids.size(); ++row) {
        for (size_t d = 1; d <= 31; ++d) {
            const DayStatus& later = part.grids[row][d];
            DayStatus& cell = month.grids[row][d];
            if (later.W) cell.W = later.W;
            if (later.L) cell.L = later.L;
            if (later.R) cell.R = later.R;
        }
    }
    for (const std::string& name : part.strayNames) {
        if (month.strayNames.size() < kMaxStrayNames && strayKnown.insert(name).second)
            month.strayNames.push_back(name);
    }
}

// The log is read in parts at once; nullopt when it could not be read.
std::optional<MonthFindings> ReadMonth(const std::string& logPath, const EmployeeTable& table, int month, int year) {
    const EmployeeNameIndex index(table);
    const auto cut = CutIntoLineParts(logPath, kPartsPerReader);
    if (!cut) return std::nullopt;
    std::vector<MonthPart> parts(cut->size());
    for (auto& part : parts) part.rows = table.rows.size();
    ReadLineParts(*cut, [&](size_t i, LineReader& log) { ReadMonthPart(log, index, month, year, parts[i]); });
    MonthFindings findings;
    findings.grids.resize(table.rows.size());
    std::unordered_set<std::string> strayKnown;
    for (const MonthPart& part : parts) {
        if (part.failed) return std::nullopt;
        JoinMonthPart(part, strayKnown, findings);
        if (part.stopped) break;
    }
    return findings;
}

// Straps a person need not wear, and the attendance letter of every day that is not "A".
void ApplyEmployeeDays(MonthFindings& findings, const EmployeeTable& table, int year, int month) {
    const int days = Date::DaysInMonth(year, month);
    for (size_t row = 0; row < findings.grids.size(); ++row) {
        const EmployeeRecord& employee = table.rows[row];
        for (int d = 1; d <= 31; ++d) {
            DayStatus& cell = findings.grids[row][d];
            ApplyNotRequiredCorrection(cell, employee);
            if (d <= days) {
                const char letter = ReportAttendanceLetter(employee, Date{year, month, d});
                if (letter != 'A') cell = DayStatus{letter, letter, letter};
            }
        }
    }
}

struct MonthlyLayout {
    const EmployeeTable& table;
    const ReportRequest& request;
    const MonthFindings& findings;
    int year, month, days;
    std::string stamp;

    bool Passes(int row) const {
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(table.rows[row].Id, request.ReportWorkGroup);
    }
    void AddCodes(std::string& out, int row, std::string_view separator) const {
        for (int d = 1; d <= days; ++d) {
            const DayStatus& c = findings.grids[row][d];
            out += c.W;
            out += c.L;
            out += c.R;
            out += separator;
        }
    }
};

void AddMonthlyTitle(std::string& txt, const MonthlyLayout& m, const std::string& company) {
    AddLine(txt, std::string(45, ' ') + company + " Monthly ESD Protection Test Report for " + MonthName(m.month) +
                     " " + FormatWhole(m.year) + "    as of " + m.stamp);
    AddLine(txt, std::string(48, ' ') + "For Wrist strap, Left Heel, and Right Heel");
    AddLine(txt, std::string(51, ' ') + "g=good, H=high, L=Low, -=not measured");
    AddLine(txt, std::string(51, ' ') + "D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal");
    AddLine(txt, std::string(51, ' ') + "S=Sick, T=TrainingU=Unplanned, V=Vacation, X=eXpired, 4=4hours");
    AddLine(txt, "");
    std::string dayHeader(43, ' ');
    std::string columnHeader = "  #         USER             ID#           ";
    for (int d = 1; d <= m.days; ++d) {
        std::string cell = " " + FormatWhole(d);
        cell.resize(4, ' ');
        dayHeader += cell;
        columnHeader += "WLR ";
    }
    AddLine(txt, dayHeader);
    AddLine(txt, columnHeader);
}

std::string MonthlyText(const MonthlyLayout& m, const std::string& company) {
    std::string txt;
    AddMonthlyTitle(txt, m, company);
    int written = 0;
    for (int row = 0; row < m.table.EmployeeCount(); ++row) {
        if (!m.Passes(row)) continue;
        const EmployeeRecord& e = m.table.rows[row];
        txt += FormatRowNumber(++written);
        AppendNameColumn(txt, e.LastName, e.FirstName, e.Id);
        m.AddCodes(txt, row, " ");
        txt += "\r\n";
    }
    if (!m.findings.strayNames.empty()) {
        AddLine(txt, "");
        AddLine(txt, "");
        AddLine(txt,
                "The following names were found in the log file but have been changed or deleted in the names file");
        for (const auto& n : m.findings.strayNames) AddLine(txt, n);
    }
    return txt;
}

std::string MonthlyCsv(const MonthlyLayout& m) {
    std::string csv;
    AddLine(csv, SignSpace(m.month) + ", =Month, " + SignSpace(m.year) + ", =Year, " + "as of " + m.stamp);
    for (int row = 0; row < m.table.EmployeeCount(); ++row) {
        if (!m.Passes(row)) continue;
        const EmployeeRecord& e = m.table.rows[row];
        csv += SignSpace(row + 1) + ", " + e.FullName + ", " + e.Id + ", ";
        m.AddCodes(csv, row, ", ");
        csv += "\r\n";
    }
    return csv;
}

}  // namespace

BuiltReport BuildMonthlyReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                               ReportSink& csv) {
    BuiltReport report;
    const int month = request.ReportMonth;
    const int year = ReportYearForMonth(month, sources.now.date);
    if (year != sources.now.date.year) report.notices.push_back({kPreviousYearNotice, BoxIcon::Information});
    auto findings = ReadMonth(sources.config.LogPath, sources.employees, month, year);
    if (!findings) {
        report.files = ReportFiles::Keep;
        report.worked = false;
        report.failure = " Error opening Log file to read";
        return report;
    }
    if (MonthName(month).empty()) {
        // A month the prompt let through but no calendar has: the report file is emptied, as on any write error.
        report.files = ReportFiles::EmptyText;
        report.worked = false;
        report.failure = " Error opening report file to write";
        return report;
    }
    ApplyEmployeeDays(*findings, sources.employees, year, month);
    const MonthlyLayout layout{sources.employees,
                               request,
                               *findings,
                               year,
                               month,
                               Date::DaysInMonth(year, month),
                               TitleStamp(sources.now, sources.formats)};
    txt.Write(MonthlyText(layout, sources.config.CompanyName));
    csv.Write(MonthlyCsv(layout));
    return report;
}

}  // namespace tribolog
