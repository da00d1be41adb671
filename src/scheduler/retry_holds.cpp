#include "scheduler/retry_holds.h"

#include <charconv>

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

bool Number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "2027-01-04 16:30:05"; false for anything else.
bool ParseStamp(std::string_view text, DateTime& when) {
    if (text.size() != kStampLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    const auto time = ParseTimeText(text.substr(11), kWrittenTime);
    if (!time) return false;
    when.time = *time;
    return Number(text.substr(0, 4), when.date.year) && Number(text.substr(5, 2), when.date.month) &&
           Number(text.substr(8, 2), when.date.day) && when.date.IsValid();
}

}  // namespace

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
        Hold_ hold;
        if (line.size() > kStampLength + 1 && ParseStamp(line.substr(0, kStampLength), hold.when)) {
            hold.line = std::string(line.substr(kStampLength + 1));
            holds.push_back(std::move(hold));
        }
    }
    return holds;
}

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
        if (hold.line == key && waited >= 0 && waited < kRetryHoldSeconds) return true;
    }
    return false;
}

bool RetryHolds::FailedToday(const ScheduleEntry& entry, const DateTime& now) const {
    if (!FileExists(ResolvePath(path_))) return false;
    const std::string key = RetryKey(entry);
    for (const Hold_& hold : Read()) {
        if (hold.line == key && hold.when.date == now.date && !(now < hold.when)) return true;
    }
    return false;
}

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
    if (std::erase_if(holds, [&](const Hold_& hold) { return hold.line == key; }) > 0) Write(holds);
}

void RetryHolds::ReleaseAll() {
    if (FileExists(ResolvePath(path_))) DeleteFile(ResolvePath(path_));
}

}  // namespace tribolog
