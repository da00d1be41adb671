#pragma once
// The view readers of test record lines (Log.txt), lenient and without copying: every piece is a view into the
// line. The reports, the alerts, the MQTT events and the merge's order (logmerge/log_sort_key.h) read every line a
// log may hold through them, old and hand-edited ones too: fields are counted from the line's start (a name with a
// comma of its own shifts them), nothing is checked beyond what a report needs, and a report's every byte depends on
// these rules, which the differential tests hold. The strict typed reader of the same lines is ReadTestRecord
// (log_record.h): it reads a line only when every field is as the station writes it, from the line's end, so a
// record it reads is a line these read alike, but not the other way round; the database reads through it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tribolog {

// The fields as the view readers count them from the line's start: last name, first name, ID, date, time, the
// three status codes, the three readings. The date is the field after the ID: it follows the line's third comma.
inline constexpr size_t kCommasBeforeDate = 3;
// Where the year begins in the date field "MM-DD-YYYY".
inline constexpr size_t kYearInDate = 6;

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
// The record's date field alone, as ReadTestRecordHead gives it (empty when the line has fewer than
// kCommasBeforeDate commas),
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

// A reading field as the view readers take it: a number, the blanks around it ignored ("1.5", " 01.25"); none for
// "-", "*" or any other text. ReadReadingText (log_record.h) is its strict twin, which takes only what the writer
// writes and reads "00.00" as above zero; this one reads it as 0, as every report and page always has.
std::optional<double> ReadingOfField(std::string_view field);

// The hour and minute of a record's time field as the exception report reads them: the hours before the first ":"
// (after the field's first character), the minutes the two characters after it, each a number at the start of its
// text; a part out of range counts as 0, seconds are ignored, and a time without ":" is midnight.
void ReadRecordHourMinute(std::string_view time, int& hour, int& minute);

}  // namespace tribolog
