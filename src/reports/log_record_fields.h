#pragma once
// Reading test records (Log.txt lines) for the reports, without copying: every piece is a view into the line.

#include <string_view>

namespace tribolog {

// The fields the monthly, exception and attendance reports use, each with its blanks removed.
struct TestRecordFields {
    std::string_view LastName;
    std::string_view FirstName;
    std::string_view Id;
    std::string_view Date;
    std::string_view Time;
    std::string_view Wrist;
    std::string_view Left;   // empty after "ComFail"
    std::string_view Right;  // empty after "ComFail"
};

// Splits a log line into its fields; false for a line that is not a test record (first field empty or "*").
// Missing fields read as empty, so a short line never borrows from the next one.
bool ReadTestRecordFields(std::string_view line, TestRecordFields& fields);
// The same in two steps, so a report looks at the time and the results only of the records it keeps: the head
// (name, Id, date) first, leaving the remainder of the line in `rest`, then the results from `rest`.
bool ReadTestRecordHead(std::string_view line, TestRecordFields& fields, std::string_view& rest);
// With `remainder`, it receives what follows the right heel status: the three resistances.
void ReadTestRecordResults(std::string_view rest, TestRecordFields& fields, std::string_view* remainder = nullptr);
// The record's date field alone, as ReadTestRecordHead gives it (empty when the line has fewer than three commas),
// found without trimming the fields before it: reports look at the date of every line and at the rest of few.
std::string_view TestRecordDateField(std::string_view line);

// The pieces the daily and individual logs cut a line into.
struct LogLineParts {
    std::string_view LastName;   // trimmed
    std::string_view FirstName;  // trimmed
    std::string_view Id;         // trimmed
    std::string_view DateText;   // trimmed
    std::string_view Head;       // the line up to and including its third comma, trimmed
    std::string_view Rest;       // everything after the fourth comma, unchanged
};

// False for a line that is not a record: fewer than four commas, one of the first four fields empty (blanks
// count as text), or a last name of "*".
bool SplitLogLine(std::string_view line, LogLineParts& parts);

}  // namespace tribolog
