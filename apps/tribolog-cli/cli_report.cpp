// report ...: the reports of the Reports menu, with the request fields set as the menu sets them. Each command
// writes exactly the two files its report writes.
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
    long parts[3] = {0, 0, 0};
    size_t count = 0, start = 0;
    while (count < 3) {
        size_t colon = text->find(':', start);
        std::string part = text->substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!ParseWholeNumber(part, 0, 59, parts[count]) || part.find_first_not_of("0123456789") != std::string::npos) {
            count = 0;
            break;
        }
        ++count;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (count < 2 || parts[0] > 23) {
        if (o.error.empty()) o.error = std::string("--") + name + " needs a time HH:MM:SS, not \"" + *text + "\"";
        return std::nullopt;
    }
    return TimeOfDay{static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2])};
}

int MonthOption(CliInvocation& inv, ReportOptions& o) {
    auto text = inv.Option("month");
    long month = 0;
    if (!text || !ParseWholeNumber(*text, 1, 12, month)) {
        if (o.error.empty()) o.error = "--month N needs a month number 1 to 12";
        return 0;
    }
    return static_cast<int>(month);
}

void WorkGroupOption(CliInvocation& inv, ReportOptions& o) {
    o.request.ReportWorkGroup = inv.Option("workgroup").value_or("");
}

// --employee: the first row whose FullName is the text exactly; `required` also for the attendance report.
void EmployeeOption(CliInvocation& inv, ReportOptions& o, bool required = false) {
    auto name = inv.Option("employee");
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
            o.request.ReportEmployeeIndex = static_cast<int>(i);
            return;
        }
    }
    if (o.error.empty()) o.error = "no employee \"" + *name + "\" in the employee file";
}

// Failed when the report did not work or something before it (the employee file) showed a failure; the notices
// of the report itself are information.
int Run(CliInvocation& inv, const ReportOptions& o, ReportId id) {
    if (!o.error.empty()) return UsageError(o.error);
    StationContext& s = inv.station;
    if (o.illegalDate) {
        s.ui.ShowMessageBox(kIllegalDateMessage);
        return kFailed;
    }
    const SavedReport saved =
        MakeReportFiles(ReportDefinitionOf(id), {s.config, s.employees, s.formats, s.clock.Now()}, o.request);
    int notices = 0;
    for (const ReportMessage& message : saved.messages) {
        s.ui.ShowMessageBox(message.text, "", message.icon);
        if (message.icon == BoxIcon::Information) ++notices;
    }
    const bool failureShown = inv.ui && inv.ui->MessagesShown() - inv.messagesBefore > notices;
    return saved.worked && !failureShown ? kDone : kFailed;
}

int ReportMonthly(CliInvocation& inv) {
    LoadTable(inv);
    ReportOptions o;
    o.request.ReportMonth = MonthOption(inv, o);
    WorkGroupOption(inv, o);
    EmployeeOption(inv, o);
    return Run(inv, o, ReportId::Monthly);
}

int ReportDaily(CliInvocation& inv) {
    ReportOptions o;
    o.request.ReportDate = DateOption(inv, "date", o);
    WorkGroupOption(inv, o);
    return Run(inv, o, ReportId::Daily);
}

int ReportIndividual(CliInvocation& inv) {
    ReportOptions o;
    o.request.ReportStartDate = DateOption(inv, "from", o);
    o.request.ReportStopDate = DateOption(inv, "to", o);
    // The individual log compares names in the log itself: a name no row has is still a valid request.
    o.request.ReportEmployeeName = inv.Option("employee").value_or("");
    o.request.ReportEmployeeIndex = -1;
    return Run(inv, o, ReportId::Individual);
}

int ExceptionsCommon(CliInvocation& inv, ReportId id) {
    LoadTable(inv);
    ReportOptions o;
    o.request.ReportDate = DateOption(inv, "date", o);
    WorkGroupOption(inv, o);
    EmployeeOption(inv, o);
    if (auto t = TimeOption(inv, "window-start", TimeOfDay{0, 0, 0}, o)) o.request.ExceptionWindowStart = *t;
    if (auto t = TimeOption(inv, "window-end", TimeOfDay{23, 59, 59}, o)) o.request.ExceptionWindowEnd = *t;
    return Run(inv, o, id);
}

int ReportExceptions(CliInvocation& inv) {
    return ExceptionsCommon(inv, ReportId::Exceptions);
}
int ReportTwice(CliInvocation& inv) {
    return ExceptionsCommon(inv, ReportId::Twice);
}

int ReportCertification(CliInvocation& inv) {
    LoadTable(inv);
    ReportOptions o;
    o.request.ReportDate = DateOption(inv, "date", o);
    WorkGroupOption(inv, o);
    EmployeeOption(inv, o);
    return Run(inv, o, ReportId::Certification);
}

int ReportAttendance(CliInvocation& inv) {
    LoadTable(inv);
    ReportOptions o;
    EmployeeOption(inv, o, true);
    auto year = inv.Option("year");
    long value = 0;
    if (!year || !ParseWholeNumber(*year, 1, 9999, value)) {
        if (o.error.empty()) o.error = "--year Y needs a year";
    }
    o.request.ReportYear = static_cast<int>(value);
    return Run(inv, o, ReportId::Attendance);
}

int ReportVacation(CliInvocation& inv) {
    LoadTable(inv);
    ReportOptions o;
    o.request.ReportMonth = MonthOption(inv, o);
    WorkGroupOption(inv, o);
    EmployeeOption(inv, o);
    return Run(inv, o, ReportId::Vacation);
}

int ReportTester(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("report tester takes no arguments");
    return Run(inv, ReportOptions{}, ReportId::Tester);
}

}  // namespace

TRIBOLOG_CLI_COMMAND("report monthly", "report monthly --month N [--workgroup G] [--employee \"Last, First\"]",
                     ReportMonthly);
TRIBOLOG_CLI_COMMAND("report daily", "report daily --date D [--workgroup G]", ReportDaily);
TRIBOLOG_CLI_COMMAND("report individual", "report individual --from D --to D [--employee \"Last, First\"]",
                     ReportIndividual);
TRIBOLOG_CLI_COMMAND("report exceptions",
                     "report exceptions --date D [--workgroup G] [--employee \"Last, First\"] [--window-start T] "
                     "[--window-end T]",
                     ReportExceptions);
TRIBOLOG_CLI_COMMAND("report twice",
                     "report twice --date D [--workgroup G] [--employee \"Last, First\"] [--window-start T] "
                     "[--window-end T]",
                     ReportTwice);
TRIBOLOG_CLI_COMMAND("report certification",
                     "report certification --date D [--workgroup G] [--employee \"Last, First\"]", ReportCertification);
TRIBOLOG_CLI_COMMAND("report attendance", "report attendance --employee \"Last, First\" --year Y", ReportAttendance);
TRIBOLOG_CLI_COMMAND("report vacation", "report vacation --month N [--workgroup G] [--employee \"Last, First\"]",
                     ReportVacation);
TRIBOLOG_CLI_COMMAND("report tester", "report tester", ReportTester);

}  // namespace tribolog::cli
