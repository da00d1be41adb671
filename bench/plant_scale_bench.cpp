// The supervisor's heavy work at plant scale, run through the built tribolog-cli as a plant runs it: a one-year
// log of 5,000 employees testing twice on every weekday (about 2.6 million lines, 264 MB). Each command is timed
// beside a plain tool on the same file in the same run, and the peak memory of every child is read back from the
// kernel. The employee file's load is timed on its own beside a plain read of the same file, each in a freshly
// started process as a report meets it. The data is made once, under /tmp/tribolog-bench-plant/ or the folder given.
//
//   plant_scale_bench [--rounds N] [--data DIR]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/calendar.h"
#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/file_util.h"
#include "base/large_page_heap.h"
#include "bench_options.h"
#include "employees/employee_file.h"
#include "plant_year_data.h"
#include "station/station_config.h"

namespace {

using namespace tribolog;

using bench::kEmployees;
using bench::kYear;
constexpr long kStationLines = 10'000;
std::string kDir = "/tmp/tribolog-bench-plant/";

// Names.txt, LOG.TXT (the central log, in time order) and a station log of 10,000 lines from late December.
void MakeData() {
    struct stat st;
    if (::stat((kDir + "station.txt").c_str(), &st) == 0) return;
    ::mkdir(kDir.c_str(), 0755);
    ReplaceFile(kDir + "NAMES.TXT", bench::PlantEmployeeFile());
    const long lines = bench::WritePlantYearLog(kDir + "LOG.TXT");

    std::string station;
    for (long i = 0; i < kStationLines; ++i) {
        const Date d{kYear, 12, 20 + static_cast<int>(i / 1000)};
        station += bench::PlantLogLine(static_cast<int>(i % kEmployees), d,
                                       7 * 60 + static_cast<int>(i % 1000) * 600 / 1000, static_cast<int>(i));
    }
    ReplaceFile(kDir + "station.txt", station);
    std::printf("made %sLOG.TXT: %ld lines, and station.txt: %ld lines\n", kDir.c_str(), lines, kStationLines);
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;
};

// Runs each command in turn in the data folder, output to /dev/null; the time covers them all and the memory is
// the largest of their peaks.
Run RunCommands(const std::vector<std::vector<std::string>>& commands) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& command : commands) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(kDir.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::setenv("LC_ALL", "C", 1);
            std::vector<char*> argv;
            for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "%s failed (status %d)\n", command[0].c_str(), status);
        run.peakKiB = std::max(run.peakKiB, usage.ru_maxrss);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

void KeepBest(Run& best, const Run& run) {
    best.seconds = std::min(best.seconds, run.seconds);
    best.peakKiB = std::max(best.peakKiB, run.peakKiB);
}

// The best of each side, the two run in turn, so a machine busy with other work meanwhile slows both alike. Short
// work gets more rounds (up to half a second of it, at most 30): three runs of 20 ms tell little.
std::pair<Run, Run> BestOfEach(int rounds, const std::vector<std::vector<std::string>>& ours,
                               const std::vector<std::vector<std::string>>& reference) {
    Run bestOurs{1e30, 0}, bestReference{1e30, 0};
    for (int i = 0; i < rounds; ++i) {
        KeepBest(bestOurs, RunCommands(ours));
        KeepBest(bestReference, RunCommands(reference));
        if (i == 0) rounds = std::max(rounds, std::min(30, static_cast<int>(0.5 / bestOurs.seconds)));
    }
    return {bestOurs, bestReference};
}

// Seconds of processor time used by this process (the kernel's page faults for it included).
double ProcessorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The employee file's load, or a plain read of the same file, in this process as a program meets it: started
// fresh, with the heap every program sets up first. Prints the time that passed and the processor time.
int TimeInThisProcess(const std::string& what, const std::string& namesPath) {
    UseLargePageHeap();
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    bool ok = false;
    if (what == "load") {
        StationConfig config;
        config.NamesPath = namesPath;
        EmployeeTable table;
        ConsoleUserInterface ui;
        const FixedClock clock(DateTime{{kYear, 12, 31}, {23, 0, 0}});
        ok = LoadEmployeeFile(config, table, ui, clock) && table.EmployeeCount() == kEmployees;
    } else {
        std::string contents;
        ok = ReadWholeFile(namesPath, contents) && !contents.empty();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = ProcessorSeconds() - processorStart;
    if (!ok) return 1;
    std::printf("%.9f %.9f\n", seconds, processor);
    return 0;
}

// What `TimeInThisProcess(what)` measures, best of `rounds` fresh processes: the time that passes, and the
// processor time, which a machine busy with other work changes less.
struct ChildTimes {
    double seconds = 1e30;
    double processorSeconds = 1e30;
};
ChildTimes BestInFreshProcess(int rounds, const std::string& self, const std::string& what) {
    ChildTimes best;
    for (int i = 0; i < rounds; ++i) {
        const std::string command = "'" + self + "' --time-" + what + " '" + kDir + "NAMES.TXT'";
        FILE* child = ::popen(command.c_str(), "r");
        ChildTimes times{-1, -1};
        if (!child || std::fscanf(child, "%lf %lf", &times.seconds, &times.processorSeconds) != 2) times.seconds = -1;
        if (child && ::pclose(child) != 0) times.seconds = -1;
        if (times.seconds < 0) {
            std::fprintf(stderr, "timed %s failed\n", what.c_str());
            continue;
        }
        best.seconds = std::min(best.seconds, times.seconds);
        best.processorSeconds = std::min(best.processorSeconds, times.processorSeconds);
    }
    return best;
}

std::string ProgramDirectory() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? static_cast<size_t>(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::string(argv[1]) == "--time-load" || std::string(argv[1]) == "--time-read"))
        return TimeInThisProcess(argv[1] + 7, argv[2]);
    long roundsGiven = 3;
    std::string data;
    bench::ReadBenchOptions(
        argc, argv,
        "usage: plant_scale_bench [--rounds N] [--data DIR]\n"
        "Times tribolog-cli's reports and merges on a one-year log of 5,000 employees beside plain\n"
        "tools on the same file, with the peak memory of each.\n"
        "  --rounds N  runs of each command (default 3)\n"
        "  --data DIR  where the data is made and kept (default /tmp/tribolog-bench-plant/)\n",
        {{"--rounds", &roundsGiven}, {"--data", nullptr, &data}});
    if (!data.empty()) kDir = data.back() == '/' ? data : data + "/";
    const int rounds = static_cast<int>(roundsGiven);
    MakeData();
    const std::string cli = ProgramDirectory() + "tribolog-cli";
    const std::string log = kDir + "LOG.TXT";
    auto report = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {cli, "--as-of", "12/31/2004 23:00:00", "report"});
        return std::vector<std::vector<std::string>>{args};
    };
    const std::vector<std::vector<std::string>> wc = {{"wc", "-l", log}};
    const std::vector<std::vector<std::string>> twoCopies = {{"cp", log, kDir + "copy1.txt"},
                                                             {"cp", log, kDir + "copy2.txt"}};
    const std::vector<std::vector<std::string>> sortMerge = {
        {"sort", "-m", "--output=" + kDir + "sorted.txt", log, kDir + "station.txt"}};
    // The program makes its files durable before they replace the old ones; the plain tools do not. These
    // references add the same fsync, to show how much of the difference is the disk.
    auto synced = [&](std::vector<std::vector<std::string>> commands, std::vector<std::string> files) {
        files.insert(files.begin(), "sync");
        commands.push_back(files);
        return commands;
    };
    const std::vector<std::vector<std::string>> merge = {
        {cli, "merge-logs", "LOG.TXT", "station.txt", "merged.txt", "/i"}};

    struct Pair {
        const char* work;
        std::vector<std::vector<std::string>> ours;
        const char* referenceName;
        std::vector<std::vector<std::string>> reference;
    };
    const std::vector<Pair> pairs = {
        {"monthly report, December", report({"monthly", "--month", "12"}), "wc -l", wc},
        {"exception report, 31 December", report({"exceptions", "--date", "12/31/2004"}), "wc -l", wc},
        {"daily log, 31 December", report({"daily", "--date", "12/31/2004"}), "wc -l", wc},
        {"individual log, whole year", report({"individual", "--from", "1/1/2004", "--to", "12/31/2004"}), "two cp",
         twoCopies},
        {"log merge, 2.61 M + 10 k lines", merge, "sort -m", sortMerge},
        {"individual log, whole year", report({"individual", "--from", "1/1/2004", "--to", "12/31/2004"}), "+ fsync",
         synced(twoCopies, {kDir + "copy1.txt", kDir + "copy2.txt"})},
        {"log merge, 2.61 M + 10 k lines", merge, "+ fsync", synced(sortMerge, {kDir + "sorted.txt"})},
    };

    RunCommands(wc);  // the log in the page cache before the first pair
    std::printf("%-32s %9s %9s %-8s %6s %10s\n", "work", "ours s", "ref s", "ref", "ratio", "peak MiB");

    // The employee file alone: the load every report starts with, beside reading the file whole.
    {
        const std::string self = ProgramDirectory() + "plant_scale_bench";
        const ChildTimes load = BestInFreshProcess(std::max(rounds, 10), self, "load");
        const ChildTimes read = BestInFreshProcess(std::max(rounds, 10), self, "read");
        std::printf("%-32s %9.4f %9.4f %-8s %6.2f\n", "employee file load, 5,000", load.seconds, read.seconds, "read",
                    load.seconds / read.seconds);
        std::printf("%-32s %9.4f %9.4f %-8s %6.2f\n", "  the same, processor time", load.processorSeconds,
                    read.processorSeconds, "read", load.processorSeconds / read.processorSeconds);
        std::fflush(stdout);
    }
    for (const Pair& p : pairs) {
        const auto [ours, reference] = BestOfEach(rounds, p.ours, p.reference);
        std::printf("%-32s %9.3f %9.3f %-8s %6.2f %10.1f\n", p.work, ours.seconds, reference.seconds, p.referenceName,
                    ours.seconds / reference.seconds, ours.peakKiB / 1024.0);
        std::fflush(stdout);
    }
    for (const char* name : {"copy1.txt", "copy2.txt", "sorted.txt", "merged.txt", "DONE.TXT"})
        ::unlink((kDir + name).c_str());
    return 0;
}
