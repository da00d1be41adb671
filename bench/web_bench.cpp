// tribolog-web over a one-year log of 5,000 employees (about 2.6 million lines): the first read of the log, then
// the Today page and /api/today as a browser gets them over loopback, and the same after a test is appended (the
// follower reads only the new line). The data is made once under /tmp/tribolog-bench-web/.
//
//   web_bench [--rounds N]
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/station_context.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/web_server.h"

namespace {

using namespace tribolog;
using namespace tribolog::web;

constexpr int kEmployees = 5000;
constexpr int kYear = 2004;
const std::string kDir = "/tmp/tribolog-bench-web/";

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string Number(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

std::string Record(int e, const Date& d, int minutes, const char* results) {
    const std::string date = Number(d.month, 2) + "-" + Number(d.day, 2) + "-" + std::to_string(d.year);
    const std::string time = Number(minutes / 60, 2) + ":" + Number(minutes % 60, 2) + ":" + Number(e % 60, 2);
    return Padded("Worker" + Number(e, 4) + ", Pat", 20) + ", " +
           Padded(std::to_string(e % 20) + "-" + Number(e, 5), 19) + ", " + date + ", " + time + ", " + results +
           "\r\n";
}

// Names.txt and LOG.TXT: every employee tests twice on each weekday of the year, in time order (the generator of
// reports_bench).
void MakeData() {
    struct stat st;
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
    static const char* const kResults[] = {"Wok, Lok, Rok, 01.25, 12.50, 10.00", "Wok, Lok, Rhi, 01.25, 12.50, 100.00",
                                           "Whi, Lok, Rok, 100.00, 12.50, 10.00", "Wlo, Llo, Rok, 00.40, 00.30, 10.00"};
    long lines = 0;
    for (Date d{kYear, 1, 1}; d.year == kYear; d = d.AddDays(1)) {
        if (d.Weekday() == 1 || d.Weekday() == 7) continue;
        for (int pass = 0; pass < 2; ++pass) {
            for (int e = 0; e < kEmployees; ++e) {
                block += Record(e, d, (pass == 0 ? 6 * 60 : 13 * 60) + e * 300 / kEmployees,
                                kResults[(e + d.day + pass) % 4]);
                ++lines;
            }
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

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* what, std::vector<double> ms, size_t bytes) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.2f ms   worst %7.2f ms   %8zu bytes\n", what, ms[ms.size() / 2], ms.back(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
    MakeData();
    // A working copy of the log, so appending to it leaves the generated one as it was.
    ::mkdir((kDir + "run").c_str(), 0755);
    CopyFile(kDir + "LOG.TXT", kDir + "run/LOG.TXT");

    ConsoleUserInterface ui;
    FixedClock clock(DateTime{{kYear, 12, 15}, {14, 0, 0}});
    auto formats = MakeDateFormatsFor("C");
    StationContext station(ui, clock, *formats);
    station.config.AppDir = kDir;
    station.config.NamesPath = kDir + "Names.txt";
    station.config.LogPath = kDir + "run/LOG.TXT";

    StationMonitor monitor(station);
    const double first = Milliseconds([&] {
        std::lock_guard<std::mutex> lock(monitor.Mutex());
        monitor.Refresh();
    });
    std::printf("first read: %u tests of %d people, %d employees, %.0f ms\n", monitor.History().RecordCount(),
                monitor.History().PersonCount(), station.employees.EmployeeCount(), first);

    ReportRunner reports(MakeDateFormatsFor("C"));
    WebAccess access;
    access.port = 0;
    WebServer server(monitor, reports, access);
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);

    for (const char* path : {"/", "/api/today"}) {
        std::vector<double> ms;
        size_t bytes = 0;
        for (int i = 0; i < rounds; ++i) {
            ms.push_back(Milliseconds([&] {
                auto res = client.Get(path);
                bytes = res ? res->body.size() : 0;
            }));
        }
        Report((std::string("GET ") + path + ", 5,000 employees").c_str(), ms, bytes);
    }
    std::vector<double> ms;
    size_t bytes = 0;
    for (int i = 0; i < rounds; ++i) {
        AppendToFile(station.config.LogPath,
                     Record(i % kEmployees, Date{kYear, 12, 15}, 14 * 60, "Wok, Lok, Rok, 01.25, 12.50, 10.00"));
        ms.push_back(Milliseconds([&] {
            auto res = client.Get("/");
            bytes = res ? res->body.size() : 0;
        }));
    }
    Report("GET / after a test was appended", ms, bytes);
    server.Stop();
    serving.join();
    DeleteFile(station.config.LogPath);
    return 0;
}
