// "Verify Tester" driven as the supervisor drives it, with the tester emulator playing a tester on a verification
// unit through the real serial port; and policy=block at the door to a test.
#include "testing/ui/tester_verification_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "base/file_util.h"
#include "station/ui/qt_serial_port.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"
#include "support/ui/device_emulator.h"
#include "support/ui/user_input.h"
#include "testing/ui/strap_test_window_launcher.h"

namespace tribolog {
namespace {

using test::WaitFor;

// Fixture that joins a station on a fixed clock, a temporary folder for its logs, and a serial
// port talking to the emulator process. Start() must run before a test uses the port.
class TesterVerificationWindowTest : public ::testing::Test, public test::TestStation {
protected:
    // The clock stands at 01/04/2027 08:30, which is the date and time in the expected log lines
    // and the day the due dates are judged against.
    TesterVerificationWindowTest() : TestStation(DateTime{{2027, 1, 4}, {8, 30, 0}}) {
        station.config.AppDir = dir.Path();
        station.config.LogDir = dir.Path();
        station.config.LogPath = dir.File("LOG.TXT");
    }

    // The emulator must be running before the settings are written, because its device name
    // becomes com1, and the port is then built from those settings.
    void Start(QStringList emulatorArguments, const std::string& tester) {
        emulator = std::make_unique<test::DeviceEmulator>();
        ASSERT_TRUE(emulator->Start(TRIBOLOG_BIN_DIR "/tester-emulator",
                                    QStringList{"--unit", "--delay-ms", "0"} + emulatorArguments));
        station.site =
            SiteSettings::FromText("[serial]\ncom1=" + emulator->Device() + "\n[database]\nstation=LINE-3\n" + tester);
        port = std::make_unique<QtSerialPort>(station.site);
    }

    std::string TesterLog() {
        std::string text;
        ReadWholeFile(dir.File("TesterLog.txt"), text);
        return text;
    }

    // Members are destroyed in reverse order: the port goes first, then the emulator at its other
    // end, and the folder last.
    test::TempDir dir;
    std::unique_ptr<test::DeviceEmulator> emulator;
    std::unique_ptr<QtSerialPort> port;
};

TEST_F(TesterVerificationWindowTest, TheSupervisorIsLedPointByPointAndTheResultIsShownLargeAndRecorded) {
    struct Case {
        QStringList emulator;
        const char* result;
        const char* line;
    };
    // With --off -50 the emulator reads half of what is connected: 1.0 gives 00.50, LOW instead of
    // OK, and 40 gives 20.00, OK instead of HIGH. Both points miss their expected verdict.
    const Case cases[] = {
        {{},
         "PASS",
         "T-7, LINE-3, 01-04-2027, 08:30:00, Smith, PASS, 2, wrist 1.0 OK 01.00 OK PASS, foot 40 HIGH 40.00/40.00 "
         "HIGH/HIGH PASS, \r\n"},
        {{"--off", "-50"},
         "FAIL",
         "T-7, LINE-3, 01-04-2027, 08:30:00, Smith, FAIL, 2, wrist 1.0 OK 00.50 LOW FAIL, foot 40 HIGH 20.00/20.00 "
         "OK/OK FAIL, \r\n"},
    };
    for (const Case& c : cases) {
        // Both cases share one folder, and the log is compared as a whole, so an entry left by the
        // first case would fail the second.
        DeleteFile(dir.File("TesterLog.txt"));
        Start(c.emulator, "[tester]\nid=T-7\npoints=wrist:1.0:ok, foot:40:high\n");
        auto tester = ReadTesterSettings(station.site, station.config);
        ASSERT_TRUE(tester);
        auto owned = std::make_unique<TesterVerificationWindow>(station, tester.Value(), port.get());
        TesterVerificationWindow& window = *owned;
        // The handler holds a reference to the window, so it has to be taken off the port before
        // the window is destroyed at the end of the loop.
        port->SetReceiveHandler([&window] { window.TesterDataArrived(); });
        window.show();

        auto* start = test::Control<QPushButton>(&window, "StartBut");
        EXPECT_FALSE(start->isEnabled());  // nobody named yet
        QTest::keyClicks(test::Control<QLineEdit>(&window, "VerifiedByText"), "Smith");
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);

        auto* prompt = test::Control<QLabel>(&window, "PromptLabel");
        // The captures are the step number, the resistance and the jack.
        const QRegularExpression asked(
            "^(\\d)\\. Connect ([0-9.]+) M\u03A9 to the (wrist jack|foot plate), then press");
        for (const char* expected : {"1", "2"}) {
            // Waiting for the step number keeps the old prompt from being answered twice, since
            // the window moves on only after the reading has come in over the port.
            ASSERT_TRUE(WaitFor([&] { return asked.match(prompt->text()).captured(1) == expected; }))
                << prompt->text().toStdString();
            const auto m = asked.match(prompt->text());
            // The answer is built from the prompt, for example "wrist 1.0" or "foot 40", so a
            // wrong prompt would show up in the log line.
            emulator->Send((m.captured(3) == "wrist jack" ? "wrist " : "foot ") + m.captured(2).toStdString());
        }
        auto* result = test::Control<QLabel>(&window, "ResultLabel");
        ASSERT_TRUE(WaitFor([&] { return !result->text().isEmpty(); }, 8000));
        EXPECT_EQ(result->text(), c.result);
        EXPECT_TRUE(window.Recorded());
        EXPECT_EQ(TesterLog(), c.line);
        // Once the result is recorded there is nothing left to cancel, and the same button closes
        // the window.
        EXPECT_EQ(test::Control<QPushButton>(&window, "CancelBut")->text(), "&Close");
        port->SetReceiveHandler(nullptr);
        owned.reset();
    }
}

TEST_F(TesterVerificationWindowTest, UnderPolicyBlockAnOverdueOrFailedTesterStartsNoTest) {
    // An employee is selected, so the tester's state is what decides whether the window opens.
    station.employees.rows = {test::TestEmployee()};
    station.employees.SelectedEmployee = 0;
    Start({}, "[tester]\nid=T-7\npolicy=block\nverify_every_days=30\n");
    TestWindowLauncher launcher(station, port.get(), nullptr, nullptr, nullptr, nullptr);

    // Never verified: blocked, told, nothing logged.
    EXPECT_EQ(launcher.OpenTestWindow(), nullptr);
    ASSERT_FALSE(ui.Texts().empty());
    EXPECT_EQ(ui.Texts().back(), kTesterBlockedText);
    // A refused start must leave no trace in the test log.
    EXPECT_FALSE(FileExists(dir.File("LOG.TXT")));

    // A good verification 30 days ago: due today, the test opens.
    dir.Write("TesterLog.txt", "T-7, LINE-3, 12-05-2026, 08:00:00, Smith, PASS, 0, \r\n");
    // The same launcher opens now, so it takes the log as it stands at each start. December 5 plus
    // 30 days is January 4, today, and the due day does not block.
    StrapTestWindow* form = launcher.OpenTestWindow();
    ASSERT_NE(form, nullptr);
    form->CloseTestWindow();
    EXPECT_EQ(launcher.TesterCheck().Line(*formats), "Tester T-7 is due for verification today.");

    // Failed since: blocked again, and the main window's line says so.
    dir.Write("TesterLog.txt",
              "T-7, LINE-3, 12-05-2026, 08:00:00, Smith, PASS, 0, \r\n"
              "T-7, LINE-3, 01-03-2027, 08:00:00, Smith, FAIL, 0, \r\n");
    // The pass of December 5 still makes today the due day, so it is the failure of January 3
    // alone that blocks.
    EXPECT_EQ(launcher.OpenTestWindow(), nullptr);
    EXPECT_EQ(launcher.TesterCheck().Line(*formats),
              "Tester T-7 failed its last verification.  Please call the ESD coordinator.  Tests cannot start.");
    EXPECT_FALSE(FileExists(dir.File("LOG.TXT")));

    // Under policy=warn the same tester only warns.
    station.site = SiteSettings::FromText("[serial]\ncom1=" + emulator->Device() + "\n[tester]\nid=T-7\n");
    // The settings now have no policy line, which means warn. The launcher picks them up without
    // being rebuilt, and the failed entry is still in the log.
    form = launcher.OpenTestWindow();
    ASSERT_NE(form, nullptr);
    form->CloseTestWindow();
}

}  // namespace
}  // namespace tribolog
