#pragma once
// The reports in one list, one row each: its key, its menu entries, its files, how the report window shows it, the
// word a schedule line names it by, the prompts it needs, its write-error texts and the function that builds its
// text into two sinks (report_sink.h). The Reports menu, the station's menu bar, tribolog-cli, the scheduler and the
// web are all driven from these rows; they reload the employee file, show the busy pointer and the messages, and
// keep the files (report_files.h) or the text.

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/user_interface.h"
#include "reports/report_presentation.h"

namespace tribolog {

class DateFormats;
struct EmployeeTable;
class ReportSink;
struct ReportRequest;
struct StationConfig;

enum class ReportId { Monthly, Daily, Individual, Exceptions, Twice, Certification, Attendance, Vacation, Tester };

// What a report is built from.
struct ReportSources {
    const StationConfig& config;
    const EmployeeTable& employees;
    const DateFormats& formats;
    DateTime now;  // read once: every time the report shows or uses agrees
};

struct ReportMessage {
    std::string text;
    BoxIcon icon = BoxIcon::None;
};

// What becomes of the report's files.
enum class ReportFiles {
    Write,      // both files get the built text
    EmptyText,  // only the .TXT file is emptied, so no earlier report is shown under this one's title
    EmptyBoth,  // both are emptied
    Keep,       // neither is touched
};

// What became of a report whose text went into its two sinks (Windows-1252, CR LF), and what the user is told.
struct BuiltReport {
    ReportFiles files = ReportFiles::Write;
    std::vector<ReportMessage> notices;  // information shown first ("will use the previous year data")
    bool worked = true;
    std::string failure;  // why it did not work, shown once the files are kept; may be empty
};

// One value of the request a report needs, in the order the Reports menu asks for them. Each caller gets it its
// own way: the menu asks (report_prompts.h), tribolog-cli reads the option named here, the web's form has a field,
// the scheduler fills the request from the schedule line.
enum class ReportPrompt {
    Month,               // the month number; --month N
    Year,                // the attendance report's year; --year Y
    Day,                 // the day of the report; --date D
    Today,               // the same, but the menu takes today without asking; --date D
    Start,               // the individual log's first day; --from D
    Stop,                // and its last; --to D
    WorkGroup,           // blank for all work groups; [--workgroup G]
    Employee,            // the selection window once all work groups were chosen; [--employee] a row of the file
    LoggedName,          // the selection window; [--employee] a name as the log writes it, in the file or not
    AttendanceEmployee,  // the selection window for attendance; --employee a row of the file, required
    ExceptionWindow,     // the hours judged: the whole day from the menu, [--window-start T] [--window-end T],
                         // up to the moment a scheduled line runs
};

// A report's prompts in their order.
class ReportPrompts {
public:
    constexpr ReportPrompts() = default;
    constexpr ReportPrompts(std::initializer_list<ReportPrompt> prompts) {
        for (ReportPrompt prompt : prompts) items_[count_++] = prompt;  // more than kCapacity does not compile
    }
    constexpr const ReportPrompt* begin() const { return items_.data(); }
    constexpr const ReportPrompt* end() const { return items_.data() + count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr bool Has(ReportPrompt prompt) const {
        for (ReportPrompt p : *this) {
            if (p == prompt) return true;
        }
        return false;
    }

private:
    static constexpr size_t kCapacity = 6;
    std::array<ReportPrompt, kCapacity> items_{};
    size_t count_ = 0;
};

// An entry of the station's Reports menu: its caption (with its accelerator) and its object name.
struct ReportMenuItem {
    const char* caption = nullptr;
    const char* objectName = nullptr;
};

// What the report says when one of its files cannot be written.
struct ReportWriteErrors {
    const char* txt;
    const char* csv;
};

using ReportBuilder = BuiltReport (*)(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                                      ReportSink& csv);

struct ReportDefinition {
    ReportId id;
    const char* key;    // "monthly", "daily", ...: the report command's word, the web's and the API's
    const char* title;  // the web form's wording
    ReportMenuItem menu;
    ReportMenuItem printMenu{};  // an entry before `menu` that prints the file at once; none for most
    const char* fileBase;        // "REPORT", "DAILY", ... (.TXT and .CSV)
    ReportView view;             // how the report window shows the .TXT file
    // The word a schedule line names it by ("Monthly"; the file writes it padded to 12 characters, and a line names
    // it by its first two letters in any case); nullptr for a report that is not scheduled.
    const char* scheduleKeyword = nullptr;
    ReportPrompts prompts{};
    bool readsEmployees = false;  // the caller reloads the employee file before building it
    ReportWriteErrors writeErrors;
    bool emptyTextWhenCsvFails = false;  // the .TXT file is emptied again when the .CSV file cannot be written
    ReportBuilder build;
};

std::span<const ReportDefinition> ReportCatalogue();
const ReportDefinition& ReportDefinitionOf(ReportId id);
// nullptr for a key no report has.
const ReportDefinition* FindReportDefinition(std::string_view key);

// The report window's presentation of the report's .TXT file.
ReportPresentation PresentationFor(const ReportDefinition& report, const StationConfig& config,
                                   const std::string& stamp);

}  // namespace tribolog
