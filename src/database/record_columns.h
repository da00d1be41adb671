#pragma once
// A test record as the columns of tribolog_store.test_records hold it: the employee and ID converted from
// Windows-1252 to UTF-8 (control bytes as their visible pictures), tested_at "YYYY-MM-DD HH:MM:SS" in the log's
// local time, the status codes and readings as the log writes them ("ComFail" and "*" for a communications
// failure).

#include <array>
#include <string>
#include <vector>

#include "base/result.h"
#include "station/log_record.h"

namespace tribolog {

// In the order of the table's columns.
struct RecordColumns {
    std::string employee, employeeId, testedAt;
    std::array<std::string, 3> results;   // wrist, left heel, right heel
    std::array<std::string, 3> readings;  // the same
};

RecordColumns ColumnsOf(const TestRecord& record);
// Appends the nine columns to COPY text, a tab before each; `testedAt`, when given, receives where tested_at begins.
void AppendCopyColumns(std::string& copy, const RecordColumns& columns, size_t* testedAt = nullptr);

// The nine column texts of a row as the server gives them back (employee ... right_reading) as a record; a row
// that no record line could have written (values another program put there) says so.
Result<TestRecord> RecordOfColumns(const std::vector<std::string>& row);

}  // namespace tribolog
