#pragma once
// Any of the eight reports for a web page, made by the station's own generators: from a copy of the station whose
// report folders point into a fresh temporary folder, which is removed again once the two files are read. The
// station's report folder is never touched. Reports are made one at a time.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "reports/report_presentation.h"
#include "station/employee_table.h"
#include "station/station_config.h"

namespace tribolog {
class Clock;
class DateFormats;
}  // namespace tribolog

namespace tribolog::web {

enum class ReportKind { Monthly, Daily, Individual, Exceptions, Twice, Certification, Attendance, Vacation };

// What a report asks for, and how the station names and shows it.
struct ReportKindInfo {
    ReportKind kind;
    const char* key;       // "monthly", "daily", ... in URLs and the API
    const char* title;     // the menu's wording
    const char* fileBase;  // "REPORT", "DAILY", ... (.TXT and .CSV)
    ReportEntry entry;
    bool month, date, range, workGroup, employee, year;
};
const std::vector<ReportKindInfo>& ReportKinds();
const ReportKindInfo* FindReportKind(const std::string& key);

// "3/15/2004": a date as the web's forms ask for it.
std::string ShortDateText(const Date& date);

struct ReportParameters {
    const ReportKindInfo* kind = nullptr;
    std::optional<Date> date, from, to;
    int month = 0;
    int year = 0;
    std::string workGroup;  // empty: all work groups
    std::string employee;   // "Last, First", empty: everybody
};

// Reads the parameters of a request through `get` (the value of a named parameter, Windows-1252, nullopt when
// absent). Dates are month/day/year. Missing values take the menu's defaults (today, this month, this year).
// Returns an error text for anything it cannot use.
std::optional<std::string> ReadReportParameters(const std::function<std::optional<std::string>(const char*)>& get,
                                                const EmployeeTable& table, const Date& today,
                                                ReportParameters& parameters);

struct ReportOutput {
    std::string caption;  // the report window's caption
    std::string header;   // the lines the report window shows above the file
    std::string txt;      // the two files as the generator wrote them (Windows-1252, CR LF)
    std::string csv;
    std::vector<std::string> messages;  // what the generator showed (errors, notices)
    bool made = false;
};

// Reports being made or waiting for their turn; one more is refused (the page answers 503 and when to try
// again), so waiting reports hold at most this many of the server's workers and the other pages keep answering.
inline constexpr int kMaxReportsInLine = 3;

class ReportRunner {
public:
    // The runner keeps date formats of its own: it works beside the pages, on another thread.
    explicit ReportRunner(std::unique_ptr<DateFormats> formats);
    ~ReportRunner();
    // Waits for the reports before it; nullopt, at once, when kMaxReportsInLine are already in line.
    std::optional<ReportOutput> Run(const StationConfig& config, const EmployeeTable& table, Clock& clock,
                                    const ReportParameters& parameters);

private:
    ReportOutput Make(const StationConfig& config, const EmployeeTable& table, Clock& clock,
                      const ReportParameters& parameters);
    std::unique_ptr<DateFormats> formats_;
    std::mutex mutex_;
    std::atomic<int> inLine_{0};
};

}  // namespace tribolog::web
