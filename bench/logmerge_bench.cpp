// The log merge on a central log of 2.6 million lines and a station log of 10,000, side by side with `sort -m`
// of the same two files in the same run. Prints both times and their ratio. Data is generated once under /tmp.
//
//   logmerge_bench [DATA_DIR] [ROUNDS]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "station/console_user_interface.h"
#include "logmerge/combiner_status.h"
#include "logmerge/durable_file.h"
#include "logmerge/merge_two_logs.h"
#include "station/file_util.h"
#include "station/user_interface.h"

namespace {

using namespace tribolog;

// Writes two logs of generated test records, then times MergeTwoLogs in this process against a
// child process running sort -m on the same files. The logs are kept in the data folder and used
// again by later runs. One untimed sort comes first, then each round runs both merges, and the
// best time of each side gives the final ratio.
constexpr long kCentralLines = 2'600'000;
constexpr long kStationLines = 10'000;


// Test records in time order: `count` lines from `startDay` (days since 1 Jan 2003), `perDay` a day.
void WriteLog(const std::string& path, long count, long startDay, long perDay, const char* station) {
    // An existing file is kept whatever it holds, so new line counts or a new record layout take
    // effect only once the old files are deleted.
    if (FileExists(path)) return;
    // The names are padded to one width, which keeps the columns after them aligned.
    static const char* kNames[] = {"Doe, Jane           ", "Smith, John         ", "Brandt, Ola         ",
                                   "Garcia, Maria       ", "Nguyen, Anh         "};
    DurableFileWriter out(path);
    char line[160];
    for (long i = 0; i < count; ++i) {
        // perDay lines share a day before the date moves on, so days never go backwards.
        long day = startDay + i / perDay;
        // The calendar is simplified to twelve months of 30 days. Day 900 becomes year 2003 + 2,
        // month 1 + 180 / 30 and day 1, that is 07-01-2005.
        int year = 2003 + static_cast<int>(day / 360);
        int month = 1 + static_cast<int>(day % 360) / 30;
        int dom = 1 + static_cast<int>(day % 30);
        // Spreads the day's lines over 86,000 seconds, short of the 86,400 in a day, so the time
        // can't reach 24:00:00. With 2600 a day the last line falls on second 85,966, or 23:52:46.
        long second = (i % perDay) * 86000 / perDay;
        int n = std::snprintf(line, sizeof line,
                              "%s, %s-%04ld           , %02d-%02d-%04d, %02ld:%02ld:%02ld, Wok, Lok, Rok, 01.25, "
                              "02.50, 03.75\r\n",
                              kNames[i % 5], station, i % 10000, month, dom, year, second / 3600, second / 60 % 60,
                              second % 60);
        out.Write(std::string_view(line, static_cast<size_t>(n)));
    }
    // Commit comes after the last line and completes the file.
    out.Commit();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double TimeMerge(const std::string& dir) {
    ConsoleUserInterface ui;
    CombinerStatus status;
    auto start = std::chrono::steady_clock::now();
    // The output goes to a file of its own, so both inputs stay the same for the next round.
    MergeResult r = MergeTwoLogs({dir + "central.txt"}, {dir + "station.txt"}, {dir + "merged.txt"},
                                 LogMergeOrder::YearThenKey, ui, status);
    double s = Seconds(start);
    // A failure is reported on stderr, but the time is still returned and counted.
    if (r.outcome != MergeOutcome::Merged) std::fprintf(stderr, "merge failed: %s\n", r.failure.c_str());
    return s;
}

// The time covers starting the process and waiting for it to end. LC_ALL is set in the child only,
// so sort compares plain bytes and this process keeps its locale settings.
double TimeSortMerge(const std::string& dir) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LC_ALL", "C", 1);
        const std::string out = "--output=" + dir + "sorted.txt";
        ::execlp("sort", "sort", "-m", out.c_str(), (dir + "central.txt").c_str(), (dir + "station.txt").c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    double s = Seconds(start);
    // Also catches a sort that couldn't be started, for which the child exits with 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "sort -m failed\n");
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "/tmp/tribolog-logmerge-bench";
    if (dir.back() != '/') dir += '/';
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    ::mkdir(dir.c_str(), 0755);
    std::printf("Preparing %ld + %ld lines in %s\n", kCentralLines, kStationLines, dir.c_str());
    WriteLog(dir + "central.txt", kCentralLines, 0, 2600, "ESD");
    // The central log covers days 0 to 999 and the station log days 900 to 1899. Only the first
    // 1000 station lines fall on days that the central log has too; the other 9000 come after its
    // end.
    WriteLog(dir + "station.txt", kStationLines, 900, 10, "ST1");
    // Warm the page cache so both sides read from memory.
    TimeSortMerge(dir);

    // Starts above any real time, so the first round sets both values.
    double best = 1e9, bestSort = 1e9;
    for (int i = 0; i < rounds; ++i) {
        double merge = TimeMerge(dir), sort = TimeSortMerge(dir);
        std::printf("round %d: MergeTwoLogs %.3f s, sort -m %.3f s\n", i + 1, merge, sort);
        if (merge < best) best = merge;
        if (sort < bestSort) bestSort = sort;
    }
    std::printf("best: MergeTwoLogs %.3f s, sort -m %.3f s, ratio %.2f (below 1 is faster than sort -m)\n", best,
                bestSort, best / bestSort);
    return 0;
}
