#pragma once
// A test as a value: the record line of the test log (Log.txt) the station appends for every judged or invalid
// reading, with its fields typed. One module reads such a line and writes it; the queue, the database, the MQTT
// events, the web and the merge all speak of a test through this type.
//
// The line: "Doe, Jane           , ESD-1              , 01-04-2027, 07:00:00, Wok, L- , R- , 01.25, -, - " (name
// padded to 20, ID to 19, the status codes, the three readings), or "..., 07:00:00, ComFail,  *,  *,  *,  *,  *,  *"
// when the tester did not answer. The name may hold commas, so a line is read from its end.
//
// Two readers read these lines, both here (log_record_fields.h holds the other):
// - ReadTestRecord, strict: every field as the writer writes it, so a line cut short or glued to a fragment of
//   another is no record, and what it reads TestRecordLine writes back byte for byte. The database, db verify and
//   db ship read through it: a test there is exactly what the station logged.
// - the view readers of log_record_fields.h, lenient and without copying: the reports, the merge's order, the alerts
//   and the MQTT events read every line a log may hold through them, old and hand-edited ones too, field by field
//   from the line's start.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "base/result.h"

namespace tribolog {

// What a strap's status field says: "Wok", "Wlo", "Whi", "W-" (and the L and R forms for the heels).
enum class StrapStatus {
    Good,     // "?ok"
    Low,      // "?lo"
    High,     // "?hi"
    NotUsed,  // "?-": the strap was not connected
};

enum class Strap { Wrist, LeftHeel, RightHeel };
inline constexpr std::array<Strap, 3> kStraps{Strap::Wrist, Strap::LeftHeel, Strap::RightHeel};

// One strap's part of a test.
struct StrapOutcome {
    StrapStatus status = StrapStatus::NotUsed;
    std::optional<double> megohms;  // nullopt where the log writes "-"
    auto operator<=>(const StrapOutcome&) const = default;
};

struct TestRecord {
    std::string name;  // "Last, First" as logged, the blanks around it removed; may hold further commas
    std::string id;    // the blanks around it removed
    Date date;
    TimeOfDay time;
    bool comFail = false;                // "ComFail" and a "*" in each of the six fields after it; straps unset
    std::array<StrapOutcome, 3> straps;  // in kStraps order

    const StrapOutcome& Of(Strap strap) const { return straps[static_cast<size_t>(strap)]; }
    StrapOutcome& Of(Strap strap) { return straps[static_cast<size_t>(strap)]; }
    auto operator<=>(const TestRecord&) const = default;
};

// The fields after a record's ID, counted from the line's end: date, time, three codes, three readings (a ComFail
// line: "ComFail" and six "*").
inline constexpr size_t kFieldsAfterId = 8;
inline constexpr const char* kComFailFields = "ComFail,  *,  *,  *,  *,  *,  *";

// Reads one log line (its CR LF may still be on it). A line that is no test says why: "not a test line: ..." for a
// line not shaped as one, "impossible date ..." ("impossible time ...") for a test on a day (at a time) that does
// not exist. Every field is checked as the station writes it: a date "MM-DD-YYYY" and a time "HH:MM:SS", the status
// codes ("Wok", "Wlo", "Whi", "W-" and their L and R forms), readings as FormatMegohms writes them or "-", a
// "ComFail" line with "*" for all six fields after it, and a name none of whose comma-separated parts is a date.
Result<TestRecord> ReadTestRecord(std::string_view line);

// The line the station writes for `record`, without its line end: name and ID padded, each status code in three
// characters ("W- "), the readings as FormatMegohms writes them or "-", the right heel's dash followed by a blank.
std::string TestRecordLine(const TestRecord& record);

// Megohms in the log: two decimals with at least two digits before the point ("01.25", "100.00", and "00.00" for a
// reading above 0 that rounds to it); a negative value is "-1.00" and exactly 0 is "0.00".
std::string FormatMegohms(double value);

// A strap's status field, without the blank the log writes after "W-": "Wok", "Wlo", "Whi", "W-" for the wrist.
std::string StatusCode(Strap strap, StrapStatus status);
// The reverse; nullopt for any other text.
std::optional<StrapStatus> StatusOfCode(Strap strap, std::string_view code);
// A reading field: FormatMegohms, or "-" for none.
std::string ReadingText(const std::optional<double>& megohms);
// The reverse: true for a text ReadingText writes, with its value in `megohms`.
bool ReadReadingText(std::string_view text, std::optional<double>& megohms);

// A line that holds nothing: empty or blanks only.
bool IsBlankLine(std::string_view line);

}  // namespace tribolog
