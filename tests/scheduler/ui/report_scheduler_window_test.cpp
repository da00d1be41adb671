// ReportSchedulerWindow offscreen: loading and auto start, Start with unsaved edits, the password on Pause / Edit and
// Cancel, undo, the e-mail check boxes, passes run by Timer1, the scheduler stopping itself, help, and the captions.
#include "scheduler/ui/report_scheduler_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "reports/report_request.h"
#include "reports/ui/report_view_window.h"
#include "scheduler/schedule_file.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station/ui/qt_user_interface.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// Drives the scheduler window through its own widgets and checks what reaches the schedule file,
// the settings, the job list and the messages shown. The fixture sets up a station in a temporary
// folder, with the clock on a Monday at 10:00 and a two-line schedule, and Open gives the window
// substitutes for the password check, the jobs and the mail. Tests find controls by object name,
// click or type, and run a pass by calling SchedulerTimer_Timer directly. Other settings or
// another schedule must be in place before Open, which loads them.
struct RecordingJobs : SchedulerJobs {
    // Points at a list owned by the fixture, because the window takes ownership of this object
    // while the test still has to read the calls.
    std::vector<std::string>* calls;
    explicit RecordingJobs(std::vector<std::string>* c) : calls(c) {}
    bool RunLogMerge() override {
        // The recorded names are the task names the window itself shows: a "co" line appears as
        // Combiner, "ge" as GetNames and "se" as SendNames.
        calls->push_back("Combiner");
        return true;
    }
    bool RunNamesMerge() override {
        calls->push_back("GetNames");
        return true;
    }
    bool SendNamesToStations() override {
        calls->push_back("SendNames");
        return true;
    }
};

// Nobody is mailed in these tests; a send would be a fault.
struct NoMail : MailTransport {
    Result<void> Send(const MailMessage& message) override {
        // ADD_FAILURE marks the test as failed but lets it run on, so the Failure returned below
        // still takes the scheduler down its ordinary path for a failed send.
        ADD_FAILURE() << "unexpected mail to " << ::testing::PrintToString(message.to);
        return Failure{"unexpected mail"};
    }
};

// A mail server that is down until the test brings it back.
struct ServerDown : MailTransport {
    // A pointer rather than a copy: the window owns the transport after Open, and the test brings
    // the server back by changing its own variable.
    bool* down;
    explicit ServerDown(bool* d) : down(d) {}
    Result<void> Send(const MailMessage&) override {
        // This text reappears word for word in the failure label, so the test that compares the
        // whole label depends on it.
        if (*down) return Failure{"No connection to the mail server (refused)."};
        return {};
    }
};

// 15 March 2004 was a Monday.
const std::string kSchedule = "; reports\r\nmo 07:30 se\r\nsu 07:30 co\r\n";

// The base class supplies the station, the scripted ui, the clock and the date formats; this class
// adds the folder, the request and the switches that the window's services read.
class ReportSchedulerWindowTest : public ::testing::Test, public test::TestStation {
protected:
    ReportSchedulerWindowTest() : TestStation(DateTime{{2004, 3, 15}, {10, 0, 0}}) {
        // The paths are filled in here in the body because dir is a member and does not exist yet
        // while the TestStation base is being built.
        StationConfig& c = station.config;
        c.AppDir = dir.Path();
        c.IniPath = dir.File("TRIBOLOG.INI");
        c.ScheduleFilePath = dir.File("GENREPORTS.TXT");
        c.LogPath = dir.File("LOG.TXT");
        c.NamesPath = dir.File("NAMES.TXT");
        dir.Write("GENREPORTS.TXT", kSchedule);
    }

    // Without a transport the window gets NoMail, so a test that expects mail must pass its own.
    // The window keeps references into the fixture and must be gone before the fixture is.
    std::unique_ptr<ReportSchedulerWindow> Open(std::unique_ptr<MailTransport> transport = nullptr) {
        ReportSchedulerWindowServices services;
        // The lambda reads passwordAccepted at the time of each question, so a test can refuse the
        // password after the window is open and accept it again later.
        services.checkPassWord = [this] { return passwordAccepted; };
        services.jobs = std::make_unique<RecordingJobs>(&jobs);
        services.transport = transport ? std::move(transport) : std::make_unique<NoMail>();
        auto form = std::make_unique<ReportSchedulerWindow>(station, request, std::move(services));
        form->show();
        return form;
    }
    // Types a new line at the end of the box.
    static void TypeLine(ReportSchedulerWindow& form, const QString& line) {
        // The cursor goes to the end first, so that Return opens a new last line instead of
        // splitting an existing one.
        test::Control<QPlainTextEdit>(form, "GenEdit")->moveCursor(QTextCursor::End);
        QTest::keyClick(test::Control<QPlainTextEdit>(form, "GenEdit"), Qt::Key_Return);
        QTest::keyClicks(test::Control<QPlainTextEdit>(form, "GenEdit"), line);
    }
    // QPlainTextEdit hands its text back with plain \n line ends, so the \r\n of the file format
    // is folded before the two are compared.
    static QString BoxText(const std::string& text) {
        QString box = ToQt(text);
        box.replace("\r\n", "\n");
        return box;
    }
    // Reads the schedule file again and renders it, because the box shows columns and not the raw
    // text: "mo 8:00 ge" in the file stands as "Mo", "08:00", "GetNames" in the box.
    QString FileAsBox() const {
        ScheduleTable table;
        bool stop = false;
        // A separate interface takes whatever reading the file reports, so nothing is added to the
        // ui.Texts() a test compares.
        test::ScriptedUserInterface quiet;
        ReadAutoFile(dir.File("GENREPORTS.TXT"), table, stop, quiet, *formats, 2004);
        return BoxText(RenderSchedule(table, *formats));
    }

    test::TempDir dir;
    // The window works on this very object, not on a copy, which lets tests see what it changes in
    // the request.
    ReportRequest request;
    std::vector<std::string> jobs;
    bool passwordAccepted = true;
};

TEST_F(ReportSchedulerWindowTest, LoadsTheScheduleWithoutStarting) {
    station.config.EmailAttachments = kAttachBody | kAttachTxt;
    // Set to 9:00 beforehand so that the 0:00 expected below can only come from the window
    // resetting it.
    request.ExceptionWindowStart = {9, 0, 0};
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Automatically generate and email reports");
    EXPECT_EQ(test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText(), FileAsBox());
    EXPECT_TRUE(test::Control<QCheckBox>(form, "AttachBodyCheck")->isChecked());
    EXPECT_FALSE(test::Control<QCheckBox>(form, "AttachCsvFileCheck")->isChecked());
    EXPECT_TRUE(test::Control<QCheckBox>(form, "AttachTxtFileCheck")->isChecked());
    EXPECT_EQ(request.ExceptionWindowStart, (TimeOfDay{0, 0, 0}));
    EXPECT_TRUE(test::Control<QPushButton>(form, "StartBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(form, "PauseBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(form, "SaveBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(form, "UndoBut")->isEnabled());
    EXPECT_TRUE(test::Control<QPlainTextEdit>(form, "GenEdit")->isEnabled());
    EXPECT_FALSE(form->SchedulerTimer()->isActive());
    EXPECT_FALSE(form->Changed());
    // A freshly loaded box stands at 1 with nothing changed and nothing to undo, so 1 and not 0 is
    // the resting value of the counter.
    EXPECT_EQ(form->ChangeCounter(), 1);
    // The title bar offers no close button; closing goes through Cancel, which asks for the
    // password.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ReportSchedulerWindowTest, AutoStartEmailStartsAtOnceReadOnly) {
    // Any value but 0 means on, which is why the settings read back below are compared with 0 and
    // not with -1.
    station.config.AutoStartEmail = -1;
    auto form = Open();
    EXPECT_FALSE(test::Control<QPushButton>(form, "StartBut")->isEnabled());
    EXPECT_TRUE(test::Control<QPushButton>(form, "PauseBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPlainTextEdit>(form, "GenEdit")->isEnabled());
    EXPECT_TRUE(form->SchedulerTimer()->isActive());
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    // Start writes the settings, so the next start of the program starts the scheduler again.
    StationConfig reread;
    // ASSERT, because after a failed read the check below would judge a default StationConfig and
    // not the saved one.
    ASSERT_TRUE(ReadSettings(reread, dir.Path(), ui));
    EXPECT_NE(reread.AutoStartEmail, 0);
}

TEST_F(ReportSchedulerWindowTest, StartWithUnsavedEditsAsksAndNoDropsThem) {
    auto form = Open();
    TypeLine(*form, "mo 8:00 ge");
    EXPECT_TRUE(form->Changed());
    EXPECT_TRUE(test::Control<QPushButton>(form, "SaveBut")->isEnabled());
    ui.yesNoAnswers = {false};
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    // The whole list is compared, so this also shows that no second question or message came up.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Save schedule changes?"});
    EXPECT_EQ(dir.Read("GENREPORTS.TXT"), kSchedule);
    // The typed line has left the box as well: it shows the file again.
    EXPECT_EQ(test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText(), FileAsBox());
    // Answering No drops the edits but does not call off the start.
    EXPECT_TRUE(form->SchedulerTimer()->isActive());
}

TEST_F(ReportSchedulerWindowTest, StartWithUnsavedEditsSavesOnYes) {
    auto form = Open();
    TypeLine(*form, "mo 8:00 ge");
    ui.yesNoAnswers = {true};
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    // The file takes the line as it was typed, with "8:00" and "ge", while the box afterwards
    // shows it parsed and set in columns with "08:00" and "GetNames".
    EXPECT_NE(dir.Read("GENREPORTS.TXT").find("mo 8:00 ge\r\n"), std::string::npos);
    EXPECT_NE(test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText().indexOf("Mo             08:00 GetNames"),
              -1);
}

TEST_F(ReportSchedulerWindowTest, PauseAndCancelNeedThePassword) {
    auto form = Open();
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    // Refused only after Start, so both clicks meet a running scheduler and must leave the timer,
    // the stop flag and the window as they were.
    passwordAccepted = false;
    QTest::mouseClick(test::Control<QPushButton>(form, "PauseBut"), Qt::LeftButton);
    QTest::mouseClick(form->CancelBut(), Qt::LeftButton);
    EXPECT_TRUE(form->SchedulerTimer()->isActive());
    EXPECT_FALSE(form->scheduler().SchedulerStopFlag);
    EXPECT_TRUE(form->isVisible());

    passwordAccepted = true;
    QTest::mouseClick(test::Control<QPushButton>(form, "PauseBut"), Qt::LeftButton);
    EXPECT_FALSE(form->SchedulerTimer()->isActive());
    EXPECT_TRUE(form->scheduler().SchedulerStopFlag);
    EXPECT_TRUE(test::Control<QPushButton>(form, "StartBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(form, "PauseBut")->isEnabled());
    EXPECT_TRUE(test::Control<QPlainTextEdit>(form, "GenEdit")->isEnabled());
    // Pause also clears the automatic start, so a scheduler paused on purpose does not start by
    // itself when the window is next opened.
    EXPECT_EQ(station.config.AutoStartEmail, 0);
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
}

TEST_F(ReportSchedulerWindowTest, ThreeUndosRestoreTheTextBeforeThreeEdits) {
    auto form = Open();
    const QString original = test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText();
    QTest::keyClicks(test::Control<QPlainTextEdit>(form, "GenEdit"), "abc");  // three changes, one a key
    EXPECT_TRUE(test::Control<QPushButton>(form, "UndoBut")->isEnabled());
    // Three characters typed in one go still count as three steps. The button has to stay enabled
    // until the third click, which brings back the loaded text and turns it off.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(test::Control<QPushButton>(form, "UndoBut"), Qt::LeftButton);
    EXPECT_EQ(test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText(), original);
    EXPECT_FALSE(test::Control<QPushButton>(form, "UndoBut")->isEnabled());
}

TEST_F(ReportSchedulerWindowTest, CheckBoxesSetTheAttachmentBitsAndWriteTheSettings) {
    station.config.EmailAttachments = 7;
    auto form = Open();
    QTest::mouseClick(test::Control<QCheckBox>(form, "AttachCsvFileCheck"), Qt::LeftButton);
    // 7 has the three attachment bits set; taking out the CSV bit, 2, leaves 5. The two clicks
    // below take out the remaining 1 and 4.
    EXPECT_EQ(station.config.EmailAttachments, 5);
    // The leading line end ties the 5 to the start of its line, so a value such as 15 would not
    // match.
    EXPECT_NE(dir.Read("TRIBOLOG.INI").find("\r\n5, Attachments email server"), std::string::npos);
    QTest::mouseClick(test::Control<QCheckBox>(form, "AttachBodyCheck"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QCheckBox>(form, "AttachTxtFileCheck"), Qt::LeftButton);
    EXPECT_EQ(station.config.EmailAttachments, 0);
    QTest::mouseClick(test::Control<QCheckBox>(form, "AttachCsvFileCheck"), Qt::LeftButton);
    EXPECT_EQ(station.config.EmailAttachments, kAttachCsv);
}

TEST_F(ReportSchedulerWindowTest, APassRunsDueLinesShowsAndSavesThem) {
    auto form = Open();
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    form->SchedulerTimer_Timer();
    // It is Monday 10:00, so the "mo 07:30" line is overdue and runs, while the "su 07:30" line is
    // not due.
    EXPECT_EQ(jobs, std::vector<std::string>{"SendNames"});
    EXPECT_TRUE(form->SchedulerTimer()->isActive());
    // The time of the run fills the last column. "no" starts in column 43, and its 2 characters
    // plus 12 blanks put the date in column 57, the last caption position checked at the end of
    // these tests.
    EXPECT_NE(test::Control<QPlainTextEdit>(form, "GenEdit")
                  ->toPlainText()
                  .indexOf("SendNames   ALL      no" + QString(12, ' ') + "3/15/2004 10:00"),
              -1)
        << test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText().toStdString();
    // What the box shows is what was saved.
    std::string shown =
        test::Control<QPlainTextEdit>(form, "GenEdit")->toPlainText().replace("\n", "\r\n").toStdString();
    // Trailing blanks and line ends are cut so that exactly one line end can be put back for the
    // comparison. Were the box blank, npos + 1 would be 0 and the whole string would go.
    shown.erase(shown.find_last_not_of(" \r\n") + 1);
    EXPECT_EQ(shown + "\r\n", dir.Read("GENREPORTS.TXT"));
    // What a pass writes into the box is already saved, so it must not count as an edit that could
    // be saved or undone.
    EXPECT_FALSE(test::Control<QPushButton>(form, "SaveBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(form, "UndoBut")->isEnabled());

    // The real timer runs the next pass by itself; the line has run today.
    QTest::qWait(1300);
    // The station's clock still says Monday 10:00, so the line is past its time as before; the run
    // noted for 3/15 is what holds it back.
    EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(ReportSchedulerWindowTest, ALineWithoutTaskStopsTheScheduler) {
    // Day and time are valid and already past, so the pass reaches the line and finds the task
    // missing.
    dir.Write("GENREPORTS.TXT", "mo 7:00\r\n");
    auto form = Open();
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    form->SchedulerTimer_Timer();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No such case of report"});
    EXPECT_FALSE(form->SchedulerTimer()->isActive());
    EXPECT_TRUE(test::Control<QPushButton>(form, "StartBut")->isEnabled());
    // Stopping by itself differs from Pause: Start is enabled again, but Pause stays enabled and
    // the box stays locked, so editing the schedule still goes through Pause and its password.
    EXPECT_TRUE(test::Control<QPushButton>(form, "PauseBut")->isEnabled());
    EXPECT_FALSE(test::Control<QPlainTextEdit>(form, "GenEdit")->isEnabled());
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
}

// The box of a failed mail closes by itself; the window goes on saying what failed, when and on which line, and
// that the scheduler stopped, until that line has run.
TEST_F(ReportSchedulerWindowTest, TheLastFailureStaysOnTheWindowUntilTheLineRuns) {
    dir.Write("GENREPORTS.TXT", "; jobs\r\nmo 07:30 co ALL boss@example.com\r\n");
    bool down = true;
    auto form = Open(std::make_unique<ServerDown>(&down));
    QLabel* failure = test::Control<QLabel>(form, "LastFailureLabel");
    // Hidden from the start, so its appearance after the pass is due to the failure.
    EXPECT_TRUE(failure->isHidden());
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    form->SchedulerTimer_Timer();
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_FALSE(form->SchedulerTimer()->isActive());
    EXPECT_TRUE(test::Control<QPushButton>(form, "StartBut")->isEnabled());
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->text().toStdString(),
              "Last failure 3/15/2004 10:00:00, line 2 (Combiner): Error2 sending message to email address "
              "boss@example.com No connection to the mail server (refused).  The scheduler has stopped: press Start "
              "to try again.");
    EXPECT_NE(dir.Read("Mail.log").find("line 2 Combiner to boss@example.com: FAILED: "), std::string::npos);

    // Start tries it again at once; it runs, and the failure is gone.
    down = false;
    // Half a minute later on the same day: the failed run must not count as today's run, or the
    // line would not be due again.
    clock.Set({{2004, 3, 15}, {10, 0, 30}});
    QTest::mouseClick(test::Control<QPushButton>(form, "StartBut"), Qt::LeftButton);
    form->SchedulerTimer_Timer();
    // Combiner stands there twice because the job itself had run before its mail failed, and the
    // retry repeats the job together with the mail.
    EXPECT_EQ(jobs, (std::vector<std::string>{"Combiner", "Combiner"}));
    EXPECT_TRUE(failure->isHidden());
    EXPECT_TRUE(form->SchedulerTimer()->isActive());
}

TEST_F(ReportSchedulerWindowTest, CancelStopsWritesAndCloses) {
    station.config.AutoStartEmail = -1;
    auto form = Open();
    // QPointer turns null when the window is destroyed, which lets the test tell a closed window
    // from a deleted one.
    QPointer<ReportSchedulerWindow> watch(form.get());
    form.release();  // Cancel deletes the window itself
    QTest::mouseClick(watch->CancelBut(), Qt::LeftButton);
    EXPECT_EQ(station.config.AutoStartEmail, 0);
    StationConfig reread;
    ASSERT_TRUE(ReadSettings(reread, dir.Path(), ui));
    EXPECT_EQ(reread.AutoStartEmail, 0);
    // The window is closed but not yet destroyed: its deletion is only posted. ASSERT guards the
    // uses of watch below.
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->isVisible());
    EXPECT_TRUE(watch->scheduler().SchedulerStopFlag);
    // No event loop runs here to carry out the posted deletion, so DeferredDelete events are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);
}

TEST_F(ReportSchedulerWindowTest, CancelBetweenTheLinesOfAPassWaitsForThePassToEnd) {
    auto form = Open();
    QPointer<ReportSchedulerWindow> watch(form.get());
    form.release();
    QTest::mouseClick(test::Control<QPushButton>(watch, "StartBut"), Qt::LeftButton);
    int rounds = 0;
    ui.onDoEvents = [&] {
        // The pass calls onDoEvents while it works, so Cancel arrives in the middle of
        // SchedulerTimer_Timer. Comparing with == makes it a single press, however many rounds
        // follow.
        if (++rounds == 3) watch->CancelBut_Click();
    };
    watch->SchedulerTimer_Timer();
    // The first line had run; Cancel stopped the pass before the second, and the window went afterwards.
    EXPECT_EQ(jobs, std::vector<std::string>{"SendNames"});
    // The window has to outlive the pass, since SchedulerTimer_Timer is still running on it when
    // Cancel is pressed.
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->SchedulerTimer()->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);
}

TEST_F(ReportSchedulerWindowTest, HelpShowsItsFileOrSaysItIsMissing) {
    auto form = Open();
    QTest::mouseClick(form->HelpBut(), Qt::LeftButton);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Error opening " + dir.File("HelpAutoGen.TXT")});
    EXPECT_EQ(request.ViewerMacroName, "");  // no help window was shown, so nothing stale either

    // Written in capitals although the window asks for HelpAutoGen.TXT, so this also checks that
    // the file is found whatever its letter case.
    dir.Write("HELPAUTOGEN.TXT", "How the scheduler works\r\n");
    QTest::mouseClick(form->HelpBut(), Qt::LeftButton);
    // The help window is a child of the scheduler window and so is destroyed along with it.
    auto* help = form->findChild<ReportViewWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Help");
    EXPECT_TRUE(help->TextBox()->toPlainText().startsWith("How the scheduler works"));
}

TEST_F(ReportSchedulerWindowTest, CaptionsStandOverTheirColumns) {
    dir.Write("GENREPORTS.TXT", "MoTuWeThFr 07:30 ex Line2 supervisor 3/14/2005 07:30\r\n");
    auto form = Open();
    form->resize(1000, 500);
    // Gives Qt time to handle the resize and lay the window out; positions read before that could
    // be stale.
    QTest::qWait(20);
    // Columns counted from 1, as the rendered line fills them: the days take 15 characters, so the
    // time starts in 16, and its 5 characters and a blank put the task in 22. A cursor position
    // counts from 0, hence the - 1 below.
    const int columns[] = {1, 16, 22, 34, 43, 57};
    for (int i = 0; i < 6; ++i) {
        QTextCursor cursor(test::Control<QPlainTextEdit>(form, "GenEdit")->document()->firstBlock());
        cursor.setPosition(columns[i] - 1);
        const QPoint inBox = test::Control<QPlainTextEdit>(form, "GenEdit")->cursorRect(cursor).topLeft();
        // cursorRect is given in viewport coordinates, so the mapping starts from the viewport;
        // starting from the box itself would miss the width of its frame.
        const int boxX = test::Control<QPlainTextEdit>(form, "GenEdit")->viewport()->mapTo(form.get(), inBox).x();
        const int captionX = form->Caption(i)->mapTo(form.get(), QPoint(0, 0)).x();
        EXPECT_NEAR(captionX, boxX, 3) << form->Caption(i)->text().toStdString();
    }
}

}  // namespace
}  // namespace tribolog
