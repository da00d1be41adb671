#pragma once
// The reports in one list: for each its key, its files, the prompts it needs and the function that builds
// its text into two sinks (report_sink.h). The menus, the scheduler, the CLI and the web all run reports through this
// list; they reload the employee file, show the busy pointer and the messages, and keep the files (report_files.h) or
// the text.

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

// Which prompts a report needs before it can be built. Only the web's report form reads them; the Reports menu and
// tribolog-cli still ask their own questions (report_prompts.h).
struct ReportPrompts {
    bool month, date, range, workGroup, employee, year;
};

struct ReportDefinition {
    ReportId id;
    const char* key;       // "monthly", "daily", ... on the command line, in URLs and the API
    const char* title;     // the menu's wording
    const char* fileBase;  // "REPORT", "DAILY", ... (.TXT and .CSV)
    ReportEntry entry;     // how the report window shows it
    ReportPrompts prompts;
    bool readsEmployees;  // the caller reloads the employee file before building it
    const char* txtWriteError;
    const char* csvWriteError;
    bool emptyTextWhenCsvFails;  // the .TXT file is emptied again when the .CSV file cannot be written
    BuiltReport (*build)(const ReportSources& sources, const ReportRequest& request, ReportSink& txt, ReportSink& csv);
};

std::span<const ReportDefinition> ReportCatalogue();
const ReportDefinition& ReportDefinitionOf(ReportId id);
// nullptr for a key no report has.
const ReportDefinition* FindReportDefinition(std::string_view key);

}  // namespace tribolog
