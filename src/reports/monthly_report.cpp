#include "reports/monthly_report.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "base/file_util.h"
#include "base/line_parts.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "reports/day_status.h"
#include "reports/employee_name_index.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/test_record_fields.h"
#include "reports/work_group_filter.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

constexpr size_t kMaxStrayNames = 1000;
// A part may repeat up to kMaxStrayNames - 1 names of the parts before it and still have to supply the rest.
constexpr size_t kMaxStrayNamesOfPart = 2 * kMaxStrayNames;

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
    std::vector<MonthGrid> grids;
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

}  // namespace

bool GenerateMonthlyReport(StationContext& station, ReportRequest& request) {
    UserInterface& ui = station.ui;
    BusyPointer busy(ui);
    ReloadEmployeeFileIfChanged(station.config, station.employees, ui, station.clock);
    const DateTime now = station.clock.Now();
    const int month = request.ReportMonth;
    const int year = ReportYearForMonth(month, now.date, ui);
    const EmployeeTable& table = station.employees;

    // The log is read in parts at once; the parts' findings are laid over each other in file order.
    std::vector<MonthGrid> grids(table.rows.size());
    std::vector<std::string> strayNames;
    {
        const EmployeeNameIndex index(table);
        std::vector<MonthPart> parts;
        const auto cut = CutIntoLineParts(station.config.LogPath);
        if (!cut) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening Log file to read");
            return false;
        }
        parts.resize(cut->size());
        MonthGrid untouched;
        untouched.fill(DayStatus{0, 0, 0});
        for (auto& part : parts) part.grids.assign(table.rows.size(), untouched);
        ReadLineParts(*cut, [&](size_t i, LineReader& log) { ReadMonthPart(log, index, month, year, parts[i]); });
        std::unordered_set<std::string> strayKnown;
        for (const MonthPart& part : parts) {
            if (part.failed) {
                busy.Restore();
                ui.ShowMessageBox(" Error opening Log file to read");
                return false;
            }
            for (size_t row = 0; row < grids.size(); ++row) {
                for (size_t d = 1; d <= 31; ++d) {
                    const DayStatus& later = part.grids[row][d];
                    DayStatus& cell = grids[row][d];
                    if (later.W) cell.W = later.W;
                    if (later.L) cell.L = later.L;
                    if (later.R) cell.R = later.R;
                }
            }
            for (const std::string& name : part.strayNames) {
                if (strayNames.size() < kMaxStrayNames && strayKnown.insert(name).second) strayNames.push_back(name);
            }
            if (part.stopped) break;
        }
    }

    const std::string txtPath = station.config.ReportTxtPath("REPORT");
    const std::string monthName = MonthName(month);
    if (monthName.empty()) {
        // A month the prompt let through but no calendar has: the report file is emptied, as on any write error.
        ReplaceFile(txtPath, "");
        busy.Restore();
        ui.ShowMessageBox(" Error opening report file to write");
        return false;
    }
    const int days = Date::DaysInMonth(year, month);

    for (size_t row = 0; row < grids.size(); ++row) {
        const EmployeeRecord& employee = table.rows[row];
        for (int d = 1; d <= 31; ++d) {
            DayStatus& cell = grids[row][d];
            ApplyNotRequiredCorrection(cell, employee);
            if (d <= days) {
                const char letter = ReportAttendanceLetter(employee, Date{year, month, d});
                if (letter != 'A') cell = DayStatus{letter, letter, letter};
            }
        }
    }

    auto passes = [&](int row) {
        return (request.ReportEmployeeIndex == -1 || request.ReportEmployeeIndex == row) &&
               PassesWorkGroupFilter(table.rows[row].Id, request.ReportWorkGroup);
    };
    const std::string stamp = TitleStamp(now, station.formats);

    DurableFileWriter txt(txtPath);  // the report is written as it is made
    txt.WriteLine(std::string(45, ' ') + station.config.CompanyName + " Monthly ESD Protection Test Report for " +
                  monthName + " " + FormatWhole(year) + "    as of " + stamp);
    txt.WriteLine(std::string(48, ' ') + "For Wrist strap, Left Heel, and Right Heel");
    txt.WriteLine(std::string(51, ' ') + "g=good, H=high, L=Low, -=not measured");
    txt.WriteLine(std::string(51, ' ') + "D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal");
    txt.WriteLine(std::string(51, ' ') + "S=Sick, T=TrainingU=Unplanned, V=Vacation, X=eXpired, 4=4hours");
    txt.WriteLine("");
    std::string dayHeader(43, ' ');
    std::string columnHeader = "  #         USER             ID#           ";
    for (int d = 1; d <= days; ++d) {
        std::string cell = " " + FormatWhole(d);
        cell.resize(4, ' ');
        dayHeader += cell;
        columnHeader += "WLR ";
    }
    txt.WriteLine(dayHeader);
    txt.WriteLine(columnHeader);
    int written = 0;
    std::string rowText;
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        rowText = FormatRowNumber(++written) + FormatNameColumn(e.LastName, e.FirstName, e.Id);
        for (int d = 1; d <= days; ++d) {
            const DayStatus& c = grids[row][d];
            rowText += c.W;
            rowText += c.L;
            rowText += c.R;
            rowText += ' ';
        }
        txt.WriteLine(rowText);
    }
    if (!strayNames.empty()) {
        txt.WriteLine("");
        txt.WriteLine("");
        txt.WriteLine(
            "The following names were found in the log file but have been changed or deleted in the names file");
        for (const auto& n : strayNames) txt.WriteLine(n);
    }
    if (!txt.Commit()) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report file to write");
        return false;
    }

    DurableFileWriter csv(station.config.ReportCsvPath("REPORT"));
    csv.WriteLine(SignSpace(month) + ", =Month, " + SignSpace(year) + ", =Year, " + "as of " + stamp);
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!passes(row)) continue;
        const EmployeeRecord& e = table.rows[row];
        rowText = SignSpace(row + 1) + ", " + e.FullName + ", " + e.Id + ", ";
        for (int d = 1; d <= days; ++d) {
            const DayStatus& c = grids[row][d];
            rowText += c.W;
            rowText += c.L;
            rowText += c.R;
            rowText += ", ";
        }
        csv.WriteLine(rowText);
    }
    if (!csv.Commit()) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace tribolog
