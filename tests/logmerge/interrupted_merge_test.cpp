// A log merge killed or stopped at its awkward moments: the next run finishes its work without losing a station's
// tests, doubling them in log.txt or LogHist.txt, bringing back a reset central log, or leaving copies behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "base/file_util.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "station/log_lock.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

std::string Line(const char* name, int day, int number = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s, 1, 03-%02d-2004, 08:%02d:%02d, Wok, Lok, Rok, 01.00, 02.00, %05d\r\n", name,
                  day, number / 60 % 60, number % 60, number);
    return buf;
}

std::string Lines(const char* name, int day, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Line(name, day, i);
    return text;
}

class InterruptedMerge : public ::testing::Test {
protected:
    InterruptedMerge() {
        options.workDir = dir.Path();
        options.settleMilliseconds = 0;
        ::mkdir(dir.File("st1").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n");
    }
    CombinerRunResult Run() { return RunCombiner(ParseCombinerCommandLine("/i /c"), options, ui, status); }
    // A merge in a child process that dies (SIGXFSZ) at its first write reaching `limit` bytes into any file.
    void RunKilledAtFileSize(unsigned long long limit) {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
            Run();
            ::_exit(0);
        }
        int ended = 0;
        ::waitpid(child, &ended, 0);
        ASSERT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGXFSZ) << "the merge was not cut short";
    }
    bool Exists(const std::string& name) { return FileExists(dir.File(name)); }

    test::TempDir dir;
    test::ScriptedUserInterface ui;
    CombinerStatus status;
    CombinerOptions options;
};

// The merged log replaced log.txt, and the run stopped before it marked the station's lines as merged (here: a
// folder stands where LogMerged.txt goes). The next run moves them to the history only, also after a reset.
TEST_F(InterruptedMerge, LinesInTheSwappedLogAreNotMergedAgainNorBroughtBackAfterAReset) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset in between" : "no reset");
        DeleteFile(dir.File("st1/LogHist.txt"));
        dir.Write("log.txt", Line("Central, C", 1));
        dir.Write("st1/Log.txt", Line("Station, S", 2));
        ASSERT_EQ(::mkdir(dir.File("st1/LogMerged.txt").c_str(), 0755), 0);
        Run();
        ASSERT_EQ(dir.Read("log.txt"), Line("Central, C", 1) + Line("Station, S", 2));
        ASSERT_TRUE(Exists("st1/LogMerging.txt"));
        ASSERT_EQ(::rmdir(dir.File("st1/LogMerged.txt").c_str()), 0);
        if (reset) {
            ASSERT_TRUE(DeleteFile(dir.File("log.txt")));
            ASSERT_TRUE(AppendToLog(dir.File("log.txt"), Line("After, A", 3)));
        }
        Run();
        EXPECT_EQ(dir.Read("log.txt"), reset ? Line("After, A", 3) : Line("Central, C", 1) + Line("Station, S", 2));
        EXPECT_EQ(dir.Read("st1/LogHist.txt"), Line("Station, S", 2));
        EXPECT_FALSE(Exists("st1/LogMerging.txt"));
        EXPECT_FALSE(Exists("LogMerge.journal"));
    }
}

// A journal that names log.txt by its inode number: on a mount that makes inode numbers up, log.txt may carry the
// number of the merged file without being it. Its merged file is still there, unrenamed: the lines are merged again.
TEST_F(InterruptedMerge, AnInodeNumberThatMatchesByChanceIsNotTakenForTheMergedLog) {
    dir.Write("log.txt", Line("Central, C", 1));
    dir.Write("st1/LogMerging.txt", Line("Station, S", 2));
    const std::string temp = dir.File("log.txt.tribolog-0123abcd.tmp");
    dir.Write("log.txt.tribolog-0123abcd.tmp", Line("Central, C", 1) + Line("Station, S", 2));
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("log.txt").c_str(), &st), 0);
    dir.Write("LogMerge.journal", std::to_string(st.st_ino) + "\n" + dir.File("st1/LogMerging.txt") + "\n" +
                                      dir.File("st1/LogMerged.txt") + "\n" + temp + "\n");
    Run();
    EXPECT_EQ(dir.Read("log.txt"), Line("Central, C", 1) + Line("Station, S", 2));
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), Line("Station, S", 2));
    EXPECT_FALSE(FileExists(temp));
}

// A rename by link and unlink killed in between leaves one file under two names; it is collected once.
TEST_F(InterruptedMerge, OneFileUnderTwoWorkingNamesIsCollectedOnce) {
    struct Case {
        const char* first;
        const char* second;
        bool alreadyInCentral;
    };
    for (const Case& c :
         {Case{"st1/LogMerging.txt", "st1/Log.txt", false}, Case{"st1/LogMerging.txt", "st1/LogMerged.txt", true}}) {
        SCOPED_TRACE(c.second);
        DeleteFile(dir.File("st1/LogHist.txt"));
        dir.Write("log.txt", c.alreadyInCentral ? Lines("Station, S", 2, 33) : "");
        dir.Write(c.first, Lines("Station, S", 2, 33));
        ASSERT_EQ(::link(dir.File(c.first).c_str(), dir.File(c.second).c_str()), 0);
        Run();
        EXPECT_EQ(dir.Read("st1/LogHist.txt"), Lines("Station, S", 2, 33));
        EXPECT_EQ(dir.Read("log.txt"), Lines("Station, S", 2, 33));
        for (const char* name : {"st1/Log.txt", "st1/LogMerging.txt", "st1/LogMerged.txt"}) {
            EXPECT_FALSE(Exists(name)) << name;
        }
    }
}

// Killed while a station log of several MiB was being added to a long history: the history gets it once.
TEST_F(InterruptedMerge, AHistoryAppendCutShortIsDoneOnceByTheNextRun) {
    const std::string history = Lines("Old, O", 1, 40000);
    const std::string station = Lines("Station, S", 2, 30000);
    dir.Write("st1/LogHist.txt", history);
    dir.Write("st1/Log.txt", station);
    // log.txt and every copy stay below the limit; the history append crosses it halfway.
    RunKilledAtFileSize(history.size() + station.size() / 2);
    ASSERT_GT(dir.Read("st1/LogHist.txt").size(), history.size());
    Run();
    // Compared whole, reported by size: a line-by-line difference of 70,000 lines would take long to show.
    const std::string after = dir.Read("st1/LogHist.txt");
    EXPECT_TRUE(after == history + station) << after.size() << " bytes, not " << history.size() + station.size();
    EXPECT_TRUE(dir.Read("log.txt") == station);
}

// A merge killed while writing the new central log leaves its copy; the next run removes it whatever its age, and
// leaves a user's files that merely look like temporaries alone.
TEST_F(InterruptedMerge, CopiesOfAKilledMergeAreRemovedByTheNextRun) {
    const std::string central = Lines("Central, C", 1, 20000);
    dir.Write("log.txt", central);
    dir.Write("st1/Log.txt", Lines("Station, S", 2, 20000));
    dir.Write("UserBackup.tmp20240101", "a user's file");
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("UserBackup.tmp20240101").c_str(), times, 0), 0);
    // The merged log outgrows the limit; the backups and log1.txt, copies of log.txt, do not.
    RunKilledAtFileSize(central.size() + 1000);
    int leftovers = 0;
    for (const std::string& name : ListDirectory(dir.Path())) leftovers += name.find(".tmp") != std::string::npos;
    ASSERT_GT(leftovers, 1) << "the killed merge left no copy";
    Run();
    std::vector<std::string> names = ListDirectory(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tribolog-log.lock", ".tribolog-merge.lock", "NetList.txt",
                                               "UserBackup.tmp20240101", "log.txt", "log1.txt", "logbak1.txt",
                                               "logbak2.txt", "st1"}));
}

}  // namespace
}  // namespace tribolog
