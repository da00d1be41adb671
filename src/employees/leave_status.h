#pragma once
// The leave-status block both editors share: the status letter, the "Leave date from:" and "through date:"
// fields, stamping the letter over the date range into the editor's working copy of the attendance string, and
// the yearly summary of that copy.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "station/employee_record.h"

namespace tribolog {

class Clock;
class DateFormats;
class UserInterface;

struct LeaveStatusCode {
    char code;
    const char* button;  // the button's caption, "&" before its access key
    const char* name;    // object name of the button
};

// The thirteen status buttons in the order the block shows them.
inline constexpr std::array<LeaveStatusCode, 13> kLeaveStatusCodes = {{
    {'A', "&A OK", "AvailableBut"},
    {'S', "&Sick", "SickBut"},
    {'P', "&Personal", "PersonalBut"},
    {'T', "&Training", "TrainingBut"},
    {'V', "&Vacation", "VacationBut"},
    {'h', "&Holiday", "HolidayBut"},
    {'4', "&4 hours", "FourHoursBut"},
    {'D', "&Disabled", "DisabledBut"},
    {'M', "Misc Abs", "MiscAbsBut"},
    {'N', "&No report", "NoReportBut"},
    {'n', "not tested", "NotTestedBut"},
    {'U', "Unplanned", "UnplannedBut"},
    {'X', "e&Xpired", "ExpiredBut"},
}};

inline constexpr const char* kLeaveSummaryCaption = "Leave Status";
inline constexpr const char* kLeaveSummaryPrintMacro = "Leave.bat";

// A date as typed into a leave date field: day, month and year in the order of the locale's short date (month
// first under the C locale), separated by "/", "-" or "."; the year follows the year rule (YearFromText). nullopt
// when the text is no calendar date.
std::optional<Date> ParseLeaveDate(std::string_view text, const DateFormats& formats, int currentYear);

// The status letter a field stamps: its first character; nullopt when the field is empty or starts with a
// character the employee file cannot keep inside its attendance field (a comma, a blank or a control character).
std::optional<char> StampableStatus(std::string_view status);

// The editor's state of the block. Texts are single-byte like the files.
struct LeaveStatusBlock {
    std::string Status;      // "Status ="
    std::string StartText;   // "Leave date from:"
    std::string StopText;    // "through date:"
    std::string Attendance;  // the working copy

    // Fills the block from a record: its last status and range (short date format) and its attendance.
    static LeaveStatusBlock FromRecord(const EmployeeRecord& record, const DateFormats& formats);
    // A status button: its letter into "Status =" and today into both date fields.
    void PressStatusButton(char code, const Clock& clock, const DateFormats& formats);
    // "&Update": stamps the status letter into the working copy over the date range. False when a date was
    // illegal (the user has been told, nothing stamped).
    bool StampLeaveStatus(UserInterface& ui, const Clock& clock, const DateFormats& formats);
    // "&Yearly summary": the summary text of the working copy for the current year.
    std::string YearlySummaryText(const EmployeeRecord& record, const Clock& clock) const;
};

}  // namespace tribolog
