// NamesMergeWindow offscreen: the timed run that closes itself, the standalone help, and the modeless message windows
// of the standalone program.
#include "namesmerge/ui/names_merge_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "namesmerge/ui/modeless_message_interface.h"
#include "station/ui/timed_message_window.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// Waits in steps of 10 ms until the condition holds. QTest::qWait runs the event loop, so the
// timers of the window under test can fire in the meantime. A plain sleep would block them and the
// condition would not change.
bool WaitFor(const std::function<bool()>& condition, int ms = 6000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (condition()) return true;
        QTest::qWait(10);
    }
    // Looks once more after the last wait: with 6000 ms there are up to 600 waits, and the last
    // one may have brought the change.
    return condition();
}

class NamesMergeWindowTest : public ::testing::Test {
protected:
    NamesMergeWindowTest() { options.workDir = dir.Path(); }
    test::TempDir dir;
    test::ScriptedUserInterface ui;
    NamesMergeOptions options;
};

// Showing the window is enough to start the merge; no button is pressed. "Done." has to be
// readable before the window goes away.
TEST_F(NamesMergeWindowTest, StationWindowRunsOnceSaysDoneAndClosesTwoSecondsLater) {
    ::mkdir(dir.File("st1").c_str(), 0755);
    dir.Write("NetList.txt", dir.File("st1") + "\r\n");
    dir.Write("Names.txt", NamesFileHeader() + "Zed, Zoe, 2, rest\r\nAmy, Ann, 1, rest\r\n");
    // Keeps the station folder from being empty, which the merge would report as not accessible.
    dir.Write("st1/other.txt", "x");
    NamesMergeWindow form(NamesMergeWindow::Variant::Station, ui, options);
    EXPECT_EQ(form.windowTitle(), "Combine Name Information");
    EXPECT_EQ(form.OKBut()->text(), "OK");
    EXPECT_EQ(form.MergeStartTimer()->interval(), 50);
    EXPECT_EQ(form.CloseTimer()->interval(), 2000);
    form.show();
    ASSERT_TRUE(WaitFor([&] { return test::Control<QLabel>(form, "StatusLabel")->text() == "Done."; }));
    // Holds because the close timer leaves two seconds after the merge is done.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::Control<QLabel>(form, "OutFileLabel")->text(), "Names.txt");
    EXPECT_EQ(test::Control<QLabel>(form, "OutLinesLabel")->text(), "2");
    EXPECT_EQ(test::Control<QLabel>(form, "LinesLabel")->text(), "2");
    EXPECT_TRUE(form.Succeeded());
    // The default limit of 6000 ms leaves ample room for the close timer of 2000 ms.
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(dir.Read("Names.txt"),
              NamesFileHeader() + "Amy, Ann,            1, rest\r\nZed, Zoe,            2, rest\r\n");
}

// A help request shows the help text in place of a merge, and the window then closes without a
// click.
TEST_F(NamesMergeWindowTest, StandaloneAnswersHelpAndCloses) {
    NamesMergeWindow form(NamesMergeWindow::Variant::Standalone, ui, options);
    EXPECT_EQ(form.windowTitle(), "Names.exe ver 6.5         (for use with ver 6.64 or later Tribolog programs)");
    EXPECT_EQ(form.OKBut()->text(), "Cancel");
    // Must come before show, because the run starts by itself once the window is up and reads the
    // command line then.
    form.SetCommandLine("/?");
    form.show();
    ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{NamesHelpText()});
    // A merge without a central file would have created one with the comment lines, so its absence
    // shows that no merge ran.
    EXPECT_FALSE(FileExists(dir.File("Names.txt")));
}

TEST(ModelessMessageInterface, ShowsTheMessageWindowWithoutWaitingAndItClosesByItself) {
    test::ScriptedUserInterface inner;
    ModelessMessageInterface ui(inner);
    ui.MsgBoxT("Could not find the file list file NetList.txt", 1);
    EXPECT_EQ(ui.WindowsShown(), 1);
    TimedMessageWindow* window = nullptr;
    // The interface hands out no pointer to its window, so the test looks for it among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TimedMessageWindow*>(w); f && f->isVisible()) window = f;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->OKBut()->isVisibleTo(window));
    EXPECT_EQ(test::Control<QLabel>(window, "LabelText")->text(), "Could not find the file list file NetList.txt");
    // A QPointer becomes null when its object is deleted. The wait therefore checks that the
    // window is destroyed and not just hidden; the plain pointer must not be used after that.
    QPointer<TimedMessageWindow> watch(window);
    EXPECT_TRUE(WaitFor([&] { return watch.isNull(); }, 4000));
    // The message went to the window alone and was not passed on to the wrapped interface.
    EXPECT_TRUE(inner.shown.empty());
}

}  // namespace
}  // namespace tribolog
