// The test window driven end to end: the tester emulator on a pseudo-terminal through the real serial port,
// the log file on disk, the pass tag as a PDF read back with pdftotext.
#include "testing/ui/strap_test_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <functional>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "station/station_context.h"
#include "station/ui/qt_printer.h"
#include "station/ui/qt_serial_port.h"
#include "station/ui/timed_message_window.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"
#include "support/ui/device_emulator.h"
#include "support/ui/user_input.h"
#include "testing/ui/press_button_window.h"
#include "testing/ui/result_cartoon_window.h"
#include "testing/ui/strap_test_window_launcher.h"
#include "testing/ui/tester_simulator_window.h"

namespace tribolog {
namespace {

// A complete 71-character reading with all three values inside its limits; its first 50 characters
// serve as the short reading.
const std::string kPass = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";

using test::WaitFor;

// -1 makes a strap required and 0 makes it optional; everything else comes from the shared test
// employee.
EmployeeRecord Employee(int wristRequired, int footRequired) {
    EmployeeRecord e = test::TestEmployee();
    e.WristRequired = wristRequired;
    e.FootRequired = footRequired;
    return e;
}

// Tests change the configuration first, call StartEmulator if they need a real serial line, and
// then call Open, which hands the launcher whatever port and printer exist at that moment. Without
// StartEmulator both are null, which is enough for the simulation tests.
class TestWindowTest : public ::testing::Test, public test::TestStation {
protected:
    // The fixed clock is where the date and time in the expected log lines and on the tag come
    // from.
    TestWindowTest() : TestStation(DateTime{{2004, 1, 15}, {7, 58, 12}}) {
        station.config.AppDir = dir.Path();
        station.config.LogPath = dir.File("LOG.TXT");
        station.config.NamesPath = dir.File("NAMES.TXT");
        station.employees.rows = {Employee(-1, -1)};
        station.employees.SelectedEmployee = 0;
    }
    // The launcher was given plain pointers to the port and printer, so it has to go before them.
    ~TestWindowTest() override { launcher.reset(); }

    // Starts the emulator and the real serial port on its pseudo-terminal.
    void StartEmulator(QStringList arguments) {
        ASSERT_TRUE(emulator.Start(TRIBOLOG_BIN_DIR "/tester-emulator", arguments));
        // The device path is known once the emulator runs, so the settings are built after the
        // start and before the port and printer that read them.
        site = SiteSettings::FromText("[serial]\ncom1=" + emulator.Device() + "\n[printer]\npdf=" + dir.File("pdf") +
                                      "\n");
        QDir().mkpath(QString::fromStdString(dir.File("pdf")));
        station.site = site;
        port = std::make_unique<QtSerialPort>(site);
        printer = std::make_unique<QtPrinter>(site);
    }

    StrapTestWindow* Open() {
        // A second call builds the new launcher before the old one is destroyed. Callbacks set on
        // the old one are lost.
        launcher = std::make_unique<TestWindowLauncher>(station, port.get(), printer.get(), nullptr, nullptr, nullptr);
        return launcher->OpenTestWindow();
    }

    void Send(const std::string& reading) { emulator.Send(reading); }

    // The outcome of the read is ignored, which lets a test poll before the log has been written.
    std::string Log() {
        std::string text;
        ReadWholeFile(dir.File("LOG.TXT"), text);
        return text;
    }

    // Members are destroyed from the bottom up, so the folder outlasts the objects that were given
    // paths in it.
    test::TempDir dir;
    SiteSettings site;
    test::DeviceEmulator emulator;
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<TestWindowLauncher> launcher;
};

TEST_F(TestWindowTest, ReadingInThreePiecesIsJudgedSignalledLoggedAndTagged) {
    station.config.TagType = 2;
    StartEmulator({"--pieces", "3", "--delay-ms", "60"});
    StrapTestWindow* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_TRUE(form->Input().ReadingWanted);
    // The leave timer shows the stage the window is in: 30 seconds while it waits for a first
    // reading, 5 after this pass and 10 after a communications failure.
    EXPECT_EQ(form->LeaveFormTimer().interval(), 30000);

    Send(kPass);
    // Waits for the line end, so that a half-written record is not compared.
    ASSERT_TRUE(WaitFor([&] { return Log().find("\r\n") != std::string::npos; }));
    EXPECT_EQ(Log(),
              "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, "
              "02.10\r\n");
    EXPECT_TRUE(form->LastResult().Passed());
    EXPECT_EQ(form->Field("TitleLabel")->text(), "OK");
    EXPECT_EQ(form->Field("WristResultLabel")->text(), "  OK     = 1.25 Meg");
    EXPECT_EQ(form->Field("ReceivedLabel")->text().toStdString(), kPass);
    // A pass keeps the reading busy and closes the window 5 seconds later.
    EXPECT_TRUE(form->Input().ReadingBusy());
    EXPECT_EQ(form->LeaveFormTimer().interval(), 5000);
    // A pass needs no further action from the employee, so the prompt is gone; after a failure it
    // is there again for the retest.
    EXPECT_EQ(form->Prompt(), nullptr);

    // FF is the code for three good results. It travels through the emulator's process, so it has
    // to be waited for.
    ASSERT_TRUE(emulator.WaitForOutput("code FF"));

    QString pdf = printer->LastPdfFile();
    ASSERT_FALSE(pdf.isEmpty());
    QProcess pdftotext;
    // The -layout option keeps words in their printed places, and the final "-" sends the text to
    // standard output.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(10000));
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("ESD FOOTWEAR TEST")) << text.toStdString();
    EXPECT_TRUE(text.contains("PASS"));
    // The tag writes the date without leading zeros, unlike the 01-15-2004 of the log.
    EXPECT_TRUE(text.contains("07:58:12 1/15/2004"));
    EXPECT_TRUE(text.contains("Jane Doe"));
}

TEST_F(TestWindowTest, ShortReadingIsACommunicationsFailureAfterTwoSecondsAndRearms) {
    StartEmulator({"--noise", "--delay-ms", "20"});
    StrapTestWindow* form = Open();
    ASSERT_NE(form, nullptr);
    // Enough to start the reading timer but 21 characters short, so the timer has to end it.
    Send(kPass.substr(0, 50));
    // The limit must leave room for the two-second reading timer.
    ASSERT_TRUE(WaitFor([&] { return Log().find("ComFail") != std::string::npos; }, 6000));
    EXPECT_EQ(Log(),
              "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, ComFail,  *,  *,  *,  *,  *,  "
              "*\r\n");
    EXPECT_EQ(form->Field("TitleLabel")->text(), "Communications failure");
    EXPECT_EQ(ui.beeps, 9);
    // Re-armed for a retest; the failure sends nothing to the tester.
    EXPECT_FALSE(form->Input().ReadingBusy());
    EXPECT_NE(form->Prompt(), nullptr);
    EXPECT_EQ(form->LeaveFormTimer().interval(), 10000);
    // Gives an unwanted signal time to arrive; checking at once would prove nothing.
    QTest::qWait(200);
    EXPECT_FALSE(emulator.Output().contains("code"));

    // The retest passes: the next reading is judged for the same employee.
    Send(kPass);
    // The first record holds ComFail and stars, so "Wok" can come from the second one alone.
    ASSERT_TRUE(WaitFor([&] { return Log().find("Wok") != std::string::npos; }));
}

TEST_F(TestWindowTest, FailureShowsTheCartoonAndSendsTheRightHeelFirst) {
    StartEmulator({"--delay-ms", "20"});
    StrapTestWindow* form = Open();
    // The text says OK three times, yet 0.50 is too low for the wrist and 40.00 too high for the
    // right foot: the window judges the numbers, not the tester's verdicts.
    Send("W=00.50M=OK, L=03.40M=OK, R=40.00M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M");
    // C0 stands for a high right heel, which takes precedence over the low wrist.
    ASSERT_TRUE(emulator.WaitForOutput("code C0"));
    EXPECT_EQ(form->Field("TitleLabel")->text(), "Multiple problems");
    EXPECT_EQ(form->Field("InstructionLabel")->text(), " Wrist is Low. Right foot is high.");
    ASSERT_NE(form->Cartoon(), nullptr);
    // The starting picture may be either one, so the test compares two samples 600 ms apart and
    // does not expect a particular state.
    bool failurePictures = form->Cartoon()->ShowingFailures();
    QTest::qWait(600);
    EXPECT_NE(form->Cartoon()->ShowingFailures(), failurePictures);  // the failed straps blink
    EXPECT_NE(form->Prompt(), nullptr);
}

TEST_F(TestWindowTest, MissingPortIsReportedAndTheWindowStillWaits) {
    site = SiteSettings::FromText("[serial]\ncom1=" + dir.File("no-such-tty") + "\n");
    port = std::make_unique<QtSerialPort>(site);
    StrapTestWindow* form = Open();
    ASSERT_NE(form, nullptr);
    // Stops the test here if nothing was shown, before the first message is read.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Com port problem.");
    EXPECT_EQ(
        ui.shown[0].text,
        "Error trying to read Com port  1.  Please make sure the correct com port is selected in the setup menu.");
    EXPECT_EQ(ui.shown[0].seconds, 2);
    EXPECT_FALSE(form->IsClosed());
}

TEST_F(TestWindowTest, SimulationJudgesTheBuiltReading) {
    // Simulation replaces the serial line with a window where values are typed, so no port is
    // needed.
    station.config.Simulation = -1;
    station.config.NoMonitorFlag = -1;
    // The wrist is not required, which is why it is logged as "W- " below.
    station.employees.rows = {Employee(0, -1)};
    StrapTestWindow* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Simulator(), nullptr);
    TesterSimulatorWindow* sim = form->Simulator();
    sim->Option(RockerSwitch::Foot)->setChecked(true);
    test::Control<QLineEdit>(sim, "LeftText")->setText("0.3");
    test::Control<QLineEdit>(sim, "RightText")->setText("1");
    // The click is delivered before the call returns, and the result can be checked on the next
    // line without waiting.
    QTest::mouseClick(sim->SimulateBut(), Qt::LeftButton);
    EXPECT_EQ(form->LastResult().LeftStat, "Llo");
    EXPECT_NE(Log().find("W- , Llo, Rok"), std::string::npos);
    ASSERT_NE(form->Simulator(), nullptr);  // shown again for the retest

    // The simulator is asked for again because the one shown for the retest need not be the window
    // that sim points to.
    test::Control<QLineEdit>(form->Simulator(), "LeftText")->setText("1");
    test::Control<QLineEdit>(form->Simulator(), "RightText")->setText("2");
    QTest::mouseClick(form->Simulator()->SimulateBut(), Qt::LeftButton);
    EXPECT_TRUE(form->LastResult().Passed());
    // No Monitor: a pass re-arms for the next reading.
    EXPECT_FALSE(form->Input().ReadingBusy());
    EXPECT_NE(form->Simulator(), nullptr);

    // Escape in the simulator closes the test window as well.
    QTest::keyClick(form->Simulator()->SimulateBut(), Qt::Key_Escape);
    EXPECT_TRUE(form->IsClosed());
}

TEST_F(TestWindowTest, InvalidReadingKeepsTheLimitFieldsAndClosesTheMessageWindow) {
    station.config.Simulation = -1;
    station.employees.rows = {Employee(-1, -1)};
    // A limit of -1 leaves the value to the tester, so the label reads "DipSw" until a reading
    // supplies it. The simulated reading carries 00.50 and 10.00, shown as .5 and 10 Meg.
    station.employees.rows[0].WristMin = -1;
    station.employees.rows[0].WristMax = -1;
    StrapTestWindow* form = Open();
    EXPECT_EQ(form->Field("WristLowLabel")->text(), "DipSw");
    QTest::mouseClick(form->Simulator()->SimulateBut(), Qt::LeftButton);
    EXPECT_EQ(form->Field("WristLowLabel")->text(), " .5 Meg");
    EXPECT_EQ(form->Field("WristHighLabel")->text(), " 10 Meg");

    // An unrelated message left on screen, which the next reading is expected to close.
    TimedMessageWindow message(false);
    message.show();
    form->Simulator()->findChild<QCheckBox*>("ComFailCheck")->setChecked(true);
    QTest::mouseClick(form->Simulator()->SimulateBut(), Qt::LeftButton);
    EXPECT_TRUE(form->LastResult().ComFail);
    // A failed reading brings no usable limits, so the labels keep those of the reading before it.
    EXPECT_EQ(form->Field("WristLowLabel")->text(), " .5 Meg");
    EXPECT_EQ(form->Field("WristHighLabel")->text(), " 10 Meg");
    EXPECT_EQ(form->Field("FootLowLabel")->text(), " .75 Meg");
    EXPECT_FALSE(message.isVisible());
}

TEST_F(TestWindowTest, UsageLabelsAndPromptLines) {
    station.config.Simulation = -1;
    struct Case {
        int wrist, foot;
        const char *wristUsage, *footUsage, *instruction;
        bool rockerLine;
    } cases[] = {
        {-1, -1, "Required", "Required", "Please plug in wrist strap, Step on foot plate, Press and hold the button.",
         false},
        {-1, 0, "Required", "not used", "Please plug in wrist strap, Press and hold the button.", false},
        {0, -1, "not used", "Required", "Step on foot plate, Press and hold the button.", false},
        {0, 0, "if switch", "if switch", "Please plug in wrist strap, Step on foot plate, Press and hold the button.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wristUsage + std::string("/") + c.footUsage);
        station.employees.rows = {Employee(c.wrist, c.foot)};
        StrapTestWindow* form = Open();
        EXPECT_EQ(form->Field("WristUsageLabel")->text(), c.wristUsage);
        EXPECT_EQ(form->Field("FootUsageLabel")->text(), c.footUsage);
        EXPECT_EQ(form->Field("InstructionLabel")->text(), c.instruction);
        // isVisibleTo tells whether the label would show together with its prompt, whether or not
        // the prompt itself is on screen.
        EXPECT_EQ(form->Prompt()->findChild<QWidget*>("RockerLabel")->isVisibleTo(form->Prompt()), c.rockerLine);
        // The employee's own limit is shown from the start, even where the wrist is not used.
        EXPECT_EQ(form->Field("WristLowLabel")->text(), " .75 Meg");
        // Closed here because the next round's Open replaces the launcher.
        form->CloseTestWindow();
    }
}

TEST_F(TestWindowTest, LeaveTimerRules) {
    station.config.Simulation = -1;
    station.config.RetestSeconds = 0;
    StrapTestWindow* form = Open();
    // One millisecond stands in for the real interval; the rule applied at expiry is what matters.
    form->LeaveFormTimer().start(1);
    QTest::qWait(50);
    EXPECT_FALSE(form->IsClosed());  // 0: never closes by itself

    // Any result here depends on the value being other than 0, not on ten seconds passing, since
    // the timer is again started with 1 ms.
    station.config.RetestSeconds = 10;
    bool closed = false;
    form = Open();
    // A closed window is deleted once idle, which the wait below lets happen.
    const QPointer<StrapTestWindow> window(form);
    // Set after Open, because Open creates the launcher that carries it.
    launcher->onTestWindowClosed = [&] { closed = true; };
    form->LeaveFormTimer().start(1);
    ASSERT_TRUE(WaitFor([&] { return closed; }, 1000));
    EXPECT_TRUE(window.isNull() || window->IsClosed());
}

TEST_F(TestWindowTest, EnterClosesWithoutTheNameChangeBit) {
    station.config.Simulation = -1;
    bool closed = false;
    StrapTestWindow* form = Open();
    launcher->onTestWindowClosed = [&] { closed = true; };
    QTest::keyClick(form->CancelBut(), Qt::Key_Return);
    EXPECT_TRUE(closed);
    // No question was asked, in contrast to the next test, where the same key leads to a name
    // change.
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(TestWindowTest, KeyOnCancelOffersTheNameChange) {
    station.config.Simulation = -1;
    // With these bits set, Enter on the cancel button asks for a name before the window closes.
    station.config.AddUnknownId = 1 | 4;
    // Queued beforehand, since the question is answered during the key press. The name is typed
    // with the first name in front and stored with the surname first and a comma.
    ui.inputAnswers.push_back(std::string("Ida Brandt"));
    StrapTestWindow* form = Open();
    QTest::keyClick(form->CancelBut(), Qt::Key_Return);
    EXPECT_TRUE(form->IsClosed());
    EXPECT_EQ(station.employees.rows[0].FullName, "Brandt, Ida");
    std::string names;
    // The change must reach the names file on disk and not just the list in memory.
    ASSERT_TRUE(ReadWholeFile(dir.File("NAMES.TXT"), names));
    EXPECT_NE(names.find("Brandt, Ida"), std::string::npos);
}

TEST_F(TestWindowTest, PromptAnimationPlaysForwardHoldsAndBack) {
    station.config.Simulation = -1;
    StrapTestWindow* form = Open();
    std::vector<int> seen;
    // Samples the picture every 100 ms for about two seconds, ending early if the prompt goes
    // away.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(100);
        if (!form->Prompt()) break;
        seen.push_back(form->Prompt()->Picture());
    }
    ASSERT_FALSE(seen.empty());
    // Sampling can miss a picture, so the test asks that 4 and 1 each turn up and does not compare
    // the whole sequence.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 4), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
}

}  // namespace
}  // namespace tribolog
