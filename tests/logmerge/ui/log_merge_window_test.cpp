// LogMergeWindow offscreen: the standalone two-file run with its OK button, the station program's timed silent
// run, and the live counts.
#include "logmerge/ui/log_merge_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/file_util.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// QTest::qWait keeps the event loop running, so timers and repaints go on between the checks; a
// plain sleep would stall them. The condition is tested once more after the last wait, so a change
// during that wait still counts.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (condition()) return true;
        QTest::qWait(10);
    }
    return condition();
}

// The index counts seconds within hour 08, and every 3600 lines the day moves on: index 75 gives
// 08:01:15 on day 01. The lines ascend without repeats up to 28 * 3600 of them, so a merge finds
// no duplicates within one such block.
std::string Lines(int count, int month) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "x, y, 1, %02d-%02d-2004, 08:%02d:%02d\r\n", month, 1 + i / 3600 % 28,
                      i / 60 % 60, i % 60);
        text += buf;
    }
    return text;
}

class LogMergeWindowTest : public ::testing::Test {
protected:
    // Every relative file name, the done marker included, then falls inside the temporary
    // directory.
    LogMergeWindowTest() { options.workDir = dir.Path(); }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    CombinerOptions options;
};

TEST_F(LogMergeWindowTest, StandaloneTwoFileRunWaitsForOkWhichWritesTheDoneMarker) {
    dir.Write("a.txt", Lines(150, 1));
    // The first 150 lines equal those of a.txt. Each pair meets in the merge and loses one copy,
    // so 150 + 250 lines read give 250 written.
    dir.Write("b.txt", Lines(150, 1) + Lines(100, 2));
    options.order = LogMergeOrder::KeyOnly;
    LogMergeWindow form(LogMergeWindow::Variant::Standalone, ui, options);
    EXPECT_EQ(form.windowTitle(), "Combiner");
    EXPECT_EQ(form.TitleLabel()->text(), "Combining two log files.   Ver 6.3");
    form.show();
    // OK stays disabled until the merge has ended, because clicking it writes the done marker.
    EXPECT_FALSE(test::Control<QPushButton>(form, "Command1")->isEnabled());

    std::vector<QString> liveCounts;
    // Samples the written count each time the merge lets events through, which shows what a user
    // would see while it runs.
    ui.onDoEvents = [&] { liveCounts.push_back(form.Label(13)->text()); };
    // True means the window stays open and waits for OK; with /c, Runit returns false and the
    // window has closed.
    ASSERT_TRUE(form.Runit("a.txt b.txt c.txt"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Label(4)->text(), "a.txt");
    EXPECT_EQ(form.Label(5)->text(), "b.txt");
    EXPECT_EQ(form.Label(6)->text(), "c.txt");
    EXPECT_EQ(form.Label(11)->text(), "150");
    EXPECT_EQ(form.Label(12)->text(), "250");
    EXPECT_EQ(form.Label(13)->text(), "250");
    EXPECT_TRUE(test::Control<QLabel>(form, "DuplicateLab")->isVisibleTo(&form));
    EXPECT_EQ(liveCounts.front(), "Processing...");
    // An intermediate value proves that the label is updated during the merge and not just at its
    // end.
    EXPECT_NE(std::find(liveCounts.begin(), liveCounts.end(), QString("200")), liveCounts.end());
    EXPECT_FALSE(ui.busy);

    ASSERT_TRUE(test::Control<QPushButton>(form, "Command1")->isEnabled());
    QTest::mouseClick(test::Control<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dir.Read("DONE.TXT"), "Done \r\n\r\n");
    EXPECT_EQ(dir.Read("c.txt"), Lines(150, 1) + Lines(100, 2));
}

TEST_F(LogMergeWindowTest, StandaloneClosesByItselfWithC) {
    LogMergeWindow form(LogMergeWindow::Variant::Standalone, ui, options);
    form.show();
    ::mkdir(dir.File("st").c_str(), 0755);
    dir.Write("NetList.txt", dir.File("st") + "\r\n");
    dir.Write("st/Log.txt", Lines(3, 1));
    // No file names are given, so this run collects the stations of NetList.txt instead of merging
    // two files.
    EXPECT_FALSE(form.Runit("/c"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Label(11)->text(), "0");  // the standalone window shows 0 at the start of each station
    EXPECT_EQ(dir.Read("log.txt"), Lines(3, 1));
    EXPECT_FALSE(FileExists(dir.File("Done.txt")));
}

TEST_F(LogMergeWindowTest, StationWindowCollectsSilentlyAfterHalfASecondAndCloses) {
    ::mkdir(dir.File("st1").c_str(), 0755);
    ::mkdir(dir.File("st2").c_str(), 0755);  // empty: unreachable, but errors are ignored
    dir.Write("NetList.txt", dir.File("st1") + "\r\n" + dir.File("st2") + "\r\n");
    dir.Write("log.txt", Lines(2, 1));
    dir.Write("st1/Log.txt", Lines(2, 2));
    LogMergeWindow form(LogMergeWindow::Variant::Station, ui, options);
    EXPECT_EQ(form.TitleLabel()->text(), "Combining two log files.");
    EXPECT_EQ(form.MergeStartTimer()->interval(), 500);
    form.show();
    EXPECT_TRUE(form.MergeStartTimer()->isActive());
    // Nothing calls Runit here: showing the window starts the timer, which starts the merge. The
    // window hiding itself is the sign that the run is over, so the files are read only after
    // that.
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(dir.Read("log.txt"), Lines(2, 1) + Lines(2, 2));
    EXPECT_EQ(dir.Read("st1/LogHist.txt"), Lines(2, 2));
    // The unreachable st2 leaves no message, and st1 is still collected.
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(FileExists(dir.File("Done.txt")));
}

}  // namespace
}  // namespace tribolog
