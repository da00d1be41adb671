#include "reports/attendance_report.h"

#include <cmath>

#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "employees/leave_summary.h"
#include "reports/date_text_cache.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/test_record_fields.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

char LetterAt(const std::string& attendance, int dayOfYear) {
    return dayOfYear >= 1 && static_cast<size_t>(dayOfYear) <= attendance.size() ? attendance[dayOfYear - 1] : 'A';
}

}  // namespace

bool GenerateAttendanceReport(StationContext& station, ReportRequest& request) {
    UserInterface& ui = station.ui;
    const DateTime now = station.clock.Now();
    const auto answer = ui.InputBox("Year?", "Year entry", SignSpace(now.date.year));
    const double number = answer ? std::nearbyint(LeadingNumber(*answer)) : 0.0;
    const int year = number > -100000 && number < 100000 ? static_cast<int>(number) : 0;
    if (year == 0) {
        request.ReportMonth = 0;
        return false;
    }
    request.ReportMonth = now.date.month;
    const int row = request.ReportEmployeeIndex;
    if (row < 0 || row >= station.employees.EmployeeCount()) return false;
    const EmployeeRecord& e = station.employees.rows[row];

    BusyPointer busy(ui);
    std::string marked = e.Attendance;  // the employee file itself is never changed
    {
        LineReader log(station.config.LogPath);
        if (!log.IsOpen()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening Log file to read");
            return false;
        }
        DateTextCache dates(now.date.year);
        std::string_view line;
        TestRecordFields f;
        std::string_view rest;
        while (log.Next(line)) {
            if (!ReadTestRecordHead(line, f, rest)) continue;
            if (f.LastName != e.LastName || f.FirstName != e.FirstName || f.Id != e.Id) continue;
            const auto date = dates.Parse(f.Date);
            if (!date || date->year != year) continue;
            const size_t n = static_cast<size_t>(date->DayOfYear());
            if (n >= 1 && n <= marked.size()) marked[n - 1] = '*';
        }
        if (log.Failed()) {
            busy.Restore();
            ui.ShowMessageBox(" Error opening Log file to read");
            return false;
        }
    }

    const int thisYear = now.date.year;
    std::string txt;
    AddLine(txt, std::string(28, ' ') + "Leave Status in " + FormatWhole(thisYear) + " for " + e.FirstName + " " +
                     e.LastName + " ID# " + e.Id);
    AddLine(txt, "   * = Tested, A = Available, S = Sick, P = Personal Day, T = Training, X = Terminated");
    AddLine(txt, "");
    txt += FormatAttendanceGrid(marked, thisYear);
    if (!ReplaceFile(station.config.ReportTxtPath("ATTEND"), txt)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report file to write");
        return false;
    }

    std::string csv;
    AddLine(csv, e.FirstName);
    int dayOfYear = 0;
    for (int month = 1; month <= 12; ++month) {
        std::string line;
        for (int d = 1; d <= Date::DaysInMonth(thisYear, month); ++d) {
            line += LetterAt(marked, ++dayOfYear);
            line += " ,";
        }
        AddLine(csv, line);
    }
    if (!ReplaceFile(station.config.ReportCsvPath("ATTEND"), csv)) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report .CSV file to write");
        return false;
    }
    return true;
}

}  // namespace tribolog
