/*
 * Turns a typed status and date range into marks in the attendance string, one character for each
 * day of the year. The parsers return nothing for text they cannot accept, and StampLeaveStatus
 * stops with a message at the first such field, before a mark is changed. The block holds copies
 * of the record's fields, so the record stays as it was until a caller stores them.
 */
#include "employees/leave_status.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "employees/leave_summary.h"

namespace tribolog {

namespace {

// Separators may be mixed and parts may be empty: "10 / 14-1997" gives "10", "14" and "1997",
// while "1//2" gives three parts with an empty middle one. The views point into the text, which
// must outlive them.
std::vector<std::string_view> SplitDateParts(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // Runs one step past the last character to close the final part, which no separator follows.
    // The end test must come before text[i] is read.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == '-' || text[i] == '.') {
            parts.push_back(TrimView(text.substr(begin, i - begin)));
            begin = i + 1;
        }
    }
    return parts;
}

std::optional<int> SmallNumber(std::string_view digits) {
    // Four digits at most keep the value within 9999, so the sum below cannot overflow. Signs and
    // inner blanks fail the digit test.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<Date> ParseLeaveDate(std::string_view text, const DateFormats& formats, int currentYear) {
    const std::vector<std::string_view> parts = SplitDateParts(TrimView(text));
    if (parts.size() != 3) return std::nullopt;
    const std::array<DatePart, 3> order = formats.Order();
    Date date;
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<int> value = SmallNumber(parts[i]);
        if (!value) return std::nullopt;
        // The position alone decides the meaning: "10/14/1997" is month 10, day 14 when the month
        // comes first, but month 14 when the day does, which the validity check after the loop
        // refuses.
        switch (order[i]) {
            case DatePart::Day:
                date.day = *value;
                break;
            case DatePart::Month:
                date.month = *value;
                break;
            case DatePart::Year:
                date.year = YearFromText(*value, currentYear);
                break;
        }
    }
    if (!date.IsValid()) return std::nullopt;
    return date;
}

std::optional<char> StampableStatus(std::string_view status) {
    // Blanks typed before the letter are not part of it (" V" is a vacation).
    while (!status.empty() && (status.front() == ' ' || status.front() == '\t')) status.remove_prefix(1);
    if (status.empty()) return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(status.front());
    // The letter goes into a comma-separated record line, where a comma or a line break would
    // upset the fields. Through the unsigned cast, bytes above 0x7f count as large values and are
    // accepted.
    if (c == ',' || c == ' ' || c < 0x20 || c == 0x7f) return std::nullopt;
    return status.front();
}

LeaveStatusBlock LeaveStatusBlock::FromRecord(const EmployeeRecord& record, const DateFormats& formats) {
    LeaveStatusBlock block;
    block.Status = record.LeaveStatus;
    // Numeric and Gregorian, as they are read back.
    block.StartText = formats.NumericDate(record.StatusStart);
    block.StopText = formats.NumericDate(record.StatusStop);
    block.Attendance = record.Attendance;
    return block;
}

void LeaveStatusBlock::PressStatusButton(char code, const Clock& clock, const DateFormats& formats) {
    // Replaces a range typed earlier as well; no day is marked until StampLeaveStatus runs.
    Status = std::string(1, code);
    StartText = StopText = formats.NumericDate(clock.Today());
}

bool LeaveStatusBlock::StampLeaveStatus(UserInterface& ui, const Clock& clock, const DateFormats& formats) {
    const Date today = clock.Today();
    // Today's date serves as the sample of the expected format in both messages.
    const std::string pattern = formats.NumericDate(today);
    const std::optional<Date> start = ParseLeaveDate(StartText, formats, today.year);
    if (!start) {
        ui.ShowMessageBox("The Start date is illegal.  Use " + pattern + "  format.");
        return false;
    }
    std::optional<Date> stop = ParseLeaveDate(StopText, formats, today.year);
    if (!stop) {
        ui.ShowMessageBox("The Stop date is illegal.  Use " + pattern + "  format.");
        return false;
    }
    // A stop before the start shrinks the range to one day: 10/14 to 10/10 stamps 10/14 only. The
    // typed text stays.
    if (*stop < *start) stop = start;
    const std::optional<char> letter = StampableStatus(Status);
    if (!letter) {
        ui.ShowMessageBox("Nothing was stamped: the Status field holds no status letter.");
        return false;
    }
    // Only the day numbers count: a range over the turn of a year stamps nothing.
    for (int day = start->DayOfYear(); day <= stop->DayOfYear(); ++day) {
        // Days count from 1 and the string from 0: October 14, 1997 is day 287 and lands at index
        // 286. In a string of 365 characters, day 366 of a leap year is passed over instead of
        // written beyond the end.
        if (static_cast<size_t>(day) <= Attendance.size()) Attendance[static_cast<size_t>(day - 1)] = *letter;
    }
    return true;
}

std::string LeaveStatusBlock::YearlySummaryText(const EmployeeRecord& record, const Clock& clock) const {
    // The year is taken from the clock because the attendance string carries none.
    return FormatYearlySummary(record, Attendance, clock.Today().year);
}

}  // namespace tribolog
