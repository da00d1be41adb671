#include "scheduler/schedule_file.h"

#include <cmath>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "reports/report_prompts.h"

namespace tribolog {

namespace {

// Words are separated by blanks only; tabs belong to the word.
std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits off the word before the first blank. `rest` gets what follows, without its leading blanks. False (and
// nothing changed) when the text holds no blank.
bool SplitWord(std::string_view text, std::string_view& word, std::string_view& rest) {
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return false;
    word = text.substr(0, blank);
    const size_t next = text.find_first_not_of(' ', blank);
    rest = next == std::string_view::npos ? std::string_view{} : text.substr(next);
    return true;
}

std::string LineMessage(const char* text, int lineNumber) {
    return text + SignSpace(lineNumber);
}

// Ok and Grammar both keep the entry, the latter as far as it was filled; BadDate drops it.
// Anything but Ok ends the reading of the file.
enum class LineOutcome { Ok, Grammar, BadDate };

LineOutcome ParseLine(std::string_view raw, ScheduleEntry& entry, const char*& error, const DateFormats& formats,
                      int currentYear) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == ';') {
        entry.Comment = line.empty() ? std::string(";") : std::string(line);
        return LineOutcome::Ok;
    }
    std::string_view daysWord, rest;
    if (!SplitWord(line, daysWord, rest)) return LineOutcome::Ok;  // one word: an empty entry that never runs
    entry.Days = DaysFromWord(daysWord);
    if (entry.Days == 0) {
        error = "Did not find a legitimate day in line ";
        return LineOutcome::Grammar;
    }

    std::string_view timeWord, afterTime;
    if (!SplitWord(rest, timeWord, afterTime)) return LineOutcome::Ok;  // two words: days only, no task
    // Days may be written as several words ("fi la 23:00 mo ..."): a word without a colon that names days adds
    // them while more words follow it.
    while (timeWord.find(':') == std::string_view::npos && DaysFromWord(timeWord) != 0 && !afterTime.empty()) {
        entry.Days |= DaysFromWord(timeWord);
        std::string_view nextWord, afterNext;
        if (!SplitWord(afterTime, nextWord, afterNext)) nextWord = afterTime;
        timeWord = nextWord;
        afterTime = afterNext;
    }
    const size_t colon = timeWord.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "Did not find a time in line ";
        return LineOutcome::Grammar;
    }
    const double time =
        std::nearbyint(LeadingNumber(timeWord.substr(0, colon)) * 100 + LeadingNumber(timeWord.substr(colon + 1)));
    if (!(time >= 0 && time <= 2359)) {
        error = "Did not find a legitimate time in line ";
        return LineOutcome::Grammar;
    }
    entry.Time = static_cast<int>(time);

    std::string_view taskWord, afterTask;
    if (!SplitWord(afterTime, taskWord, afterTask)) taskWord = afterTime;
    entry.Report = TaskFromWord(taskWord);
    if (entry.Report.job == ScheduleJob::None) {
        error = "Did not find a report type in line ";
        return LineOutcome::Grammar;
    }

    // A work group counts only with an address behind it; a date only with a time behind it.
    LineOutcome outcome = LineOutcome::Ok;
    std::string_view workGroup, afterGroup;
    if (SplitWord(afterTask, workGroup, afterGroup)) {
        entry.WorkGroup = std::string(workGroup);
        std::string_view address, afterAddress;
        if (!SplitWord(afterGroup, address, afterAddress)) {
            entry.EmailAddress = std::string(afterGroup);
        } else {
            entry.EmailAddress = std::string(address);
            std::string_view dateWord, timeText;
            if (SplitWord(afterAddress, dateWord, timeText)) {
                // A date that is no date ends the reading, but what was read of its line stays in the entry.
                if (const auto date = ConvertGeneralDate(dateWord, formats, currentYear)) {
                    entry.LastExecutedDate = *date;
                    entry.LastExecutedTime = std::string(TrimBlanks(timeText));
                } else {
                    outcome = LineOutcome::BadDate;
                }
            }
        }
    }
    if (entry.WorkGroup.empty()) entry.WorkGroup = "ALL";
    if (entry.EmailAddress.empty()) entry.EmailAddress = "no ";
    return outcome;
}

// "7:30", "07:30:15", "7:30 PM" -> "07:30" (24 hours); a text that is no time is written as it stands.
std::string HourMinuteText(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !IsNumberText(text.substr(0, colon))) return text;
    int hour = ClampToInt(LeadingNumber(text.substr(0, colon)));
    int minute = ClampToInt(LeadingNumber(text.substr(colon + 1)));
    const std::string upper = ToUpper(text);
    // Noon and midnight are the special cases: 12 PM stays 12 and 12 AM becomes 0, while 7 PM
    // becomes 19.
    if (EndsWith(upper, "PM") && hour < 12) hour += 12;
    if (EndsWith(upper, "AM") && hour == 12) hour = 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return text;
    std::string out;
    out += static_cast<char>('0' + hour / 10);
    out += static_cast<char>('0' + hour % 10);
    out += ':';
    out += static_cast<char>('0' + minute / 10);
    out += static_cast<char>('0' + minute % 10);
    return out;
}

void PadTo(std::string& line, size_t start, size_t column) {
    // `start` is where the current line begins in the whole text. Longer content is never cut; it
    // pushes the later columns to the right.
    if (line.size() - start < column) line.resize(start + column, ' ');
}

}  // namespace

ScheduleReadResult ParseSchedule(std::string_view text, const DateFormats& formats, int currentYear) {
    ScheduleReadResult result;
    auto& entries = result.table.Entries;
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        if (lineNumber > kMaxScheduleEntries) {
            result.problem = ScheduleReadProblem::Unreadable;
            result.line = lineNumber;
            return result;
        }
        ScheduleEntry entry;
        const char* error = nullptr;
        switch (ParseLine(line, entry, error, formats, currentYear)) {
            case LineOutcome::Ok:
                entries.push_back(std::move(entry));
                break;
            case LineOutcome::Grammar:
                entries.push_back(std::move(entry));
                result.problem = ScheduleReadProblem::Grammar;
                result.message = LineMessage(error, lineNumber);
                result.line = lineNumber;
                return result;
            case LineOutcome::BadDate:
                entries.push_back(std::move(entry));
                result.problem = ScheduleReadProblem::Unreadable;
                result.line = lineNumber;
                return result;
        }
    }
    // Blank lines at the end are not kept, but the first two lines always are.
    while (entries.size() > 2 && entries.back().Comment == ";") entries.pop_back();
    return result;
}

// Read back by ConvertGeneralDate: numeric, Gregorian, ASCII, in the locale's order, without blanks.
std::string ScheduleDateText(const Date& date, const DateFormats& formats) {
    return formats.NumericDate(date);
}

std::string RenderSchedule(const ScheduleTable& table, const DateFormats& formats) {
    std::string text;
    for (const ScheduleEntry& entry : table.Entries) {
        if (entry.IsComment()) {
            text += entry.Comment;
        } else {
            const size_t start = text.size();
            text += DayLetters(entry.Days);
            // This blank separates the words even where padding adds nothing: all nine day codes
            // take 18 characters, already past column 15.
            text += ' ';
            PadTo(text, start, 15);
            // Minutes above 59 carry into the hour: 1275 is 13:15.
            const int minutes = entry.Time / 100 * 60 + entry.Time % 100;
            text += FormatHhMmSs(TimeOfDay::FromSeconds(minutes * 60)).substr(0, 5);
            text += ' ';
            // The name comes padded to 12 characters. The longest, "Certificate", has 11, so a
            // blank always stands between a known task and the work group.
            text += TaskDisplayName(entry.Report);
            text += entry.WorkGroup;
            text += ' ';
            PadTo(text, start, 42);
            text += entry.EmailAddress;
            text += ' ';
            // The reader takes a date only with a time behind it, so one without the other is not
            // written.
            if (entry.LastExecutedDate && !entry.LastExecutedTime.empty()) {
                PadTo(text, start, 56);
                text += ScheduleDateText(*entry.LastExecutedDate, formats);
                text += ' ';
                text += HourMinuteText(entry.LastExecutedTime);
            }
        }
        text += "\r\n";
    }
    // Only blanks are trimmed, so the last CR LF stays.
    return std::string(TrimBlanks(text));
}

bool ReadAutoFile(const std::string& path, ScheduleTable& table, bool& stopFlag, UserInterface& ui,
                  const DateFormats& formats, int currentYear) {
    // Cleared first, so a file that cannot be opened leaves an empty table, with the stop flag as
    // the caller had it.
    table.Entries.clear();
    std::string contents;
    if (!ReadWholeFile(ResolvePath(path), contents)) {
        ui.ShowMessageBox(" Error opening to read the file " + path);
        return false;
    }
    ScheduleReadResult result = ParseSchedule(contents, formats, currentYear);
    // Moved before the problem is looked at: the caller gets the partial table as well, and must
    // heed the stop flag before saving.
    table = std::move(result.table);
    switch (result.problem) {
        case ScheduleReadProblem::None:
            return true;
        case ScheduleReadProblem::Grammar:
            ui.ShowMessageBox(result.message);
            stopFlag = true;
            return false;
        case ScheduleReadProblem::Unreadable:
            ui.ShowMessageBox(" Error opening to read the file " + path);
            // Each run saves the table over the file: a part of the file must never be saved in its place.
            stopFlag = true;
            return false;
    }
    return false;
}

bool SaveAutoGenFile(const std::string& path, std::string_view text, UserInterface& ui) {
    // Text of nothing but blanks and line ends leaves a file with a single CR LF.
    const size_t last = text.find_last_not_of(" \r\n");
    std::string contents(last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1));
    contents += "\r\n";
    if (!ReplaceFile(ResolvePath(path), contents)) {
        ui.ShowMessageBox(" Error saving " + path);
        return false;
    }
    return true;
}

}  // namespace tribolog
