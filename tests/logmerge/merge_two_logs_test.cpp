// The two-file merge: both orders, duplicates, empty lines, missing inputs, and the two-file mode of a run.
#include "logmerge/merge_two_logs.h"

#include <gtest/gtest.h>

#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Runs the two-file merge on small logs in a temporary directory and compares the output file, the
// counts and the messages. In the MergeTwoLogsTest cases, Merge writes both inputs and calls
// MergeTwoLogs directly, while RecordingStatus and the scripted user interface keep what the merge
// reported. The last test goes through ParseCombinerCommandLine and RunCombiner instead, and
// checks when the window closes and which message is shown.
struct RecordingStatus : CombinerStatus {
    bool duplicates = false;
    std::vector<long long> lastCounts;
    std::vector<std::string> files;
    void ShowFileNames(const std::string& a, const std::string& b, const std::string& o) override { files = {a, b, o}; }
    void ShowCounts(long long a, long long b, long long w) override { lastCounts = {a, b, w}; }
    void ShowDuplicatesRemoved() override { duplicates = true; }
};

class MergeTwoLogsTest : public ::testing::Test {
protected:
    Result<MergeResult> Merge(const std::string& a, const std::string& b,
                              LogMergeOrder order = LogMergeOrder::YearThenKey) {
        dir.Write("a.txt", a);
        dir.Write("b.txt", b);
        return MergeTwoLogs({dir.File("a.txt"), "a.txt"}, {dir.File("b.txt"), "b.txt"}, {dir.File("o.txt"), "o.txt"},
                            order, ui, status);
    }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    RecordingStatus status;
};

TEST_F(MergeTwoLogsTest, YearBeforeKeySoJanuaryFollowsDecember) {
    auto r = Merge("x, y, 1, 12-30-2004, 08:00:00\r\nx, y, 1, 01-05-2005, 08:00:00\r\n",
                   "x, y, 2, 12-31-2004, 09:00:00\r\n");
    ASSERT_TRUE(r) << r.Message();
    ASSERT_EQ(r->outcome, MergeOutcome::Merged);
    // The second choice is 01-05-2005 against 12-31-2004: the year 2004 goes first, so b's line
    // lands between a's two although "01-05" is the smaller text.
    EXPECT_EQ(dir.Read("o.txt"),
              "x, y, 1, 12-30-2004, 08:00:00\r\nx, y, 2, 12-31-2004, 09:00:00\r\nx, y, 1, 01-05-2005, 08:00:00\r\n");
    EXPECT_EQ(status.lastCounts, (std::vector<long long>{2, 1, 3}));
    EXPECT_FALSE(status.duplicates);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(MergeTwoLogsTest, KeyOnlyOrderOfTheStandaloneCombiner) {
    ASSERT_TRUE(Merge("x, y, 1, 12-30-2004, 08:00:00\nx, y, 1, 01-05-2005, 08:00:00\n",
                      "x, y, 2, 12-31-2004, 09:00:00\n", LogMergeOrder::KeyOnly));
    // After 12-30 the choice is "01-05-2005" against "12-31-2004"; as text the first is smaller,
    // so January 2005 goes out ahead of December 2004. The inputs end their lines with LF, the
    // output with CR LF.
    EXPECT_EQ(dir.Read("o.txt"),
              "x, y, 1, 12-30-2004, 08:00:00\r\nx, y, 1, 01-05-2005, 08:00:00\r\nx, y, 2, 12-31-2004, 09:00:00\r\n");
}

TEST_F(MergeTwoLogsTest, LineEqualToTheOneJustWrittenIsDropped) {
    // Three copies of the January line meet, two of them in b: one is written and the other two
    // are dropped, since each equals the line written last.
    auto r = Merge("a, b, 1, 01-01-2004, 08:00:00\r\nz, z, 9, 02-01-2004, 08:00:00\r\n",
                   "a, b, 1, 01-01-2004, 08:00:00\r\na, b, 1, 01-01-2004, 08:00:00\r\n");
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(dir.Read("o.txt"), "a, b, 1, 01-01-2004, 08:00:00\r\nz, z, 9, 02-01-2004, 08:00:00\r\n");
    EXPECT_TRUE(r->duplicatesRemoved);
    EXPECT_TRUE(status.duplicates);
}

TEST_F(MergeTwoLogsTest, EqualLinesThatDoNotMeetBothStay) {
    // Input a is out of order, and the merge does not sort it. Its second 01-01 line comes up
    // right after 01-03 was written, so it differs from the line before it and is kept.
    ASSERT_TRUE(
        Merge("a, b, 1, 01-01-2004, 08:00:00\r\na, b, 1, 01-03-2004, 08:00:00\r\na, b, 1, 01-01-2004, 08:00:00\r\n",
              "a, b, 1, 01-02-2004, 08:00:00\r\n"));
    EXPECT_EQ(dir.Read("o.txt"),
              "a, b, 1, 01-01-2004, 08:00:00\r\na, b, 1, 01-02-2004, 08:00:00\r\na, b, 1, 01-03-2004, 08:00:00\r\n"
              "a, b, 1, 01-01-2004, 08:00:00\r\n");
}

TEST_F(MergeTwoLogsTest, EmptyLinesAreCountedAndSkipped) {
    // The key of "short" is the whole word, which sorts after "01-01-2004". The key of ",,," is
    // empty and would sort first, yet that line stays behind "short", since lines of one input
    // keep their order.
    auto r = Merge("\r\n\r\na, b, 1, 01-01-2004, 08:00:00\r\n\r\n", "\n\nshort\n,,,\n");
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(dir.Read("o.txt"), "a, b, 1, 01-01-2004, 08:00:00\r\nshort\r\n,,,\r\n");
    EXPECT_EQ(r->read1, 4);
    EXPECT_EQ(r->read2, 4);
    EXPECT_EQ(r->written, 3);
}

TEST_F(MergeTwoLogsTest, CountsAreShownEveryHundredLines) {
    std::string a;
    // The growing number keeps the 250 lines different from each other; equal ones would be
    // dropped as repeats.
    for (int i = 0; i < 250; ++i) a += "n, m, 1, 01-01-2004, " + std::to_string(10000 + i) + "\r\n";
    int repaintsDuringMerge = 0;
    ui.onDoEvents = [&] { ++repaintsDuringMerge; };
    ASSERT_TRUE(Merge(a, ""));
    // Once before, twice at 100 and 200, once at the end.
    EXPECT_EQ(repaintsDuringMerge, 4);
}

TEST(MergeTwoLogsRun, TwoFileModeAndItsMessages) {
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    CombinerStatus status;
    CombinerOptions options;
    options.workDir = dir.Path();
    dir.Write("a.txt", "p, q, 1, 01-01-2004, 08:00:00\r\n");
    dir.Write("b.txt", "p, q, 1, 01-02-2004, 08:00:00\r\n");

    auto run = [&](const char* text) { return RunCombiner(ParseCombinerCommandLine(text), options, ui, status); };

    auto r = run("a.txt b.txt c.txt");
    EXPECT_FALSE(r.closeWindow);
    EXPECT_EQ(r.doneMarker, "DONE.TXT");
    EXPECT_EQ(dir.Read("c.txt"), "p, q, 1, 01-01-2004, 08:00:00\r\np, q, 1, 01-02-2004, 08:00:00\r\n");
    // The run's result gives the marker's name; here the test writes the file itself, at the path
    // CombinerPath makes of it.
    ASSERT_TRUE(WriteDoneMarker(CombinerPath(options, r.doneMarker)));
    EXPECT_EQ(dir.Read("DONE.TXT"), "Done \r\n\r\n");
    EXPECT_TRUE(ui.shown.empty());

    struct Case {
        const char* text;
        const char* message;
    } failures[] = {
        {"missing.txt b.txt c.txt", "missing.txt not exist"},
        {"a.txt gone.txt c.txt", "gone.txt not exist"},
    };
    for (const auto& c : failures) {
        // Messages pile up in ui across runs, so they are cleared before each run whose messages
        // are compared.
        ui.shown.clear();
        auto f = run(c.text);
        EXPECT_TRUE(f.closeWindow) << c.text;
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
    }
    // An output that cannot be written: the merge says so, leaves nothing behind and the window stays.
    ui.shown.clear();
    auto unwritten = run("a.txt b.txt nodir/c.txt");
    EXPECT_FALSE(unwritten.ok);
    EXPECT_FALSE(unwritten.closeWindow);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Error writing nodir/c.txt"});
    EXPECT_FALSE(DirectoryExists(dir.File("nodir")));

    ui.shown.clear();
    // The third word is a switch, so no output name is given. The /i does not hide this message.
    auto noOutput = run("a.txt b.txt /i");
    EXPECT_TRUE(noOutput.closeWindow);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No output file specified"});

    ui.shown.clear();
    auto help = run("/?");
    EXPECT_TRUE(help.closeWindow);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{CombinerHelpText()});
}

}  // namespace
}  // namespace tribolog
