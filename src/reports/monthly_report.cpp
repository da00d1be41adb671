#include "reports/monthly_report.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "employees/employee_file.h"
#include "reports/day_status.h"
#include "reports/employee_name_index.h"
#include "reports/name_column.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/test_record_fields.h"
#include "reports/work_group_filter.h"
#include "station/file_util.h"
#include "station/number_format.h"
#include "station/station_context.h"
#include "station/text_util.h"

namespace tribolog {

namespace {

constexpr size_t kMaxStrayNames = 1000;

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

}  // namespace

bool GenerateMonthlyReport(StationContext& station, ReportRequest& request) {
    UserInterface& ui = station.ui;
    BusyPointer busy(ui);
    ReloadEmployeeFileIfChanged(station.config, station.employees, ui, station.clock);
    const DateTime now = station.clock.Now();
    const int month = request.ReportMonth;
    const int year = ReportYearForMonth(month, now.date, ui);
    const EmployeeTable& table = station.employees;

    std::vector<MonthGrid> grids(table.rows.size());
    std::vector<std::string> strayNames;
    std::unordered_set<std::string> strayKnown;
    {
        EmployeeNameIndex index(table);
        LineReader log(station.config.LogPath);
        if (!log.IsOpen()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening Log file to read");
            return false;
        }
        std::string_view line;
        TestRecordFields f;
        std::string name;
        std::string_view rest;
        while (log.Next(line)) {
            if (!ReadTestRecordHead(line, f, rest)) continue;
            const int recMonth = NumberAt(f.Date, 0, 2);
            const int recDay = NumberAt(f.Date, 3, 2);
            const int recYear = NumberAt(f.Date, 6, 4);
            if (recMonth > month && recYear > year) break;
            if (recMonth != month || recYear != year) continue;
            if (recDay < 1 || recDay > 31) continue;
            const int row = index.Find(f.LastName, f.FirstName);
            if (row >= 0) {
                ReadTestRecordResults(rest, f);
                ApplyStatusFields(grids[row][recDay], f.Wrist, f.Left, f.Right);
            } else if (strayNames.size() < kMaxStrayNames) {
                name.assign(f.LastName);
                name += ", ";
                name.append(f.FirstName);
                if (strayKnown.insert(name).second) strayNames.push_back(name);
            }
        }
        if (log.Failed()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening Log file to read");
            return false;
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

    std::string txt;
    AddLine(txt, std::string(45, ' ') + station.config.CompanyName + " Monthly ESD Protection Test Report for " +
                     monthName + " " + FormatWhole(year) + "    as of " + stamp);
    AddLine(txt, std::string(48, ' ') + "For Wrist strap, Left Heel, and Right Heel");
    AddLine(txt, std::string(51, ' ') + "g=good, H=high, L=Low, -=not measured");
    AddLine(txt, std::string(51, ' ') + "D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal");
    AddLine(txt, std::string(51, ' ') + "S=Sick, T=TrainingU=Unplanned, V=Vacation, X=eXpired, 4=4hours");
    AddLine(txt, "");
    std::string dayHeader(43, ' ');
    std::string columnHeader = "  #         USER             ID#           ";
    for (int d = 1; d <= days; ++d) {
        std::string cell = " " + FormatWhole(d);
        cell.resize(4, ' ');
        dayHeader += cell;
        columnHeader += "WLR ";
    }
    AddLine(txt, dayHeader);
    AddLine(txt, columnHeader);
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
        AddLine(txt, rowText);
    }
    if (!strayNames.empty()) {
        AddLine(txt, "");
        AddLine(txt, "");
        AddLine(txt,
                "The following names were found in the log file but have been changed or deleted in the names file");
        for (const auto& n : strayNames) AddLine(txt, n);
    }
    if (!ReplaceFile(txtPath, txt)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report file to write");
        return false;
    }

    std::string csv;
    AddLine(csv, SignSpace(month) + ", =Month, " + SignSpace(year) + ", =Year, " + "as of " + stamp);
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
        AddLine(csv, rowText);
    }
    if (!ReplaceFile(station.config.ReportCsvPath("REPORT"), csv)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace tribolog
