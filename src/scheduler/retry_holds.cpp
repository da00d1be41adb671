/*
 * Remembers failed schedule lines in a small text file that is read afresh for each question, so
 * no holds are kept in memory between calls. Hold records a failure, Held and FailedToday look it
 * up, and Release or ReleaseAll removes it. They recognise a line by the text from RetryKey, so
 * that text must come out the same when written and when compared.
 */
#include "scheduler/retry_holds.h"

#include "base/calendar.h"
#include "base/file_util.h"
#include "base/text_lines.h"
#include "scheduler/mail_log.h"

namespace tribolog {

namespace {

constexpr size_t kStampLength = 19;  // "2027-01-04 16:30:05"

long SecondsOf(const DateTime& when) {
    return when.date.Serial() * 86400 + when.time.Seconds();
}

}  // namespace

// The last execution date is left out, so a run does not change the key. OneLine keeps line breaks
// out of the file and trims, so the address "no " ends the key as "no".
std::string RetryKey(const ScheduleEntry& entry) {
    return DayLetters(entry.Days) + " " + std::to_string(entry.Time) + " " + TaskName(entry.Report) + " " +
           OneLine(entry.WorkGroup) + " " + OneLine(entry.EmailAddress);
}

std::vector<RetryHolds::Hold_> RetryHolds::Read() const {
    std::vector<Hold_> holds;
    std::string text;
    if (!ReadWholeFile(ResolvePath(path_), text)) return holds;
    for (std::string_view line : SplitLines(text)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A usable line has the 19-character stamp, a blank and at least one character of key;
        // shorter lines, or those whose stamp does not parse, are skipped.
        if (line.size() <= kStampLength + 1) continue;
        if (const auto when = ParseIsoDateTime(line.substr(0, kStampLength))) {
            holds.push_back({*when, std::string(line.substr(kStampLength + 1))});
        }
    }
    return holds;
}

// With no holds left the file is deleted, which lets the queries return early on a missing file.
void RetryHolds::Write(const std::vector<Hold_>& holds) const {
    if (holds.empty()) {
        DeleteFile(ResolvePath(path_));
        return;
    }
    std::string text;
    for (const Hold_& hold : holds) text += FormatIsoDateTime(hold.when) + " " + hold.line + "\r\n";
    ReplaceFile(ResolvePath(path_), text);
}

bool RetryHolds::Held(const ScheduleEntry& entry, const DateTime& now) const {
    if (!FileExists(ResolvePath(path_))) return false;
    const std::string key = RetryKey(entry);
    for (const Hold_& hold : Read()) {
        const long waited = SecondsOf(now) - SecondsOf(hold.when);
        // A failure at 16:30:05 holds the line through 16:35:04; at 16:35:05 the wait is 300
        // seconds and it is free.
        if (hold.line == key && waited >= 0 && waited < kRetryHoldSeconds) return true;
    }
    return false;
}

bool RetryHolds::FailedToday(const ScheduleEntry& entry, const DateTime& now) const {
    if (!FileExists(ResolvePath(path_))) return false;
    const std::string key = RetryKey(entry);
    for (const Hold_& hold : Read()) {
        // Unlike in Held, the waiting time plays no part here: a failure at 08:00:00 still counts
        // at 17:00:00 that day.
        if (hold.line == key && hold.when.date == now.date && !(now < hold.when)) return true;
    }
    return false;
}

// An earlier hold of the same line is replaced, so its wait starts again from the new failure.
void RetryHolds::Hold(const ScheduleEntry& entry, const DateTime& when) {
    const std::string key = RetryKey(entry);
    std::vector<Hold_> holds = Read();
    // Holds of another day, also of lines changed since, are dropped.
    std::erase_if(holds, [&](const Hold_& hold) { return hold.line == key || hold.when.date != when.date; });
    holds.push_back({when, key});
    Write(holds);
}

void RetryHolds::Release(const ScheduleEntry& entry) {
    if (!FileExists(ResolvePath(path_))) return;
    const std::string key = RetryKey(entry);
    std::vector<Hold_> holds = Read();
    // The file is rewritten just when a hold was really removed.
    if (std::erase_if(holds, [&](const Hold_& hold) { return hold.line == key; }) > 0) Write(holds);
}

void RetryHolds::ReleaseAll() {
    if (FileExists(ResolvePath(path_))) DeleteFile(ResolvePath(path_));
}

}  // namespace tribolog
