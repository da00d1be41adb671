#include "web/report_runner.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "reports/attendance_report.h"
#include "reports/certification_report.h"
#include "reports/daily_log.h"
#include "reports/exception_report.h"
#include "reports/monthly_report.h"
#include "reports/report_dates.h"
#include "reports/report_request.h"
#include "reports/vacation_report.h"
#include "station/station_context.h"
#include "web/collecting_user_interface.h"

namespace tribolog::web {

namespace {

// A folder of its own under $TMPDIR (or /tmp), removed with its contents when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tribolog-web-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool Generate(ReportKind kind, StationContext& station, ReportRequest& request) {
    switch (kind) {
        case ReportKind::Monthly:
            return GenerateMonthlyReport(station, request);
        case ReportKind::Daily:
            return GenerateDailyLog(station, request);
        case ReportKind::Individual:
            return GenerateIndividualLog(station, request);
        case ReportKind::Exceptions:
            return GenerateExceptionReport(station, request);
        case ReportKind::Twice:
            return GenerateTwiceTestedReport(station, request);
        case ReportKind::Certification:
            return GenerateCertificationReport(station, request);
        case ReportKind::Attendance:
            return GenerateAttendanceReport(station, request);
        case ReportKind::Vacation:
            return GenerateVacationReport(station, request);
    }
    return false;
}

}  // namespace

std::string ShortDateText(const Date& date) {
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

const std::vector<ReportKindInfo>& ReportKinds() {
    using K = ReportKind;
    using E = ReportEntry;
    // kind, key, title, file, entry, month, date, range, work group, employee, year
    static const std::vector<ReportKindInfo> kinds = {
        {K::Monthly, "monthly", "Monthly test report", "REPORT", E::Monthly, true, false, false, true, true, false},
        {K::Daily, "daily", "Daily log", "DAILY", E::Daily, false, true, false, true, false, false},
        {K::Individual, "individual", "Individual log", "INDIV", E::Individual, false, false, true, false, true, false},
        {K::Exceptions, "exceptions", "Exceptions", "EXCEPT", E::Exceptions, false, true, false, true, true, false},
        {K::Twice, "twice", "Exceptions not tested twice", "EXCEPT", E::Exceptions, false, true, false, true, true,
         false},
        {K::Certification, "certification", "Certification expiration", "CERTIF", E::Certification, false, true, false,
         true, true, false},
        {K::Attendance, "attendance", "Individual attendance", "ATTEND", E::Attendance, false, false, false, false,
         true, true},
        {K::Vacation, "vacation", "Monthly vacation", "VACATION", E::Vacation, true, false, false, true, true, false},
    };
    return kinds;
}

const ReportKindInfo* FindReportKind(const std::string& key) {
    for (const ReportKindInfo& k : ReportKinds()) {
        if (key == k.key) return &k;
    }
    return nullptr;
}

std::optional<std::string> ReadReportParameters(const std::function<std::optional<std::string>(const char*)>& get,
                                                const EmployeeTable& table, const Date& today, ReportParameters& p) {
    p.kind = FindReportKind(get("kind").value_or(""));
    if (!p.kind) return "Choose one of the reports.";
    auto date = [&](const char* name) -> std::optional<Date> {
        const std::string text = Trim(get(name).value_or(""));
        if (text.empty()) return today;
        return ParseExactDateText(text, today.year);
    };
    const std::string form = " Write it month/day/year, such as " + ShortDateText(today) + ".";
    if (p.kind->date && !(p.date = date("date"))) return "The day is not a date." + form;
    if (p.kind->range) {
        if (!(p.from = date("from"))) return "From is not a date." + form;
        if (!(p.to = date("to"))) return "To is not a date." + form;
    }
    long number = 0;
    if (p.kind->month) {
        const std::string text = Trim(get("month").value_or(""));
        if (text.empty()) {
            p.month = today.month;
        } else if (ParseWholeNumber(text, 1, 12, number)) {
            p.month = static_cast<int>(number);
        } else {
            return "The month is a number from 1 to 12.";
        }
    }
    if (p.kind->year) {
        const std::string text = Trim(get("year").value_or(""));
        if (text.empty()) {
            p.year = today.year;
        } else if (ParseWholeNumber(text, 1, 9999, number)) {
            p.year = static_cast<int>(number);
        } else {
            return "The year is a number such as " + std::to_string(today.year) + ".";
        }
    }
    if (p.kind->workGroup) p.workGroup = get("workgroup").value_or("");
    if (p.kind->employee) {
        p.employee = get("employee").value_or("");
        // Only the individual log looks names up in the log itself; the others need a row of the employee file.
        bool known = p.employee.empty() || p.kind->kind == ReportKind::Individual;
        for (size_t i = 0; !known && i < table.rows.size(); ++i) known = table.rows[i].FullName == p.employee;
        if (!known) return "Nobody of that name is in the employee file.";
        if (p.employee.empty() && p.kind->kind == ReportKind::Attendance) return "Choose an employee.";
    }
    return std::nullopt;
}

ReportRunner::ReportRunner(std::unique_ptr<DateFormats> formats) : formats_(std::move(formats)) {}
ReportRunner::~ReportRunner() = default;

std::optional<ReportOutput> ReportRunner::Run(const StationConfig& config, const EmployeeTable& table, Clock& clock,
                                              const ReportParameters& parameters) {
    if (++inLine_ > kMaxReportsInLine) {
        --inLine_;
        return std::nullopt;
    }
    std::optional<ReportOutput> out;
    {
        std::lock_guard<std::mutex> one(mutex_);
        out = Make(config, table, clock, parameters);
    }
    --inLine_;
    return out;
}

ReportOutput ReportRunner::Make(const StationConfig& config, const EmployeeTable& table, Clock& clock,
                                const ReportParameters& p) {
    DateFormats& formats = *formats_;
    ReportOutput out;
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        out.messages.push_back("No temporary folder could be made for the report.");
        return out;
    }
    CollectingUserInterface ui;
    StationContext station(ui, clock, formats);
    station.config = config;
    station.config.ReportTxtDir = station.config.ReportCsvDir = scratch.Path();
    station.employees = table;
    station.employees.onNamesChanged = nullptr;

    ReportRequest request;
    request.ReportEmployeeIndex = -1;
    request.ReportDate = p.date;
    request.ReportStartDate = p.from;
    request.ReportStopDate = p.to;
    request.ReportMonth = p.month;
    request.ReportWorkGroup = p.workGroup;
    request.ReportEmployeeName = p.employee;
    for (size_t i = 0; i < table.rows.size() && !p.employee.empty(); ++i) {
        if (table.rows[i].FullName == p.employee) {
            request.ReportEmployeeIndex = static_cast<int>(i);
            break;
        }
    }
    if (p.kind->kind == ReportKind::Attendance) ui.PreloadInput(std::to_string(p.year));

    out.made = Generate(p.kind->kind, station, request);
    const ReportPresentation shown = PresentationFor(p.kind->entry, station.config, TitleStamp(clock.Now(), formats));
    out.caption = shown.caption;
    out.header = shown.header;
    ReadWholeFile(ResolvePath(station.config.ReportTxtPath(p.kind->fileBase)), out.txt);
    ReadWholeFile(ResolvePath(station.config.ReportCsvPath(p.kind->fileBase)), out.csv);
    out.messages = ui.Messages();
    return out;
}

}  // namespace tribolog::web
