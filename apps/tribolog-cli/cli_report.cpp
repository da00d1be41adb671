// report ...: one command for each report of the catalogue, with the request fields set from its options as the
// menu sets them from its prompts. Each command writes exactly the two files its report writes.
#include <optional>
#include <string>

#include "base/text_util.h"
#include "cli_command.h"
#include "employees/employee_file.h"
#include "reports/report_catalogue.h"
#include "reports/report_files.h"
#include "reports/report_prompts.h"
#include "reports/report_request.h"

namespace tribolog::cli {

namespace {

// Parsed options of one report command; `error` holds a usage message when something is wrong.
struct ReportOptions {
    ReportRequest request;
    std::string error;
    bool illegalDate = false;  // a date the prompts would refuse: their message, and no report
};

// Returns no outcome. A problem with the employee file shows up only as a message, which Run
// counts against the command. It has to come before EmployeeOption, which searches the loaded
// rows.
void LoadTable(CliInvocation& inv) {
    StationContext& s = inv.station;
    ReloadEmployeeFileIfChanged(s.config, s.employees, s.ui, s.clock);
}

std::optional<Date> DateOption(CliInvocation& inv, const char* name, ReportOptions& o, bool required = true) {
    auto text = inv.Option(name);
    if (!text) {
        if (required && o.error.empty()) o.error = std::string("--") + name + " D is required";
        return std::nullopt;
    }
    // Read as the date prompts read a typed date, in month/day/year order: a day the calendar lacks ("4/31/2003")
    // is refused, not carried into the next one.
    auto date = ConvertDateInOrder(*text, kMonthDayYear, inv.station.clock.Today().year);
    if (!date) o.illegalDate = true;
    return date;
}

// A time of day "HH:MM:SS" or "HH:MM".
std::optional<TimeOfDay> TimeOption(CliInvocation& inv, const char* name, TimeOfDay fallback, ReportOptions& o) {
    auto text = inv.Option(name);
    if (!text) return fallback;
    const auto time = ParseTimeText(*text);
    if (!time && o.error.empty()) o.error = std::string("--") + name + " needs a time HH:MM:SS, not \"" + *text + "\"";
    return time;
}

int MonthOption(CliInvocation& inv, ReportOptions& o) {
    auto text = inv.Option("month");
    long month = 0;
    if (!text || !ParseWholeNumber(*text, 1, 12, month)) {
        if (o.error.empty()) o.error = "--month N needs a month number 1 to 12";
        // The 0 never reaches a report, because the error set with it makes Run stop first.
        return 0;
    }
    return static_cast<int>(month);
}

void WorkGroupOption(CliInvocation& inv, ReportOptions& o) {
    // Without the option the work group is empty, not an error.
    o.request.ReportWorkGroup = inv.Option("workgroup").value_or("");
}

// --employee: the first row whose FullName is the text exactly; `required` also for the attendance report.
void EmployeeOption(CliInvocation& inv, ReportOptions& o, bool required = false) {
    auto name = inv.Option("employee");
    // Index -1 with an empty name is the state for no employee chosen, which the optional reports
    // pass on.
    o.request.ReportEmployeeIndex = -1;
    o.request.ReportEmployeeName.clear();
    if (!name) {
        if (required && o.error.empty()) o.error = "--employee \"Last, First\" is required";
        return;
    }
    o.request.ReportEmployeeName = *name;
    const auto& rows = inv.station.employees.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].FullName == *name) {
            // The index is a position in the rows as loaded now; reloading or sorting the table
            // before the report is made would make it point at another employee.
            o.request.ReportEmployeeIndex = static_cast<int>(i);
            return;
        }
    }
    if (o.error.empty()) o.error = "no employee \"" + *name + "\" in the employee file";
}

// --employee when it may name a name the log has and the file has not (the individual log compares names in the
// log itself).
void LoggedNameOption(CliInvocation& inv, ReportOptions& o) {
    o.request.ReportEmployeeName = inv.Option("employee").value_or("");
    o.request.ReportEmployeeIndex = -1;
}

void YearOption(CliInvocation& inv, ReportOptions& o) {
    auto year = inv.Option("year");
    long value = 0;
    if (!year || !ParseWholeNumber(*year, 1, 9999, value)) {
        if (o.error.empty()) o.error = "--year Y needs a year";
    }
    o.request.ReportYear = static_cast<int>(value);
}

void ExceptionWindowOptions(CliInvocation& inv, ReportOptions& o) {
    if (auto t = TimeOption(inv, "window-start", TimeOfDay{0, 0, 0}, o)) o.request.ExceptionWindowStart = *t;
    if (auto t = TimeOption(inv, "window-end", TimeOfDay{23, 59, 59}, o)) o.request.ExceptionWindowEnd = *t;
}

void DayOption(CliInvocation& inv, ReportOptions& o) {
    o.request.ReportDate = DateOption(inv, "date", o);
}

// Each prompt of a report as the command line gives it: its words in the usage text and how it is read.
struct PromptOption {
    const char* usage;
    void (*read)(CliInvocation& inv, ReportOptions& o);
};

PromptOption OptionOf(ReportPrompt prompt) {
    switch (prompt) {
        case ReportPrompt::Month:
            return {"--month N",
                    [](CliInvocation& inv, ReportOptions& o) { o.request.ReportMonth = MonthOption(inv, o); }};
        case ReportPrompt::Year:
            return {"--year Y", YearOption};
        case ReportPrompt::Day:
            return {"--date D", DayOption};
        case ReportPrompt::Today:  // the menu takes today; the command line asks for the day like the others
            return {"--date D", DayOption};
        case ReportPrompt::Start:
            return {"--from D", [](CliInvocation& inv, ReportOptions& o) {
                        o.request.ReportStartDate = DateOption(inv, "from", o);
                    }};
        case ReportPrompt::Stop:
            return {"--to D",
                    [](CliInvocation& inv, ReportOptions& o) { o.request.ReportStopDate = DateOption(inv, "to", o); }};
        case ReportPrompt::WorkGroup:
            return {"[--workgroup G]", WorkGroupOption};
        case ReportPrompt::Employee:
            return {"[--employee \"Last, First\"]",
                    [](CliInvocation& inv, ReportOptions& o) { EmployeeOption(inv, o); }};
        case ReportPrompt::LoggedName:
            return {"[--employee \"Last, First\"]", LoggedNameOption};
        case ReportPrompt::AttendanceEmployee:
            return {"--employee \"Last, First\"",
                    [](CliInvocation& inv, ReportOptions& o) { EmployeeOption(inv, o, true); }};
        case ReportPrompt::ExceptionWindow:
            return {"[--window-start T] [--window-end T]", ExceptionWindowOptions};
    }
    return {"", [](CliInvocation&, ReportOptions&) {}};
}

std::string UsageOf(const ReportDefinition& report) {
    std::string usage = std::string("report ") + report.key;
    for (ReportPrompt prompt : report.prompts) usage += std::string(" ") + OptionOf(prompt).usage;
    return usage;
}

// Failed when the report did not work or something before it (the employee file) showed a failure; the notices
// of the report itself are information.
int Run(CliInvocation& inv, const ReportOptions& o, const ReportDefinition& report) {
    if (!o.error.empty()) return UsageError(o.error);
    StationContext& s = inv.station;
    if (o.illegalDate) {
        s.ui.ShowMessageBox(kIllegalDateMessage);
        return kFailed;
    }
    const SavedReport saved = MakeReportFiles(report, {s.config, s.employees, s.formats, s.clock.Now()}, o.request);
    int notices = 0;
    for (const ReportMessage& message : saved.messages) {
        s.ui.ShowMessageBox(message.text, "", message.icon);
        if (message.icon == BoxIcon::Information) ++notices;
    }
    const bool failureShown = inv.ui && inv.ui->MessagesShown() - inv.messagesBefore > notices;
    return saved.worked && !failureShown ? kDone : kFailed;
}

// The request fields set from the options as the menu sets them from its prompts, in the same order.
int RunReportCommand(CliInvocation& inv, const ReportDefinition& report) {
    if (report.prompts.empty() && !inv.args.empty())
        return UsageError(std::string("report ") + report.key + " takes no arguments");
    if (report.readsEmployees) LoadTable(inv);
    ReportOptions o;
    for (ReportPrompt prompt : report.prompts) OptionOf(prompt).read(inv, o);
    return Run(inv, o, report);
}

// One command for each report of the catalogue.
[[maybe_unused]] const bool kRegistered = [] {
    for (const ReportDefinition& report : ReportCatalogue()) {
        CliCommands().push_back({std::string("report ") + report.key, UsageOf(report),
                                 [&report](CliInvocation& inv) { return RunReportCommand(inv, report); }});
    }
    return true;
}();

}  // namespace

}  // namespace tribolog::cli
