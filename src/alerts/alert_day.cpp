/*
 * Folds test records into a state per employee for one day, and can fill that state from a log
 * file. Start comes first: it sizes the rows that Apply updates and keeps the table that InOrder
 * consults. The log reader finds the employee's row for each record of the day and passes its
 * codes to Apply, while it tracks the station's latest test itself. Apply asks InOrder after each
 * record, so the failing-since time relies on records coming in time order.
 */
#include "alerts/alert_day.h"

#include "base/date_text_cache.h"
#include "base/file_util.h"
#include "reports/employee_name_index.h"
#include "reports/exception_rules.h"
#include "station/log_record_fields.h"

namespace tribolog {

void AlertDay::Start(const EmployeeTable& table, const Date& day) {
    table_ = &table;
    day_ = day;
    rows_.assign(table.rows.size(), AlertPersonDay{});
    for (size_t row = 0; row < rows_.size(); ++row) rows_[row].status = InitialExceptionStatus(table.rows[row]);
}

void AlertDay::Apply(int row, const DayStatus& codes, int32_t seconds, bool comFail) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    AlertPersonDay& d = rows_[static_cast<size_t>(row)];
    // A code of '\0' leaves the earlier one standing, so results add up over the day.
    if (codes.W) d.status.W = codes.W;
    if (codes.L) d.status.L = codes.L;
    if (codes.R) d.status.R = codes.R;
    d.tested = true;
    d.lastCodes = codes;
    d.lastComFail = comFail;
    d.lastSeconds = seconds;
    if (InOrder(row)) {
        // Failures at 6:00 and 6:05 keep 21600, the first; a record at 6:10 that puts him in order
        // resets it to -1.
        d.failedSince = -1;
    } else if (d.failedSince < 0 && !comFail && seconds >= 0) {
        // A communications failure is the tester's, not a failed strap.
        d.failedSince = seconds;
    }
}

bool AlertDay::InOrder(int row) const {
    const EmployeeRecord& e = table_->rows[static_cast<size_t>(row)];
    // Works on a copy, so the correction never reaches the stored codes.
    DayStatus status = rows_[static_cast<size_t>(row)].status;
    ApplyNotRequiredCorrection(status, e);
    return !IsTextException(status, e);
}

Result<AlertDay> ReadAlertDayFromLog(const std::string& logPath, const EmployeeTable& table, const Date& day,
                                     const std::string& station) {
    AlertDay alertDay;
    alertDay.Start(table, day);
    StationLastTest last{station, std::nullopt};
    const std::string path = ResolvePath(logPath);
    if (!FileExists(path)) {
        alertDay.stations.push_back(last);
        return alertDay;
    }
    LineReader log(path);
    if (!log.IsOpen()) return Failure{" Error opening " + logPath + " to read"};
    EmployeeNameIndex index(table);
    RecordNameCache names(index);
    DateTextCache dates(day.year);
    std::string_view line, rest;
    TestRecordFields f;
    while (log.Next(line)) {
        const auto date = dates.Parse(TestRecordDateField(line));
        if (!date || !ReadTestRecordHead(line, f, rest)) continue;
        // Relies on the log's time order; lines with an unreadable date were skipped above and do
        // not end the reading.
        if (*date > day) break;
        ReadTestRecordResults(rest, f);
        const auto time = ParseTimeText(f.Time);
        if (time) {
            const DateTime moment{*date, *time};
            // Done before other days are skipped, so a test from an earlier day still counts as
            // the station's last.
            if (!last.lastTest || moment > *last.lastTest) last.lastTest = moment;
        }
        if (*date != day) continue;
        DayStatus codes{'\0', '\0', '\0'};
        ApplyStatusFields(codes, f.Wrist, f.Left, f.Right);
        alertDay.Apply(names.Find(f.LastName, f.FirstName).row, codes, time ? time->Seconds() : -1,
                       f.Wrist == "ComFail");
    }
    // Next also returns false on a read error, and a half-read log must not pass for a whole day.
    if (log.Failed()) return Failure{" Error opening " + logPath + " to read"};
    alertDay.stations.push_back(last);
    return alertDay;
}

}  // namespace tribolog
