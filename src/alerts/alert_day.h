#pragma once
// One plant's day as the alert rules look at it: for every row of the employee table the exception report's codes
// so far, when he last tested and since when he has been failing without a pass; and when the last test of each
// station was logged. Fed record by record in time order, from the folder's log (ReadAlertDayFromLog), from the
// web server's history, or from the database.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "reports/day_status.h"
#include "station/employee_table.h"

namespace tribolog {

struct AlertPersonDay {
    DayStatus status;                       // the exception report's codes, before the not-required correction
    DayStatus lastCodes{'\0', '\0', '\0'};  // what his last record set ('\0' where it set nothing)
    bool tested = false;                    // a record of the day names him (a communications failure counts)
    bool lastComFail = false;
    int32_t lastSeconds = -1;  // time of his last record of the day
    int32_t failedSince = -1;  // time of the first record that left him not in order since he was last in order
};

struct StationLastTest {
    std::string station;
    std::optional<DateTime> lastTest;
};

// A station's registered tester (the tester on record) and when its next verification is due.
struct TesterOnRecord {
    std::string station;
    std::string testerId;
    std::optional<DateTime> lastVerification;
    bool failed = false;  // its last verification failed
    Date due;
};

class AlertDay {
public:
    // Starts `day` over for every row of `table` (which must outlive the day).
    void Start(const EmployeeTable& table, const Date& day);
    // A record of the day for `row` (-1: nobody in the table; nothing happens): the codes it sets ('\0' where it
    // sets none) and its time of day (-1 unreadable).
    void Apply(int row, const DayStatus& codes, int32_t seconds, bool comFail);

    const Date& Day() const { return day_; }
    const EmployeeTable& Table() const { return *table_; }
    const AlertPersonDay& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    // In order by the exception report's rules: every required strap good, and the wrist or both heels good.
    bool InOrder(int row) const;

    // The stations whose silence the rules watch, each with its last logged test (of any day up to now).
    std::vector<StationLastTest> stations;
    // The testers whose due dates the rules watch.
    std::vector<TesterOnRecord> testers;

private:
    const EmployeeTable* table_ = nullptr;
    Date day_;
    std::vector<AlertPersonDay> rows_;
};

// The day of the folder's log `logPath` read up to the first record dated after `day`, as the exception report
// reads it; the log itself is one station, `station`, whose last test is the latest record read. A log that does
// not exist is an empty day; one that cannot be read is refused.
Result<AlertDay> ReadAlertDayFromLog(const std::string& logPath, const EmployeeTable& table, const Date& day,
                                     const std::string& station);

}  // namespace tribolog
