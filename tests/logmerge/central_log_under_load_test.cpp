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
#include <chrono>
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
                    const std::atomic<int>* pace = nullptr, int perStep = 1, uid_t user = 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user != 0 && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(3);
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

// Reset Log File (or a supervisor by hand) deletes log.txt while a merge of a large central log runs, and a test is
// logged right after: the merge notices that log.txt is no longer the file it started from. The old history never
// comes back and the new test is kept, at whatever moment of the merge the reset lands.
TEST_F(CentralLogUnderLoad, AResetDuringAMergeStaysResetAndKeepsTheTestLoggedAfterIt) {
    std::string big;
    for (int i = 0; i < 300000; ++i) big += Record("History, H", i) + "\r\n";
    dir.Write("log.txt", big);
    ASSERT_TRUE(AppendToLog(dir.File("st1/Log.txt"), Record("Station, S", 100) + "\r\n"));
    const auto start = std::chrono::steady_clock::now();
    Merge();  // how long one merge of this log takes here, to spread the resets over it
    const auto merge = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    constexpr int kMoments = 8;
    for (int moment = 0; moment < kMoments; ++moment) {
        SCOPED_TRACE(moment);
        dir.Write("log.txt", big);
        ASSERT_TRUE(AppendToLog(dir.File("st1/Log.txt"), Record("Station, S", moment) + "\r\n"));
        const pid_t merger = ::fork();
        if (merger == 0) {
            Merge();
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(merge.count() * moment / kMoments));
        {
            FolderLock lock(dir.File("log.txt"), kLogLockName, FolderLock::Mode::Exclusive);  // as the reset does
            ASSERT_TRUE(DeleteFile(dir.File("log.txt")));
        }
        ASSERT_TRUE(AppendToLog(dir.File("log.txt"), Record("After, A", moment) + "\r\n"));
        ::waitpid(merger, nullptr, 0);
        const auto counts = Count("log.txt");
        EXPECT_EQ(counts.count(Record("History, H", 0)), 0u);
        EXPECT_EQ(counts.count(Record("After, A", moment)), 1u);
        EXPECT_LE(counts.count(Record("Station, S", moment)), 1u);
        EXPECT_EQ(Count("st1/LogHist.txt").count(Record("Station, S", moment)), 1u);
    }
}

// A lock file the stations may not write (another user's, 0644) or not even read (0600): appends with a shared
// lock through a read-only descriptor, or without the lock at all, run while merges run back to back, and every
// line is kept once.
class LockFileOfAnotherUser : public CentralLogUnderLoad, public ::testing::WithParamInterface<mode_t> {};

TEST_P(LockFileOfAnotherUser, AppendsOfTheStationsAreNeitherLostNorDoubled) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to append as another user";
    constexpr uid_t kNobody = 65534;
    constexpr int kAppends = 5000;
    for (const char* folder : {"", "st1/"}) {
        ::chmod(dir.File(folder).c_str(), 0777);
        dir.Write(std::string(folder) + kLogLockName, "");
        ::chmod(dir.File(std::string(folder) + kLogLockName).c_str(), GetParam());
    }
    dir.Write("log.txt", "");
    ::chmod(dir.File("log.txt").c_str(), 0666);
    const pid_t central = AppendInChild(dir.File("log.txt"), "Central, C", 0, kAppends, 0, nullptr, 1, kNobody);
    const pid_t station = AppendInChild(dir.File("st1/Log.txt"), "Station, S", 0, kAppends, 0, nullptr, 1, kNobody);
    while (Running(central) || Running(station)) Merge();
    Merge();
    const auto counts = Count("log.txt");
    ExpectEachOnce(counts, "Central, C", 0, kAppends);
    ExpectEachOnce(counts, "Station, S", 0, kAppends);
    ExpectEachOnce(Count("st1/LogHist.txt"), "Station, S", 0, kAppends);
}

INSTANTIATE_TEST_SUITE_P(ReadableOrNot, LockFileOfAnotherUser, ::testing::Values(0644, 0600));

// A merge that cannot take the lock of a folder neither takes the station's log aside nor replaces log.txt: it
// says why and fails, also under /i.
TEST_F(CentralLogUnderLoad, AMergeWithoutItsLockChangesNothingAndFails) {
    for (const char* folder : {"st1/", ""}) {
        SCOPED_TRACE(folder);
        ui.shown.clear();
        dir.Write("log.txt", Record("Central, C", 1) + "\r\n");
        dir.Write("st1/Log.txt", Record("Station, S", 1) + "\r\n");
        const std::string lock = dir.File(std::string(folder) + kLogLockName);
        ::unlink(lock.c_str());
        ASSERT_EQ(::symlink("/nonexistent/folder/lock", lock.c_str()), 0);  // a lock file that cannot be opened
        EXPECT_FALSE(Merge().ok);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text.rfind("Could not lock " + dir.File(std::string(folder) + kLogLockName), 0), 0u)
            << ui.shown[0].text;
        EXPECT_EQ(dir.Read("log.txt"), Record("Central, C", 1) + "\r\n");
        EXPECT_EQ(dir.Read("st1/Log.txt"), Record("Station, S", 1) + "\r\n");
        ::unlink(lock.c_str());
    }
}

// An append that takes two writes (a short write on a network share) holds the shared lock throughout: the merge
// notes the central log's size only when no append is half done, so the record stays one line.
TEST_F(CentralLogUnderLoad, AnAppendInTwoWritesIsNotSplitByAMerge) {
    dir.Write("log.txt", Record("Central, C", 1) + "\r\n");
    dir.Write("st1/Log.txt", Record("Station, S", 1) + "\r\n");
    const std::string record = Record("Central, C", 2) + "\r\n";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        FolderLock lock(dir.File("log.txt"), kLogLockName, FolderLock::Mode::Shared);
        AppendToFile(dir.File("log.txt"), record.substr(0, 20));
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "x", 1);
        ::usleep(300000);
        AppendToFile(dir.File("log.txt"), record.substr(20));
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    Merge();
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const auto counts = Count("log.txt");
    EXPECT_EQ(counts.count(Record("Central, C", 2)), 1u);
    EXPECT_EQ(counts.size(), 3u);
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
