/*
 * Cuts a log line into trimmed views by counting commas from its start, copying nothing, so each
 * result is usable only while the line's own bytes live. The two-step path takes the head first
 * and hands back the unread remainder, from which the results are read later; the one-call reader
 * simply chains both. The date lookup and the four-comma split find their commas independently,
 * and the last two functions turn single fields into numbers.
 */
#include "station/log_record_fields.h"

#include "base/byte_search.h"
#include "base/text_util.h"

namespace tribolog {

namespace {
// The next comma-separated field of `rest`, trimmed; `rest` moves past its comma (empty after the last field).
inline std::string_view NextField(std::string_view& rest, bool& more) {
    if (!more) return {};
    auto comma = rest.find(',');
    std::string_view field;
    if (comma == std::string_view::npos) {
        field = rest;
        rest = {};
        more = false;
    } else {
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    return TrimView(field);
}
}  // namespace

bool ReadTestRecordHead(std::string_view line, TestRecordFields& f, std::string_view& rest) {
    bool more = true;
    f.LastName = NextField(line, more);
    // On false only LastName has been overwritten; the other fields keep what an earlier line left
    // there.
    if (f.LastName.empty() || f.LastName == "*") return false;
    f.FirstName = NextField(line, more);
    f.Id = NextField(line, more);
    f.Date = NextField(line, more);
    // An empty remainder and a missing one read alike: as empty fields.
    rest = more ? line : std::string_view();
    return true;
}

void ReadTestRecordResults(std::string_view rest, TestRecordFields& f, std::string_view* remainder) {
    bool more = !rest.empty();
    f.Time = NextField(rest, more);
    f.Wrist = NextField(rest, more);
    if (f.Wrist == "ComFail") {
        // Cleared because `f` may be reused from line to line. Nothing after "ComFail" is
        // consumed, so the remainder then starts at the first "*", not at the resistances.
        f.Left = {};
        f.Right = {};
    } else {
        f.Left = NextField(rest, more);
        f.Right = NextField(rest, more);
    }
    if (remainder) *remainder = more ? rest : std::string_view();
}

std::string_view TestRecordDateField(std::string_view line) {
    // A test record's date field ends within its first 64 bytes: one look at them finds both of its commas,
    // without a loop whose end depends on the names before it.
    if (line.size() >= 64) {
        unsigned long long commas = ByteMask64(line.data(), line.data() + 64, ',');
        // Each `commas & (commas - 1)` drops the lowest set bit, the earliest comma. With commas
        // at 3, 9, 12 and 24, two drops leave 12 lowest and the next leaves 24, so the field is
        // the 11 bytes from 13. Zero stays zero when there are too few.
        for (size_t before = 1; before < kCommasBeforeDate; ++before) commas &= commas - 1;
        const unsigned long long fromThird = commas;
        commas &= commas - 1;
        if (commas != 0) {
            const auto third = static_cast<size_t>(__builtin_ctzll(fromThird));
            const auto fourth = static_cast<size_t>(__builtin_ctzll(commas));
            return TrimView(line.substr(third + 1, fourth - third - 1));
        }
    }
    // Reached by short lines and by those whose fourth comma lies past byte 63. Without a fourth
    // comma the date runs to the line's end.
    const char* end = line.data() + line.size();
    const char* third = FindNthByte(line.data(), end, ',', kCommasBeforeDate);
    if (third == end) return {};
    const char* fourth = FindNthByte(third + 1, end, ',', 1);
    return TrimView(std::string_view(third + 1, static_cast<size_t>(fourth - third - 1)));
}

bool ReadTestRecordFields(std::string_view line, TestRecordFields& f) {
    std::string_view rest;
    if (!ReadTestRecordHead(line, f, rest)) return false;
    ReadTestRecordResults(rest, f);
    return true;
}

bool SplitLogLine(std::string_view line, LogLineParts& p) {
    size_t commas[kCommasBeforeDate + 1];
    size_t from = 0;
    for (size_t& c : commas) {
        c = line.find(',', from);
        // A line ending right after its date fails here, though ReadTestRecordHead accepts it.
        if (c == std::string_view::npos) return false;
        from = c + 1;
    }
    // Each of the first four fields needs at least one character.
    if (commas[0] == 0 || commas[1] == commas[0] + 1 || commas[2] == commas[1] + 1 || commas[3] == commas[2] + 1)
        return false;
    p.LastName = TrimView(line.substr(0, commas[0]));
    if (p.LastName == "*") return false;
    p.FirstName = TrimView(line.substr(commas[0] + 1, commas[1] - commas[0] - 1));
    p.Id = TrimView(line.substr(commas[1] + 1, commas[2] - commas[1] - 1));
    p.DateText = TrimView(line.substr(commas[2] + 1, commas[3] - commas[2] - 1));
    p.Head = TrimView(line.substr(0, commas[2] + 1));
    p.Rest = line.substr(commas[3] + 1);
    return true;
}

void ReadRecordHourMinute(std::string_view time, int& hour, int& minute) {
    hour = minute = 0;
    // Searching from index 1 leaves at least one character for the hour.
    auto colon = time.find(':', 1);
    if (colon == std::string_view::npos) return;
    hour = ClampToInt(LeadingNumber(time.substr(0, colon)));
    minute = ClampToInt(LeadingNumber(time.substr(colon + 1, 2)));
    // Each part is reset alone: "24:10" gives hour 0, minute 10.
    if (hour < 0 || hour > 23) hour = 0;
    if (minute < 0 || minute > 59) minute = 0;
}

std::optional<double> ReadingOfField(std::string_view field) {
    field = TrimView(field);
    if (!IsNumberText(field)) return std::nullopt;
    return LeadingNumber(field);
}

}  // namespace tribolog
