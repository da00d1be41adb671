// The log merge as a server runs it from cron: tribolog-cli merge-logs and the Combiner without a display, run
// as the built programs in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/file_util.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunProgram;
using test::RunResult;

class MergeProgramsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!FileExists(std::string(TRIBOLOG_BIN_DIR) + "/" + GetParam())) GTEST_SKIP() << GetParam() << " not built";
        ::mkdir(dir.File("st1").c_str(), 0755);
        ::mkdir(dir.File("st2").c_str(), 0755);
        dir.Write("NetList.txt", dir.File("st1") + "\r\n" + dir.File("st2") + "\r\n");
    }
    RunResult Run(std::vector<std::string> args) {
        if (std::string(GetParam()) == "tribolog-cli") args.insert(args.begin(), "merge-logs");
        return RunProgram(dir, GetParam(), args);
    }
    test::TempDir dir;
};

TEST_P(MergeProgramsTest, CollectsStationsReportsOnStderrAndWritesTheDoneMarker) {
    dir.Write("st1/Log.txt", "a, b, 1, 01-02-2004, 08:00:00\r\n");
    RunResult r = Run({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir.File("st2") + " can not be accessed.  Please check the network connections\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.Read("log.txt"), "a, b, 1, 01-02-2004, 08:00:00\r\n");
    EXPECT_EQ(dir.Read("Done.txt"), "Done \r\n\r\n");
    // tribolog-cli says what it did on one line (the Combiner shows it in its window's counts).
    if (std::string(GetParam()) == "tribolog-cli") {
        EXPECT_EQ(r.out, "StationsMerged=1 LinesMoved=1\n");
    }

    dir.Write("st2/Log.txt", "a, b, 1, 01-01-2004, 08:00:00\r\n");
    DeleteFile(dir.File("Done.txt"));
    r = Run({"/i", "/c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("log.txt"), "a, b, 1, 01-01-2004, 08:00:00\r\na, b, 1, 01-02-2004, 08:00:00\r\n");
    EXPECT_FALSE(FileExists(dir.File("Done.txt")));
    if (std::string(GetParam()) == "tribolog-cli") {
        EXPECT_EQ(r.out, "StationsMerged=1 LinesMoved=1\n");
    }
}

TEST_P(MergeProgramsTest, TwoFileModeHelpAndMissingInput) {
    dir.Write("x.txt", "p, q, 1, 12-30-2004, 08:00:00\r\np, q, 1, 01-05-2005, 08:00:00\r\n");
    dir.Write("y.txt", "p, q, 2, 12-31-2004, 08:00:00\r\n");
    RunResult r = Run({"x.txt", "y.txt", "z.txt", "finished.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.Read("finished.txt"), "Done \r\n\r\n");
    if (std::string(GetParam()) == "tribolog-cli") {
        EXPECT_EQ(r.out, "LinesWritten=3\n");
    }
    // The station program merges the year first; the standalone Combiner the key alone.
    const bool yearFirst = std::string(GetParam()) == "tribolog-cli";
    EXPECT_EQ(dir.Read("z.txt"), yearFirst ? "p, q, 1, 12-30-2004, 08:00:00\r\np, q, 2, 12-31-2004, 08:00:00\r\n"
                                             "p, q, 1, 01-05-2005, 08:00:00\r\n"
                                           : "p, q, 1, 12-30-2004, 08:00:00\r\np, q, 1, 01-05-2005, 08:00:00\r\n"
                                             "p, q, 2, 12-31-2004, 08:00:00\r\n");

    r = Run({"/?"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(" Command line defaults:  /i = ignore errors"), std::string::npos) << r.err;

    r = Run({"gone.txt", "y.txt", "z.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("gone.txt not exist\n"), std::string::npos) << r.err;
}

// Switches before file names ask for neither mode: nothing is collected or merged, and the usage is shown.
TEST_P(MergeProgramsTest, SwitchesMixedWithFileNamesAreRefused) {
    dir.Write("log.txt", "a, b, 1, 01-01-2004, 08:00:00\r\n");
    dir.Write("st1/Log.txt", "a, b, 1, 01-02-2004, 08:00:00\r\n");
    const std::vector<std::string> before = ListDirectory(dir.Path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/i", "log.txt", "log.txt"}, std::vector<std::string>{"/c", "/i", "x.txt"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        const bool cli = std::string(GetParam()) == "tribolog-cli";
        EXPECT_NE(r.err.find(cli ? "merge-logs [/i] [/c]" : "FileIn1 FileIn2 FileOut"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ListDirectory(dir.Path()), before);  // no backup, no done marker
    EXPECT_EQ(dir.Read("st1/Log.txt"), "a, b, 1, 01-02-2004, 08:00:00\r\n");
    EXPECT_EQ(dir.Read("log.txt"), "a, b, 1, 01-01-2004, 08:00:00\r\n");
}

// /i hides the messages of a failed run, not its failure: the exit status says so (cron and the scheduler rely
// on it).
TEST_P(MergeProgramsTest, AFailedRunExitsOneAlsoWhenItsMessagesAreHidden) {
    dir.Write("log.txt", "a, b, 1, 01-01-2004, 08:00:00\r\n");
    dir.Write("st1/Log.txt", "a, b, 1, 01-02-2004, 08:00:00\r\n");
    ASSERT_EQ(::mkdir(dir.File("log1.txt").c_str(), 0755), 0);  // the central log cannot be moved aside
    RunResult r = Run({"/i", "/c"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(dir.Read("st1/Log.txt"), "a, b, 1, 01-02-2004, 08:00:00\r\n");  // nothing lost
}

INSTANTIATE_TEST_SUITE_P(Programs, MergeProgramsTest, ::testing::Values("tribolog-cli", "tribolog-combiner"),
                         [](const auto& instance) {
                             return std::string(instance.param) == "tribolog-cli" ? "Cli" : "Combiner";
                         });

}  // namespace
}  // namespace tribolog
