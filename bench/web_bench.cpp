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
#include "bench_options.h"
#include "employees/employee_file.h"
#include "plant_year_data.h"
#include "station/station_context.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/web_server.h"

namespace {

using namespace tribolog;
using namespace tribolog::web;

using bench::kEmployees;
using bench::kYear;
const std::string kDir = "/tmp/tribolog-bench-web/";

// Names.txt and LOG.TXT of the plant.
void MakeData() {
    // The log's size decides whether the data is there: a whole year comes to about 264 MB, so a
    // file of 200 MB or less, such as an interrupted run leaves, is made again, the employee file
    // with it.
    struct stat st;
    if (::stat((kDir + "LOG.TXT").c_str(), &st) == 0 && st.st_size > 200'000'000) return;
    ::mkdir(kDir.c_str(), 0755);
    ReplaceFile(kDir + "Names.txt", bench::PlantEmployeeFile());
    // The log is written last because the check above looks at it alone.
    const long lines = bench::WritePlantYearLog(kDir + "LOG.TXT");
    std::printf("made %s: %ld lines\n", (kDir + "LOG.TXT").c_str(), lines);
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes the times by value because it sorts them, and needs at least one. The median is the
// element at half the count: of 20 times, index 10, the eleventh smallest.
void Report(const char* what, std::vector<double> ms, size_t bytes) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.2f ms   worst %7.2f ms   %8zu bytes\n", what, ms[ms.size() / 2], ms.back(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    long roundsGiven = 20;
    bench::ReadBenchOptions(
        argc, argv,
        "usage: web_bench [--rounds N]\n"
        "Times tribolog-web over a one-year log of 5,000 employees: the first read, the Today page\n"
        "and /api/today, and the same after a test is appended.\n"
        "  --rounds N  requests of each page (default 20)\n",
        {{"--rounds", &roundsGiven}});
    const int rounds = static_cast<int>(roundsGiven);
    MakeData();
    // A working copy of the log, so appending to it leaves the generated one as it was.
    ::mkdir((kDir + "run").c_str(), 0755);
    CopyFile(kDir + "LOG.TXT", kDir + "run/LOG.TXT");

    ConsoleUserInterface ui;
    // A Wednesday, so the day being served has records of both passes in the log, which itself
    // runs on to 31 December.
    FixedClock clock(DateTime{{kYear, 12, 15}, {14, 0, 0}});
    auto formats = MakeDateFormatsFor("C");
    StationContext station(ui, clock, *formats);
    station.config.AppDir = kDir;
    station.config.NamesPath = kDir + "Names.txt";
    station.config.LogPath = kDir + "run/LOG.TXT";

    StationMonitor monitor(station);
    const double first = Milliseconds([&] {
        // Refresh runs under the monitor's mutex here as well, although the server thread is not
        // started until later; taking the lock is part of the time measured.
        std::lock_guard<std::mutex> lock(monitor.Mutex());
        monitor.Refresh();
    });
    std::printf("first read: %u tests of %d people, %d employees, %.0f ms\n", monitor.History().RecordCount(),
                monitor.History().PersonCount(), station.employees.EmployeeCount(), first);

    ReportRunner reports(MakeDateFormatsFor("C"));
    WebAccess access;
    // Port 0 lets the system pick a free port, so a run does not collide with a server already
    // listening. Bind has to come before the client is made, since it returns the port chosen.
    access.port = 0;
    WebServer server(monitor, reports, access);
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    // Requests reuse one connection, so the times are mostly the server's work and not connection
    // set-up.
    client.set_keep_alive(true);

    for (const char* path : {"/", "/api/today"}) {
        std::vector<double> ms;
        size_t bytes = 0;
        for (int i = 0; i < rounds; ++i) {
            ms.push_back(Milliseconds([&] {
                auto res = client.Get(path);
                // A failed request gives 0 bytes but its time still counts, so a 0 in the printed
                // line marks the times beside it as meaningless. Only the last round's size is
                // kept.
                bytes = res ? res->body.size() : 0;
            }));
        }
        Report((std::string("GET ") + path + ", 5,000 employees").c_str(), ms, bytes);
    }
    std::vector<double> ms;
    size_t bytes = 0;
    for (int i = 0; i < rounds; ++i) {
        // The append stays outside the timed part. Each round adds one passing test at 14:00, the
        // fixed clock's own time, for the next employee, so each request finds exactly one new
        // line to read.
        AppendToFile(station.config.LogPath, bench::PlantLogLine(i % kEmployees, Date{kYear, 12, 15}, 14 * 60, 0));
        ms.push_back(Milliseconds([&] {
            auto res = client.Get("/");
            bytes = res ? res->body.size() : 0;
        }));
    }
    Report("GET / after a test was appended", ms, bytes);
    // Stop comes before join, which waits for Run to return; a thread still joinable when
    // destroyed would end the program.
    server.Stop();
    serving.join();
    // Only the working copy goes; the generated log stays for the next run.
    DeleteFile(station.config.LogPath);
    return 0;
}
