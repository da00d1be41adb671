#pragma once
// Any report of the catalogue for a web page, built in memory from the catalogue; the station's report files are
// never touched. Reports are made one at a time.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "reports/report_catalogue.h"
#include "station/employee_table.h"
#include "station/station_config.h"

namespace tribolog {
class Clock;
class DateFormats;
}  // namespace tribolog

namespace tribolog::web {

// The fields of the web's report form; a report's prompts say which it uses (the day also for a report the menu
// makes of today; an employee of any kind).
enum class FormField { Date, Range, Month, Year, WorkGroup, Employee };
bool Uses(const ReportDefinition& report, FormField field);

// "3/15/2004": a date as the web's forms ask for it.
std::string ShortDateText(const Date& date);

struct ReportParameters {
    const ReportDefinition* report = nullptr;
    std::optional<Date> date, from, to;
    int month = 0;
    int year = 0;
    std::string workGroup;  // empty: all work groups
    std::string employee;   // "Last, First", empty: everybody
};

// Reads the parameters of a request through `get` (the value of a named parameter, Windows-1252, nullopt when
// absent). Dates are month/day/year. Missing values take the menu's defaults (today, this month, this year).
// Fails with the text to show for anything it cannot use.
Result<ReportParameters> ReadReportParameters(const std::function<std::optional<std::string>(const char*)>& get,
                                              const EmployeeTable& table, const Date& today);

// The most of each report file a page shows (as the start of it); the downloads are whole.
inline constexpr size_t kMaxShownReportBytes = 512 * 1024;

// A report file made for the web: the open descriptor of a file already removed from its folder, so a report of any
// size takes the server's disk rather than its memory, is sent a piece at a time, and is gone when its last owner
// lets go.
class MadeReportFile {
public:
    MadeReportFile(int fd, unsigned long long size) : fd_(fd), size_(size) {}
    ~MadeReportFile();
    MadeReportFile(const MadeReportFile&) = delete;
    MadeReportFile& operator=(const MadeReportFile&) = delete;
    unsigned long long Size() const { return size_; }
    // Up to `length` bytes from `offset`; empty past the end or when the file cannot be read.
    std::string Read(unsigned long long offset, size_t length) const;

private:
    int fd_;
    unsigned long long size_;
};

struct ReportOutput {
    std::string caption;  // the report window's caption
    std::string header;   // the lines the report window shows above the file
    // The two files as the report would write them (Windows-1252, CR LF): where the whole files are kept in
    // txtFile and csvFile, only their start (up to kMaxShownReportBytes and one byte more when longer).
    std::string txt;
    std::string csv;
    std::shared_ptr<const MadeReportFile> txtFile, csvFile;  // null when no temporary file could be made
    std::vector<std::string> messages;                       // what the station would show (notices, the failure)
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
    std::optional<ReportOutput> Run(const StationConfig& config, const EmployeeTable& table, const Clock& clock,
                                    const ReportParameters& parameters);

private:
    ReportOutput Make(const StationConfig& config, const EmployeeTable& table, const DateTime& now,
                      const ReportParameters& parameters);
    std::unique_ptr<DateFormats> formats_;
    std::mutex mutex_;
    std::atomic<int> inLine_{0};
};

}  // namespace tribolog::web
