// Collecting the stations' logs into the central log.txt: histories, backups, messages, and that no test line is
// ever lost, whether the station appends during the merge, a write fails, or an earlier run was interrupted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "base/file_util.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "support/scripted_user_interface.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

std::string Line(const char* name, int month, int day, int year, int second = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s, 1, %02d-%02d-%04d, 08:00:%02d, Wok, Lok, Rok, 01.00, 02.00, 03.00\r\n", name,
                  month, day, year, second);
    return buf;
}

class StationCollectionTest : public ::testing::Test {
protected:
    StationCollectionTest() {
        options.workDir = dir.Path();
        options.settleMilliseconds = 0;
        ::mkdir(dir.File("st1").c_str(), 0755);
        ::mkdir(dir.File("st2").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n\r\n" + dir.File("st2") + "\r\n");
    }
    CombinerRunResult Run(const char* commandLine = "/i /c") {
        return RunCombiner(ParseCombinerCommandLine(commandLine), options, ui, status);
    }
    bool Exists(const std::string& name) { return FileExists(dir.File(name)); }

    test::TempDir dir;
    test::ScriptedUserInterface ui;
    CombinerStatus status;
    CombinerOptions options;
};

TEST_F(StationCollectionTest, FirstStationIsCopiedUnsortedAndMovedToItsHistory) {
    const std::string unsorted = Line("B, b", 3, 1, 2004) + Line("A, a", 1, 1, 2004);
    dir.Write("st1/Log.txt", unsorted);
    dir.Write("st2/other.txt", "keeps the directory reachable");
    auto r = Run();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.doneMarker, "Done.txt");
    EXPECT_EQ(dir.Read("log.txt"), unsorted);
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), unsorted);
    EXPECT_FALSE(Exists("st1/Log.txt"));
    EXPECT_FALSE(Exists("st1/LogMerging.txt"));
    EXPECT_FALSE(Exists("st1/LogMerged.txt"));
    EXPECT_FALSE(Exists("logbak1.txt"));  // there was no central log to back up
    EXPECT_TRUE(ui.shown.empty());        // st2 has no Log.txt: skipped without a word
}

TEST_F(StationCollectionTest, StationsAreMergedInOrderWithBackupsAndASecondRunMergesNothing) {
    const std::string central = Line("C, c", 1, 10, 2004) + Line("C, c", 12, 20, 2004);
    dir.Write("log.txt", central);
    dir.Write("logbak1.txt", "older\r\n");
    dir.Write("st1/Log.txt", Line("S, one", 12, 30, 2004) + Line("S, one", 1, 2, 2005));
    dir.Write("st2/Log.txt", Line("S, two", 2, 1, 2004) + Line("C, c", 12, 20, 2004));
    Run();
    const std::string afterSt1 = central + Line("S, one", 12, 30, 2004) + Line("S, one", 1, 2, 2005);
    EXPECT_EQ(dir.Read("log.txt"), Line("C, c", 1, 10, 2004) + Line("S, two", 2, 1, 2004) + Line("C, c", 12, 20, 2004) +
                                       Line("S, one", 12, 30, 2004) + Line("S, one", 1, 2, 2005));
    EXPECT_EQ(dir.Read("log1.txt"), afterSt1);
    EXPECT_EQ(dir.Read("logbak1.txt"), central);
    EXPECT_EQ(dir.Read("logbak2.txt"), "older\r\n");
    EXPECT_EQ(dir.Read("st2/LogHist.txt"), Line("S, two", 2, 1, 2004) + Line("C, c", 12, 20, 2004));

    const std::string merged = dir.Read("log.txt");
    dir.Write("st1/keep.txt", "x");
    dir.Write("st2/keep.txt", "x");
    Run();
    EXPECT_EQ(dir.Read("log.txt"), merged);
    EXPECT_EQ(dir.Read("logbak1.txt"), merged);
    EXPECT_EQ(dir.Read("logbak2.txt"), central);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(StationCollectionTest, StationMessagesUnlessErrorsAreIgnored) {
    // st1 is empty (unreachable), st2 holds a file but no Log.txt.
    dir.Write("st2/other.txt", "x");
    EXPECT_FALSE(Run("/c").ok);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{dir.File("st1") +
                                                   " can not be accessed.  Please check the network connections"});
    ui.shown.clear();
    // Under /i an unreachable station is an error the run was asked to ignore: it did its job for the others.
    dir.Write("st2/Log.txt", Line("S, two", 1, 1, 2004));
    EXPECT_TRUE(Run("/i /c").ok);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(dir.Read("log.txt"), Line("S, two", 1, 1, 2004));
}

TEST_F(StationCollectionTest, TheCentralFolderInItsOwnStationListIsSkipped) {
    dir.Write("NetList.txt", dir.File("st1") + "\r\n" + dir.Path() + "." + "\r\n");
    dir.Write("log.txt", Line("C, c", 1, 1, 2004));
    dir.Write("st1/Log.txt", Line("S, one", 1, 2, 2004));
    EXPECT_TRUE(Run("/c").ok);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{dir.Path() + "." +
                                                   " is the folder of the central log itself; it is not collected "
                                                   "as a station."});
    EXPECT_EQ(dir.Read("log.txt"), Line("C, c", 1, 1, 2004) + Line("S, one", 1, 2, 2004));
    EXPECT_FALSE(Exists("LogHist.txt"));
    EXPECT_TRUE(Exists("log.txt"));
}

// Reports may pass over what they cannot read; the merge carries every byte through: lines longer than the
// reader's buffer, and a block of NUL bytes with a record right after it.
TEST_F(StationCollectionTest, OverlongLinesAndNulBlocksGoThroughTheMergeWhole) {
    const std::string longLine = "Long, L, 1, 01-02-2004, 08:00:00, " + std::string(2u << 20, 'x') + "\r\n";
    const std::string nulBlock = std::string(2u << 20, '\0') + "Nul, N, 1, 01-03-2004, 08:00:00, after\r\n";
    const std::string central = Line("C, c", 1, 1, 2004) + longLine + nulBlock + Line("C, c", 1, 4, 2004);
    dir.Write("log.txt", central);
    dir.Write("st1/Log.txt", Line("S, one", 1, 5, 2004) + longLine.substr(0, 20) + std::string(3u << 20, 'y'));
    dir.Write("st2/other.txt", "x");
    EXPECT_TRUE(Run().ok);
    const std::string merged = dir.Read("log.txt");
    EXPECT_EQ(merged.size(), central.size() + Line("S, one", 1, 5, 2004).size() + 20 + (3u << 20) + 2);
    EXPECT_NE(merged.find(longLine), std::string::npos);
    EXPECT_NE(merged.find(nulBlock), std::string::npos);
    EXPECT_NE(merged.find(longLine.substr(0, 20) + std::string(3u << 20, 'y') + "\r\n"), std::string::npos);
}

TEST_F(StationCollectionTest, AStationListedInAnotherLetterCaseIsCollected) {
    ::mkdir(dir.File("st3").c_str(), 0755);
    dir.Write("NetList.txt", dir.File("ST3") + "\r\n");
    const std::string lines = Line("A, a", 1, 1, 2004) + Line("B, b", 1, 2, 2004);
    dir.Write("log.txt", Line("C, c", 1, 3, 2004));
    dir.Write("st3/Log.txt", lines);
    for (const char* commandLine : {"/i /c", "/c"}) {
        SCOPED_TRACE(commandLine);
        const auto r = Run(commandLine);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
        dir.Write("st3/Log.txt", Line("D, d", 1, 4, 2004));
    }
    EXPECT_EQ(dir.Read("log.txt"), lines + Line("C, c", 1, 3, 2004) + Line("D, d", 1, 4, 2004));
    EXPECT_EQ(dir.Read("st3/LogHist.txt"), lines + Line("D, d", 1, 4, 2004));
    EXPECT_EQ(ListDirectory(dir.File("st3")).size(), 3u);  // the lock, the history and the new Log.txt
}

TEST_F(StationCollectionTest, LinesEndedOtherwiseReachTheHistoryWithCrLf) {
    dir.Write("log.txt", Line("C, c", 1, 1, 2004));
    std::string lines = Line("A, a", 1, 2, 2004) + Line("B, b", 1, 3, 2004) + Line("D, d", 1, 4, 2004);
    std::string station = lines;
    station.erase(station.find("\r\n"), 1);                      // an LF alone
    station.erase(station.find('\n', station.find("B, b")), 1);  // a CR alone
    station.erase(station.size() - 2);                           // no line end at all
    dir.Write("st1/Log.txt", station);
    EXPECT_TRUE(Run().ok);
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), lines);
    EXPECT_EQ(dir.Read("log.txt"), Line("C, c", 1, 1, 2004) + lines);
    // A history's next lines follow on lines of their own.
    dir.Write("st1/Log.txt", "E, e, 1, 01-05-2004, 08:00:00\n");
    EXPECT_TRUE(Run().ok);
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), lines + "E, e, 1, 01-05-2004, 08:00:00\r\n");
}

TEST_F(StationCollectionTest, WithoutNetListTheDriveRootsAreCollected) {
    ::unlink(dir.File("NetList.txt").c_str());
    ::mkdir(dir.File("i").c_str(), 0755);
    ::mkdir(dir.File("j").c_str(), 0755);
    options.driveRoots = {dir.File("i/"), dir.File("j/")};
    dir.Write("i/LOG.TXT", Line("D, i", 1, 1, 2004));  // file names match in any letter case
    Run("/c");
    EXPECT_EQ(dir.Read("log.txt"), Line("D, i", 1, 1, 2004));
    EXPECT_EQ(dir.Read("i/LogHist.txt"), Line("D, i", 1, 1, 2004));
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{dir.File("j/") + " can not be accessed.  Please check the network connections"});
}

TEST_F(StationCollectionTest, TestsAppendedWhileTheMergeRunsAreKeptForTheNextRun) {
    std::string central, station;
    for (int i = 0; i < 500; ++i) central += Line("C, c", 1, 1 + i % 28, 2004, i % 60);
    for (int i = 0; i < 800; ++i) station += Line("S, s", 2, 1 + i % 28, 2004, i % 60);
    dir.Write("log.txt", central);
    dir.Write("st1/Log.txt", station);
    dir.Write("st2/other.txt", "x");
    int appended = 0;
    ui.onDoEvents = [&] {
        AppendToFile(dir.File("st1/Log.txt"), Line("New, test", 3, 1, 2004, appended % 60));
        ++appended;
    };
    Run();
    ui.onDoEvents = nullptr;
    ASSERT_GT(appended, 5);
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), station);
    ASSERT_TRUE(Exists("st1/Log.txt"));
    std::string fresh = dir.Read("st1/Log.txt");
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), appended);

    Run();
    EXPECT_FALSE(Exists("st1/Log.txt"));
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), station + fresh);
    std::string all = dir.Read("log.txt");
    EXPECT_NE(all.find(Line("New, test", 3, 1, 2004, (appended - 1) % 60)), std::string::npos);
}

TEST_F(StationCollectionTest, AFailedWriteLeavesTheStationLogInPlace) {
    std::string central, station;
    for (int i = 0; i < 40; ++i) central += Line("C, c", 1, 1 + i % 28, 2004, i % 60);
    for (int i = 0; i < 40; ++i) station += Line("S, s", 2, 1 + i % 28, 2004, i % 60);
    dir.Write("log.txt", central);
    dir.Write("st1/Log.txt", station);
    dir.Write("st2/other.txt", "x");

    // Files may not grow beyond what the merged log needs: its write fails.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = central.size() + station.size() / 2;
    ::setrlimit(RLIMIT_FSIZE, &small);
    Run("/c");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{" The sort did not produce a log.txt file, so will revert to old one."});
    EXPECT_EQ(dir.Read("log.txt"), central);
    EXPECT_EQ(dir.Read("st1/Log.txt"), station);
    EXPECT_FALSE(Exists("st1/LogHist.txt"));
    EXPECT_FALSE(Exists("st1/LogMerging.txt"));

    // The next run, with room to write, collects the station.
    ui.shown.clear();
    Run("/c");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(Exists("st1/Log.txt"));
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), station);
    EXPECT_EQ(dir.Read("log.txt").size(), central.size() + station.size());
}

TEST_F(StationCollectionTest, AFailedRenameOfTheCentralLogLeavesTheStationLogInPlace) {
    dir.Write("log.txt", Line("C, c", 1, 1, 2004));
    dir.Write("st1/Log.txt", Line("S, s", 1, 2, 2004));
    dir.Write("st2/other.txt", "x");
    ::mkdir(dir.File("log1.txt").c_str(), 0755);  // a folder in the way: log.txt cannot become log1.txt
    dir.Write("log1.txt/blocker", "x");
    Run("/c");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(dir.Read("st1/Log.txt"), Line("S, s", 1, 2, 2004));
    EXPECT_EQ(dir.Read("log.txt"), Line("C, c", 1, 1, 2004));
    EXPECT_FALSE(Exists("st1/LogHist.txt"));
}

TEST_F(StationCollectionTest, WorkingFilesOfAnInterruptedRunAreCollectedFirst) {
    dir.Write("st2/other.txt", "x");
    // st1: interrupted after its lines reached log.txt and LogHist.txt, before the working file was deleted;
    // plus tests of a run interrupted before its merge, plus new tests.
    dir.Write("log.txt", Line("A, a", 1, 1, 2004));
    dir.Write("st1/LogHist.txt", Line("A, a", 1, 1, 2004));
    dir.Write("st1/LogMerged.txt", Line("A, a", 1, 1, 2004));
    dir.Write("st1/LogMerging.txt", Line("B, b", 1, 2, 2004));
    dir.Write("st1/Log.txt", Line("C, c", 1, 3, 2004));
    Run();
    EXPECT_EQ(dir.Read("st1/LogHist.txt"),
              Line("A, a", 1, 1, 2004) + Line("B, b", 1, 2, 2004) + Line("C, c", 1, 3, 2004));
    EXPECT_EQ(dir.Read("log.txt"), Line("A, a", 1, 1, 2004) + Line("B, b", 1, 2, 2004) + Line("C, c", 1, 3, 2004));
    for (const char* leftover : {"st1/Log.txt", "st1/LogMerging.txt", "st1/LogMerged.txt"}) {
        EXPECT_FALSE(Exists(leftover)) << leftover;
    }
}

// log1.txt is only a copy: a central log that was reset (deleted) stays reset, and the old log never comes back.
// With no central log there is nothing to keep in log1.txt: it stays as it was.
TEST_F(StationCollectionTest, AResetCentralLogStaysReset) {
    std::string previous;
    for (int day = 1; day <= 5; ++day) previous += Line("A, a", 1, day, 2004);
    dir.Write("log1.txt", previous);
    dir.Write("st1/Log.txt", Line("B, b", 1, 2, 2004));
    dir.Write("st2/other.txt", "x");
    Run();
    EXPECT_EQ(dir.Read("log.txt"), Line("B, b", 1, 2, 2004));
    EXPECT_EQ(dir.Read("log1.txt"), previous);
}

// Without room for its copies the merge starts none: it says so and how much it needs, and the next run with room
// merges as usual.
TEST_F(StationCollectionTest, AFullDiskIsToldBeforeAnythingIsCopied) {
    ::mkdir(dir.File("disk").c_str(), 0755);
    test::SmallDisk disk(dir.File("disk"), 4 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    options.workDir = dir.File("disk/");
    dir.Write("disk/NetList.txt", dir.File("st1") + "\r\n");
    std::string central;
    for (int i = 0; i < 4000; ++i) central += Line("C, c", 1, 1 + i % 28, 2004, i % 60);
    dir.Write("disk/log.txt", central);
    dir.Write("st1/Log.txt", Line("S, one", 1, 2, 2004));
    disk.Fill(central.size() + central.size() / 2);
    EXPECT_FALSE(Run().ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("The disk is full: the log merge needs ", 0), 0u) << ui.shown[0].text;
    EXPECT_FALSE(Exists("disk/logbak1.txt"));
    EXPECT_FALSE(Exists("disk/log1.txt"));
    EXPECT_EQ(dir.Read("st1/Log.txt"), Line("S, one", 1, 2, 2004));

    disk.Free();
    ui.shown.clear();
    EXPECT_TRUE(Run().ok);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(dir.Read("disk/log.txt").size(), central.size() + Line("S, one", 1, 2, 2004).size());
}

}  // namespace
}  // namespace tribolog
