// Appends to a log that programs spell differently (the station's Log.txt, the merge's log.txt): whoever creates
// the file first, there is one file, and every record is in it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/text_util.h"
#include "station/log_lock.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Checks on a file system that tells upper from lower case that appends under different spellings
// end in one log. The first test forks one process per spelling and releases them together through
// a shared atomic, round after round in a fresh folder. The second reaches a folder by a
// differently spelled path and checks that the log and its lock file land in the existing one.
TEST(LogAppend, WritersSpellingTheNameDifferentlyCreateOneFile) {
    const char* const kSpellings[] = {"Log.txt", "log.txt", "LOG.TXT", "LoG.tXt"};
    constexpr int kRounds = 40;
    // The atomic must lie in shared memory: after fork a child would have its own copy of an
    // ordinary variable and spin forever. No round is numbered -1, so the first children wait too.
    auto* start =
        new (::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
            std::atomic<int>(-1);
    for (int round = 0; round < kRounds; ++round) {
        test::TempDir dir;
        std::vector<pid_t> writers;
        for (const char* name : kSpellings) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                while (start->load() != round) {
                }
                ::_exit(AppendToLog(dir.File(name), std::string(name) + "\r\n") ? 0 : 1);
            }
            writers.push_back(pid);
        }
        start->store(round);  // all at once, racing to create the file
        for (pid_t pid : writers) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // The child exits with 0 when AppendToLog reports success, so a lost append shows even
            // before the file is read.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::vector<std::string> files;
        for (const std::string& entry : ListDirectory(dir.Path())) {
            if (EqualsIgnoreCase(entry, "log.txt")) files.push_back(entry);
        }
        ASSERT_EQ(files.size(), 1u) << "round " << round;
        std::string text;
        ASSERT_TRUE(ReadWholeFile(dir.File(files[0]), text));
        for (const char* name : kSpellings) EXPECT_NE(text.find(std::string(name) + "\r\n"), std::string::npos) << name;
    }
    ::munmap(start, sizeof(std::atomic<int>));
}

TEST(LogAppend, AFolderWrittenInAnotherLetterCaseIsLockedWhereItIs) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("st3").c_str(), 0755), 0);
    const std::string log = dir.File("ST3/LOG.TXT");
    // Each lock lives for one pass of the loop, so the shared one is gone before the exclusive one
    // is asked for.
    for (FolderLock::Mode mode : {FolderLock::Mode::Shared, FolderLock::Mode::Exclusive}) {
        const FolderLock lock(log, kLogLockName, mode);
        EXPECT_TRUE(lock.Held());
    }
    ASSERT_TRUE(AppendToLog(log, "first\r\n"));
    ASSERT_TRUE(AppendToLog(log, "second\r\n"));
    EXPECT_EQ(dir.Read("st3/LOG.TXT"), "first\r\nsecond\r\n");
    EXPECT_TRUE(FileExists(dir.File(std::string("st3/") + kLogLockName)));
    EXPECT_FALSE(UnlockedAppendsSeen(log));
    EXPECT_FALSE(FileExists(dir.File(std::string("st3/") + kUnlockedAppendMarkerName)));
}

}  // namespace
}  // namespace tribolog
