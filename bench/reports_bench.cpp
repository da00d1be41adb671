// Report generators over a one-year log of 5,000 employees (about 2.6 million lines), each timed side by side with
// `wc -l` over the same file in the same run. The data is made once under /tmp/tribolog-bench-reports/.
//
//   reports_bench [--rounds N]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "station/console_user_interface.h"
#include "employees/employee_file.h"
#include "reports/exception_report.h"
#include "reports/monthly_report.h"
#include "reports/report_request.h"
#include "station/clock.h"
#include "station/date_formats.h"
#include "station/file_util.h"
#include "station/station_context.h"

namespace {

using namespace tribolog;

// Builds a synthetic year of test records on disk unless a large enough log is already there, then
// loads the employee file into one station and runs two report generators on it in this process.
// Each generator is timed as the best of several rounds, right after wc has been timed the same
// way on the same log, and the printed ratio divides the two.
constexpr int kEmployees = 5000;
constexpr int kYear = 2004;
const std::string kDir = "/tmp/tribolog-bench-reports/";


// Pads with spaces on the right to a fixed column; text already at or over the width comes back
// whole, not cut.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The size check keeps width - s.size() from wrapping around as an unsigned value when n has more
// digits than width. Number(7, 4) gives 0007, and Number(12345, 4) keeps all five digits.
std::string Number(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

// Names.txt and LOG.TXT: every employee tests twice on each weekday of the year, in time order.
void MakeData() {
    struct stat st;
    // A log over 200 MB counts as done and both files are kept; a smaller or absent one makes both
    // anew.
    if (::stat((kDir + "LOG.TXT").c_str(), &st) == 0 && st.st_size > 200'000'000) return;
    ::mkdir(kDir.c_str(), 0755);
    std::string names = std::string(kNamesCommentLine1) + "\r\n" + kNamesCommentLine2 + "\r\n";
    for (int e = 0; e < kEmployees; ++e) {
        EmployeeRecord r;
        r.LastName = "Worker" + Number(e, 4);
        r.FirstName = "Pat";
        r.Id = std::to_string(e % 20) + "-" + Number(e, 5);
        r.Badge = Number(e, 5);
        r.FullName = r.LastName + ", " + r.FirstName;
        r.FootRequired = e % 3 == 0 ? 0 : -1;
        r.StatusStart = r.StatusStop = r.CertExpiration = Date{kYear, 1, 1};
        names += FormatEmployeeLine(r) + "\r\n";
    }
    ReplaceFile(kDir + "Names.txt", names);

    std::FILE* out = std::fopen((kDir + "LOG.TXT").c_str(), "wb");
    std::string block;
    block.reserve(1 << 24);
    static const char* const kResults[] = {"Wok, Lok, Rok, 01.25, 12.50, 10.00", "Wok, Lok, Rhi, 01.25, 12.50, 100.00",
                                           "Whi, Lok, Rok, 100.00, 12.50, 10.00", "Wlo, Llo, Rok, 00.40, 00.30, 10.00"};
    long lines = 0;
    for (Date d{kYear, 1, 1}; d.year == kYear; d = d.AddDays(1)) {
        // Weekdays 1 and 7 are the weekend, which leaves 262 days of 10,000 lines each in 2004.
        if (d.Weekday() == 1 || d.Weekday() == 7) continue;
        const std::string date = Number(d.month, 2) + "-" + Number(d.day, 2) + "-" + std::to_string(d.year);
        for (int pass = 0; pass < 2; ++pass) {
            for (int e = 0; e < kEmployees; ++e) {
                // Integer division spreads the employees over 300 minutes: employee 0 tests at
                // 6:00 and employee 4999 at 360 + 299 minutes, which is 10:59. The second pass
                // ends at 17:59.
                const int minutes = (pass == 0 ? 6 * 60 : 13 * 60) + e * 300 / kEmployees;
                const std::string time =
                    Number(minutes / 60, 2) + ":" + Number(minutes % 60, 2) + ":" + Number(e % 60, 2);
                // The result index moves on by one with employee, day and pass, so a person's two
                // tests on one day differ: employee 0 on January 1 takes index 1, then 2.
                block += Padded("Worker" + Number(e, 4) + ", Pat", 20) + ", " +
                         Padded(std::to_string(e % 20) + "-" + Number(e, 5), 19) + ", " + date + ", " + time + ", " +
                         kResults[(e + d.day + pass) % 4] + "\r\n";
                ++lines;
            }
            // Checked once per pass, so the log goes out in writes of roughly 16 MB; what is left
            // after the last day is written below the loop.
            if (block.size() > (1 << 24) - 200000) {
                std::fwrite(block.data(), 1, block.size(), out);
                block.clear();
            }
        }
    }
    std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
    std::printf("made %s: %ld lines\n", (kDir + "LOG.TXT").c_str(), lines);
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest round is the one least disturbed by other work on the machine. With no rounds the
// result would stay 1e30, so main keeps the count at 1 or more.
double BestOf(int rounds, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) best = std::min(best, Seconds(work));
    return best;
}

// The time includes starting a shell and wc, while the reports run without a new process.
void WcL() {
    if (std::system(("wc -l " + kDir + "LOG.TXT >/dev/null").c_str()) != 0) std::fprintf(stderr, "wc -l failed\n");
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    // Text that is not a number reads as 0 and is raised to 1.
    if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
    MakeData();

    ConsoleUserInterface ui;
    FixedClock clock(DateTime{{kYear, 12, 31}, {23, 0, 0}});
    auto formats = MakeDateFormatsFor("C");
    StationContext station(ui, clock, *formats);
    station.config.AppDir = station.config.ReportTxtDir = station.config.ReportCsvDir = kDir;
    station.config.NamesPath = kDir + "Names.txt";
    station.config.LogPath = kDir + "LOG.TXT";
    LoadEmployeeFile(station.config, station.employees, ui, clock);
    std::printf("%d employees loaded\n", station.employees.EmployeeCount());

    ReportRequest request;
    request.ReportEmployeeIndex = -1;
    request.ReportMonth = 12;
    request.ReportDate = Date{kYear, 12, 31};

    WcL();  // warm the page cache
    const double wc1 = BestOf(rounds, WcL);
    const double monthly = BestOf(rounds, [&] { GenerateMonthlyReport(station, request); });
    const double wc2 = BestOf(rounds, WcL);
    const double exceptions = BestOf(rounds, [&] { GenerateExceptionReport(station, request); });
    // A ratio above 1 means the report took longer than wc: 0.6 s against 0.3 s prints 2.00.
    std::printf("%-36s %8.3f s   wc -l %8.3f s   ratio %5.2f\n", "monthly report, December", monthly, wc1,
                monthly / wc1);
    std::printf("%-36s %8.3f s   wc -l %8.3f s   ratio %5.2f\n", "exception report, 31 December", exceptions, wc2,
                exceptions / wc2);
    return 0;
}
