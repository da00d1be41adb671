/*
 * Builds one employee's leave report as a text grid and a CSV from a copy of the attendance string
 * in which tested days are starred. BuildAttendanceReport picks the row, has MarkTestedDays read
 * the whole log once, and formats both outputs from the same marked copy. Nothing is written until
 * the log has been read to its end without an error.
 */
#include "reports/attendance_report.h"

#include <optional>

#include "base/date_text_cache.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "employees/leave_summary.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "station/employee_table.h"
#include "station/log_record_fields.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

// Days count from 1 and the string from 0, so day 32 (1 February) reads attendance[31]. A day
// outside the string reads as available, which also covers day 366 of a 365-letter string.
char LetterAt(const std::string& attendance, int dayOfYear) {
    return dayOfYear >= 1 && static_cast<size_t>(dayOfYear) <= attendance.size() ? attendance[dayOfYear - 1] : 'A';
}

// The employee's attendance string with "*" on every day of `year` the log shows a test of exactly this name and
// Id (the employee file itself is never changed); nullopt when the log could not be read.
std::optional<std::string> MarkTestedDays(const std::string& logPath, const EmployeeRecord& e, int year,
                                          int currentYear) {
    std::string marked = e.Attendance;
    LineReader log(logPath);
    if (!log.IsOpen()) return std::nullopt;
    DateTextCache dates(currentYear);
    std::string_view line, rest;
    TestRecordFields f;
    while (log.Next(line)) {
        if (!ReadTestRecordHead(line, f, rest)) continue;
        if (f.LastName != e.LastName || f.FirstName != e.FirstName || f.Id != e.Id) continue;
        const auto date = dates.Parse(f.Date);
        if (!date || date->year != year) continue;
        const size_t n = static_cast<size_t>(date->DayOfYear());
        // A string shorter than the year is not extended: a test on a day past its end leaves no
        // star. 1 March 2023 is day 60 and stars marked[59].
        if (n >= 1 && n <= marked.size()) marked[n - 1] = '*';
    }
    // Next also ends the loop on a read error; without this check a half-read log would pass for
    // one with fewer tests.
    if (log.Failed()) return std::nullopt;
    return marked;
}

std::string AttendanceCsv(const EmployeeRecord& e, const std::string& marked, int thisYear) {
    std::string csv;
    AddLine(csv, e.FirstName);
    // Runs on through all twelve months and is raised before each use, so 1 January is day 1 and 1
    // February day 32.
    int dayOfYear = 0;
    for (int month = 1; month <= 12; ++month) {
        std::string line;
        for (int d = 1; d <= Date::DaysInMonth(thisYear, month); ++d) {
            line += LetterAt(marked, ++dayOfYear);
            line += " ,";
        }
        AddLine(csv, line);
    }
    return csv;
}

}  // namespace

BuiltReport BuildAttendanceReport(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                  ReportSink& csv) {
    BuiltReport report;
    // The result starts as not worked with the files kept, so each early return below leaves it
    // that way; it turns to Write only after both sinks have their text.
    report.files = ReportFiles::Keep;
    report.worked = false;
    const int row = request.ReportEmployeeIndex;
    if (row < 0 || row >= sources.employees.EmployeeCount()) return report;
    const EmployeeRecord& e = sources.employees.rows[row];
    const int thisYear = sources.now.date.year;
    const auto marked = MarkTestedDays(sources.config.LogPath, e, request.ReportYear, thisYear);
    if (!marked) {
        report.failure = " Error opening Log file to read";
        return report;
    }
    std::string text;
    AddLine(text, std::string(28, ' ') + "Leave Status in " + FormatWhole(thisYear) + " for " + e.FirstName + " " +
                      e.LastName + " ID# " + e.Id);
    AddLine(text, "   * = Tested, A = Available, S = Sick, P = Personal Day, T = Training, X = Terminated");
    AddLine(text, "");
    text += FormatAttendanceGrid(*marked, thisYear);
    txt.Write(text);
    csv.Write(AttendanceCsv(e, *marked, thisYear));
    report.files = ReportFiles::Write;
    report.worked = true;
    return report;
}

}  // namespace tribolog
