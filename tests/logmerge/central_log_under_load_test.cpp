// The central log while stations and the central station keep testing: merges run back to back, or are killed
// at any moment, while other processes append through the real log append; every test line ends up in log.txt
// exactly once, and a reset log stays reset.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>
#include <string>

#include "base/file_util.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "station/log_lock.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// A test record line; the number keeps every line distinct.
std::string Record(const char* who, int number) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s, 1, 03-15-2004, 08:%02d:%02d, Wok, Lok, Rok, 01.00, 02.00, %05d", who,
                  number / 60 % 60, number % 60, number);
    return buf;
}

// Appends `count` records in a child process, a little apart, as a testing station does. With `pace`, record i
// waits until *pace (a counter the parent shares) has passed i / perStep, so appends and merges interleave on a
// slow machine as on a fast one.
pid_t AppendInChild(const std::string& log, const char* who, int first, int count, int pauseMicroseconds,
                    const std::atomic<int>* pace = nullptr, int perStep = 1) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int i = first; i < first + count; ++i) {
            while (pace && pace->load() <= (i - first) / perStep) ::usleep(100);
            if (!AppendToLog(log, Record(who, i) + "\r\n")) ::_exit(2);
            if (pauseMicroseconds > 0) ::usleep(static_cast<useconds_t>(pauseMicroseconds));
        }
        ::_exit(0);
    }
    return pid;
}

// A counter shared with child processes.
std::atomic<int>* SharedCounter() {
    void* memory = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : new (memory) std::atomic<int>(0);
}

bool Running(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

class CentralLogUnderLoad : public ::testing::Test {
protected:
    CentralLogUnderLoad() {
        options.workDir = dir.Path();
        ::mkdir(dir.File("st1").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n");
    }
    CombinerRunResult Merge() {
        CombinerStatus quiet;
        return RunCombiner(ParseCombinerCommandLine("/i /c"), options, ui, quiet);
    }
    // How often each line stands in a file.
    std::map<std::string, int> Count(const std::string& name) {
        std::map<std::string, int> counts;
        LineReader reader(ResolvePath(dir.File(name)));
        std::string_view line;
        while (reader.Next(line)) {
            if (!line.empty()) ++counts[std::string(line)];
        }
        return counts;
    }
    std::string Shown() const {
        std::string text;
        for (const auto& m : ui.shown) text += "\n  shown: " + m.text;
        return text;
    }
    void ExpectEachOnce(const std::map<std::string, int>& counts, const char* who, int first, int count) {
        int missing = 0, doubled = 0;
        for (int i = first; i < first + count; ++i) {
            auto it = counts.find(Record(who, i));
            if (it == counts.end()) {
                ++missing;
            } else if (it->second != 1) {
                ++doubled;
            }
        }
        EXPECT_EQ(missing, 0) << who << Shown();
        EXPECT_EQ(doubled, 0) << who << Shown();
    }

    test::TempDir dir;
    test::ScriptedUserInterface ui;
    CombinerOptions options;
};

TEST_F(CentralLogUnderLoad, AppendsDuringBackToBackMergesAreNeitherLostNorDoubled) {
    constexpr int kCentral = 3000, kStation = 3000, kMergesAtLeast = 200;
    std::atomic<int>* merged = SharedCounter();
    ASSERT_NE(merged, nullptr);
    const pid_t central =
        AppendInChild(dir.File("Log.txt"), "Central, C", 0, kCentral, 1000, merged, kCentral / kMergesAtLeast);
    const pid_t station =
        AppendInChild(dir.File("st1/Log.txt"), "Station, S", 0, kStation, 1000, merged, kStation / kMergesAtLeast);
    int merges = 0;
    while (Running(central) || Running(station)) {
        Merge();
        merged->store(++merges);
    }
    Merge();
    Merge();
    const auto counts = Count("log.txt");
    ExpectEachOnce(counts, "Central, C", 0, kCentral);
    ExpectEachOnce(counts, "Station, S", 0, kStation);
    ExpectEachOnce(Count("st1/LogHist.txt"), "Station, S", 0, kStation);
    EXPECT_GE(merges, kMergesAtLeast);
    ::munmap(merged, sizeof(std::atomic<int>));
    std::printf("[ figures  ] %d merges while %d central and %d station tests were appended\n", merges, kCentral,
                kStation);
}

TEST_F(CentralLogUnderLoad, MergesKilledAtAnyMomentLoseNothingAndAResetStaysReset) {
    // A central log of some size, so that a kill often lands inside a merge.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += Record("History, H", i) + "\r\n";
    dir.Write("log.txt", big);
    std::mt19937 random(4711);
    constexpr int kRounds = 200;
    int killedInside = 0;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(AppendToLog(dir.File("st1/Log.txt"), Record("Station, S", round) + "\r\n"));
        const pid_t merger = ::fork();
        if (merger == 0) {
            for (;;) Merge();
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 120000)(random));
        ::kill(merger, SIGKILL);
        ::waitpid(merger, nullptr, 0);
        killedInside += FileExists(dir.File("LogMerge.journal")) ? 1 : 0;
        ASSERT_TRUE(AppendToLog(dir.File("log.txt"), Record("Central, C", round) + "\r\n"));
    }
    Merge();
    Merge();
    auto counts = Count("log.txt");
    ExpectEachOnce(counts, "History, H", 0, 20000);
    ExpectEachOnce(counts, "Central, C", 0, kRounds);
    ExpectEachOnce(counts, "Station, S", 0, kRounds);
    std::printf("[ figures  ] %d merges killed, %d of them between writing the journal and finishing\n", kRounds,
                killedInside);

    // A reset deletes the central log; no later merge brings the old one back.
    ASSERT_TRUE(DeleteFile(dir.File("log.txt")));
    ASSERT_TRUE(AppendToLog(dir.File("st1/Log.txt"), Record("After, A", 1) + "\r\n"));
    Merge();
    Merge();
    counts = Count("log.txt");
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.count(Record("After, A", 1)), 1u);
}

TEST_F(CentralLogUnderLoad, ASecondMergeInTheSameFolderStops) {
    const FolderLock first = FolderLock::TryExclusive(dir.Path(), kMergeRunLockName);
    ASSERT_TRUE(first.Held());
    dir.Write("st1/Log.txt", Record("Station, S", 1) + "\r\n");
    const CombinerRunResult second = Merge();
    EXPECT_FALSE(second.ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Another log merge is running in " + dir.Path() + "; this one stops.");
    EXPECT_TRUE(FileExists(dir.File("st1/Log.txt")));  // untouched
}

}  // namespace
}  // namespace tribolog
