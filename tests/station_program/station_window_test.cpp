// The main window offscreen: start-up, the identification area of every mode, the clock timer, the tester port
// message and the administrator gate on the menus.
#include "station_program/ui/station_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/clock.h"
#include "base/date_formats.h"
#include "identification/ui/identification_controller.h"
#include "scheduler/ui/report_scheduler_window.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station/ui/qt_serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_user_interface.h"
#include "support/station_settings_file.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "support/ui/station_fakes.h"
#include "support/ui/user_input.h"
#include "testing/ui/strap_test_window.h"
#include "testing/ui/strap_test_window_launcher.h"

namespace tribolog {
namespace {

// What a menu entry without a function once said; no entry may say it any more.
constexpr const char* kNotAvailableText = "This item is not available yet.";

// VisiblePrompt tries these labels in this order, which is also the order in which their names are
// joined when more than one is shown.
const char* const kPromptLabels[] = {"ScanYourBadgeLabel", "TypeYourNameLabel", "TypeYourBadgeLabel",
                                     "TypeYourIDLabel"};

// Puts two comment lines ahead of the records and ends each line with CR LF. The first record
// becomes row 0 of the employee table once Startup has loaded the file, so {"Doe...", "Smith..."}
// puts Smith at row 1.
std::string NamesFile(const std::vector<std::string>& records) {
    std::string text = "# comment\r\n# example\r\n";
    for (const auto& r : records) text += r + "\r\n";
    return text;
}

// `station` and `ui` come from the TestStation base, which is built before these members and
// outlives them. The folder, port, printer and request are declared ahead of `form`, so the window
// is destroyed before the things it was given pointers or references to. Keep that order when
// adding a device.
struct StationWindowFixture : ::testing::Test, test::TestStation {
    test::TempDir dir;
    test::RecordingSerialPort tester;
    test::UsablePrinter printer;
    ReportRequest request;
    std::unique_ptr<StationWindow> form;
    std::vector<QString> modalWindows;
    int exits = 0;

    // The clock stands still at Monday, 15 March 2004, 14:05:09. The due dates, the clock label
    // and the time expected in the tests below are worked out from this moment.
    StationWindowFixture() : TestStation(DateTime{Date{2004, 3, 15}, TimeOfDay{14, 5, 9}}) {
        form = std::make_unique<StationWindow>(station, request, StationDevices{&tester, nullptr, &printer, nullptr});
        // Windows that the form runs through this hook are noted by object name and accepted at
        // once. Without it the title window of Startup would wait for a person, so it has to be
        // set before Startup is called.
        form->SetModalRunner([this](QDialog& d) {
            modalWindows.push_back(d.objectName());
            return int(QDialog::Accepted);
        });
        // Counts requests to leave the program instead of ending the test process.
        form->SetExitHandler([this] { ++exits; });
        // The file is only put in the folder here. The name list stays unloaded until a test calls
        // Startup, so a test can still replace the file or add a TRIBOLOG.INI first.
        dir.Write("Names.txt", NamesFile({"Doe, Jane, ESD-1234", "Smith, John, ESD-77"}));
    }

    // Drops the last character of the folder path, its trailing separator: "/tmp/x/" is handed to
    // Startup as "/tmp/x".
    std::string ProgramDir() const { return dir.Path().substr(0, dir.Path().size() - 1); }

    // Writes TRIBOLOG.INI from settings changed by `edit`.
    void WriteIni(const std::function<void(StationConfig&)>& edit) {
        // A fatal assertion returns from this helper alone, not from the test that called it;
        // after a failed write the test goes on and fails further down as well.
        ASSERT_TRUE(test::WriteFolderSettings(dir.Path(), edit));
    }

    // Sets a mode without a settings file or a Startup. The two numbers must be in the
    // configuration before the mode is applied to it, and the area is arranged last, from the
    // finished configuration.
    void SetMode(int mode, int reader) {
        station.config.EmployeeSelectionType = IdentificationModeFromNumber(mode);
        station.config.BarCodeFlag = ReaderKindFromNumber(reader);
        ApplyIdentificationMode(station.config);
        form->ArrangeIdentificationArea();
    }

    QLabel* L(const char* name) const { return form->Label(name); }
    // Asks isHidden and not isVisible because most tests never show the main window. A child of a
    // window that is not shown is never visible in Qt, while isHidden still tells whether the
    // child itself was hidden.
    bool Shown(QWidget* w) const { return !w->isHidden(); }
    // Joins the names of all shown prompts with "+", so two prompts at once give
    // "TypeYourNameLabel+TypeYourIDLabel" and fail a comparison with a single name. No prompt
    // gives an empty string.
    std::string VisiblePrompt() const {
        std::string shown;
        for (const char* name : kPromptLabels) {
            if (Shown(L(name))) shown += std::string(shown.empty() ? "" : "+") + name;
        }
        return shown;
    }
};

// One row of the mode table. `mode` and `reader` are the numbers as the settings hold them; the
// three texts are not looked at for mode 0, which shows no prompt.
struct ModeCase {
    int mode;
    int reader;
    const char* prompt;  // the one prompt label shown
    const char* promptText;
    const char* moreText;
};

// Takes WithParamInterface and not TestWithParam because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class IdentificationAreaModes : public StationWindowFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(IdentificationAreaModes, ShowsThePromptsOfTheMode) {
    const ModeCase& c = GetParam();
    // Differs from the default "Please scan your badge", so the rows with a reader prove that the
    // label takes its text from the settings.
    station.config.ScanBadgeMessage = "Present your badge";
    SetMode(c.mode, c.reader);
    // Mode 0 picks from the name list, so the entry field, the clock and the prompts are all
    // hidden. It has to return here: its prompt name is empty and could not be looked up as a
    // label below.
    if (c.mode == 0) {
        EXPECT_TRUE(Shown(test::Control<QListWidget>(form, "List1")));
        EXPECT_TRUE(Shown(L("SelectYourNameLabel")));
        EXPECT_FALSE(Shown(form->NameOrIDText()));
        EXPECT_FALSE(Shown(L("TimeLabel")));
        EXPECT_FALSE(Shown(L("MoreNameLabel")));
        EXPECT_EQ(VisiblePrompt(), "");
        return;
    }
    EXPECT_FALSE(Shown(test::Control<QListWidget>(form, "List1")));
    EXPECT_FALSE(Shown(L("SelectYourNameLabel")));
    EXPECT_TRUE(Shown(form->NameOrIDText()));
    EXPECT_TRUE(Shown(L("TimeLabel")));
    EXPECT_TRUE(Shown(L("WelcomeLabel")));
    EXPECT_FALSE(L("WelcomeLabel")->isEnabled());
    // Compares the joined names, so this fails both when the expected prompt is missing and when a
    // second one is left showing.
    EXPECT_EQ(VisiblePrompt(), c.prompt);
    EXPECT_EQ(L(c.prompt)->text().toStdString(), c.promptText);
    EXPECT_TRUE(Shown(L("MoreNameLabel")));
    EXPECT_EQ(L("MoreNameLabel")->text().toStdString(), c.moreText);
    EXPECT_FALSE(Shown(L("LastPersonLabel")));
}

// With reader 0 the mode picks the prompt; with any of the other readers tried here the scan
// prompt replaces it. The second text depends on the mode alone: mode 2 says "or type badge#" with
// reader 0 and with reader 2. Modes 1 and 4 share the name prompt and differ in that second text.
INSTANTIATE_TEST_SUITE_P(
    Modes, IdentificationAreaModes,
    ::testing::Values(ModeCase{0, 0, "", "", ""}, ModeCase{0, 2, "", "", ""},
                      ModeCase{1, 0, "TypeYourNameLabel", "Please type your name", "or type name (Doe, Jane)"},
                      ModeCase{2, 0, "TypeYourBadgeLabel", "Please type your badge#", "or type badge#"},
                      ModeCase{3, 0, "TypeYourIDLabel", "Please type your ID#", "or type ID#"},
                      ModeCase{4, 0, "TypeYourNameLabel", "Please type your name", "or type name (Doe, Jane) or ID#"},
                      ModeCase{1, 1, "ScanYourBadgeLabel", "Present your badge", "or type name (Doe, Jane)"},
                      ModeCase{2, 2, "ScanYourBadgeLabel", "Present your badge", "or type badge#"},
                      ModeCase{3, 5, "ScanYourBadgeLabel", "Present your badge", "or type ID#"},
                      ModeCase{4, 3, "ScanYourBadgeLabel", "Present your badge", "or type name (Doe, Jane) or ID#"}),
    [](const auto& instance) {
        // Test names must be unique and made of letters and digits. No pair of numbers occurs
        // twice in the table, so the pair will do: mode 3 with reader 5 becomes "Mode3Reader5".
        return "Mode" + std::to_string(instance.param.mode) + "Reader" + std::to_string(instance.param.reader);
    });

// Reader 4 is used so that the scan prompt is the one on show. Changing the configuration is
// followed by a second SetMode, because the labels get their texts when the area is arranged.
TEST_F(StationWindowFixture, EmptyWelcomeAndScanMessagesFallBackToTheirDefaults) {
    station.config.WelcomeMessage = "";
    station.config.ScanBadgeMessage = "";
    SetMode(2, 4);
    EXPECT_EQ(L("WelcomeLabel")->text(), "Welcome");
    EXPECT_EQ(L("ScanYourBadgeLabel")->text(), "Please scan your badge");
    station.config.WelcomeMessage = "Good morning at Acme";
    SetMode(2, 4);
    EXPECT_EQ(L("WelcomeLabel")->text(), "Good morning at Acme");
}

TEST_F(StationWindowFixture, TheTestersLineSaysWhenItIsDueOverdueOrFailedAndOnlyThen) {
    // The verification log is looked for in the log folder, and this is where the loop below
    // writes TesterLog.txt. Startup is not called here, so the folder is set by hand.
    station.config.LogDir = dir.Path();
    QLabel* line = L("TesterStatusLabel");
    ASSERT_NE(line, nullptr);
    form->CheckTimer_Timer();
    EXPECT_TRUE(line->isHidden());  // no tester registered: nothing is shown

    // The tester is registered after a tick has already run. The following ticks must pick it up,
    // so the line has to be worked out afresh from the site settings and the log and not
    // remembered from the first tick.
    station.site = SiteSettings::FromText("[tester]\nid=T-7\nverify_every_days=30\n");
    struct Case {
        const char* log;
        const char* shown;  // empty: the line is hidden
    };
    // The due date is the last PASS plus 30 days. From 2/20 nine days remain in February, which
    // gives 3/21, six days ahead: hidden. From 2/17 it is 3/18, three days ahead: shown. 2/14
    // gives today and 2/2 gives 3/3, already past. In the last row the PASS of 2/20 alone would
    // hide the line, but the later FAIL overrides it.
    const Case cases[] = {
        // Today is 3/15/2004; February 2004 has 29 days.
        {"", "Tester T-7 has no good verification on record."},
        {"T-7, S, 02-20-2004, 08:00:00, Smith, PASS, 0, \r\n", ""},  // due 3/21
        {"T-7, S, 02-17-2004, 08:00:00, Smith, PASS, 0, \r\n", "Tester T-7 is due for verification on 3/18/2004."},
        {"T-7, S, 02-14-2004, 08:00:00, Smith, PASS, 0, \r\n", "Tester T-7 is due for verification today."},
        {"T-7, S, 02-02-2004, 08:00:00, Smith, PASS, 0, \r\n", "Tester T-7 was due for verification on 3/3/2004."},
        {"T-7, S, 02-20-2004, 08:00:00, Smith, PASS, 0, \r\nT-7, S, 03-14-2004, 08:00:00, Smith, FAIL, 0, \r\n",
         "Tester T-7 failed its last verification.  Please call the ESD coordinator."},
    };
    // Each round replaces the whole log and runs one tick, so a row also proves that nothing is
    // left over from the row before it.
    for (const Case& c : cases) {
        dir.Write("TesterLog.txt", c.log);
        form->CheckTimer_Timer();
        EXPECT_EQ(line->isHidden(), std::string(c.shown).empty()) << c.log;
        // The text is compared for the hidden case too: the line must be emptied and not merely
        // hidden, or the message of an earlier state would stay in it.
        EXPECT_EQ(line->text().toStdString(), c.shown);
    }
}

// The digits are hidden by drawing them in the background colour of the field, not by leaving them
// out. The entry therefore still holds "12345" for the lookup.
TEST_F(StationWindowFixture, HiddenCardNumbersAreStillEntered) {
    station.config.DontShowCardNumbers = -1;
    SetMode(2, 0);
    QLineEdit* entry = form->NameOrIDText();
    EXPECT_EQ(entry->palette().color(QPalette::Text), entry->palette().color(QPalette::Base));
    QTest::keyClicks(entry, "12345");
    EXPECT_EQ(entry->text(), "12345");
    station.config.DontShowCardNumbers = 0;
    // The colour changes when the area is arranged, so a change of the setting needs this call to
    // show. Black text has to come back and not stay at the background colour.
    form->ArrangeIdentificationArea();
    EXPECT_EQ(entry->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(StationWindowFixture, StartupReadsSettingsLoadsNamesAndReportsAMissingTesterPort) {
    // Settings flags are numbers here, with -1 for on and 0 for off. Port 3 has no com3= entry in
    // the site settings, so the message expected below names the default device /dev/ttyS2, whose
    // number is one lower.
    WriteIni([](StationConfig& c) {
        c.CompanyName = "Acme";
        c.ComboComport = 3;
        c.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;
        c.DontShowNamesFlag = -1;
    });
    // Makes the recorded port refuse to open, which leads to the message checked at the end.
    tester.opens = false;
    form->Startup(ProgramDir());

    EXPECT_EQ(printer.infoAsked, 1);
    // The title is the company name followed by the suffix. The suffix brings its own leading
    // space, so nothing is inserted between the two.
    EXPECT_EQ(form->windowTitle(), "Acme ESD PROTECTION TEST LOG");
    EXPECT_EQ(station.config.TitleSuffix, " ESD PROTECTION TEST LOG");
    EXPECT_EQ(modalWindows, std::vector<QString>{"TitleForm"});
    ASSERT_EQ(test::Control<QListWidget>(form, "List1")->count(), 2);
    // List rows count from 0 while the numbers shown count from 1, so item 1 reads "2." and is
    // employee row 1.
    EXPECT_EQ(test::Control<QListWidget>(form, "List1")->item(1)->text(), "   2. Smith, John");
    EXPECT_EQ(VisiblePrompt(), "TypeYourNameLabel");
    EXPECT_TRUE(form->CheckTimer()->isActive());
    EXPECT_EQ(form->CheckTimer()->interval(), 1000);
    // Nobody has entered a password yet, so there is nothing to expire.
    EXPECT_FALSE(form->PasswordExpirationTimer()->isActive());
    EXPECT_TRUE(form->Identification()->Keys().IgnoreListEnter());

    // The list ends at "open": after a refused opening the port gets no DTR, discard or read call.
    // Number and line settings are set before the opening.
    EXPECT_EQ(tester.calls, (std::vector<std::string>{"number 3", "settings 9600,N,7,1", "open"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    const auto& m = ui.shown[0];
    EXPECT_EQ(m.kind, "window");
    EXPECT_EQ(m.caption, "Serial port problem");
    EXPECT_EQ(m.text, " Could not open port  3 (/dev/ttyS2, set by com3= in the [serial] section of SITE.INI)");
    EXPECT_EQ(m.seconds, 4);
    EXPECT_TRUE(m.beep);
    EXPECT_FALSE(m.neutral);
}

TEST_F(StationWindowFixture, TesterPortDtrFollowsOfflineTesting) {
    // Runs with offline testing off (0) and on (-1). Off raises DTR after opening, on lowers it;
    // the rest of the sequence is the same.
    for (int offline : {0, -1}) {
        SCOPED_TRACE(offline);
        // The same recorder serves both rounds, so the calls of the first must be dropped or they
        // would stand in front of those of the second.
        tester.calls.clear();
        tester.open = true;  // left open by an earlier opening: closed first
        station.config.ComboComport = 1;
        station.config.AllowOfflineTesting = offline;
        EXPECT_TRUE(form->OpenTesterPort());
        // The order matters as well as the calls: DTR is set once the port is open, and waiting
        // input is discarded before reading starts, so old bytes are not taken for a reading.
        EXPECT_EQ(tester.calls, (std::vector<std::string>{"close", "number 1", "settings 9600,N,7,1", "open",
                                                          offline ? "dtr off" : "dtr on", "discard", "read"}));
    }
    EXPECT_TRUE(ui.shown.empty());
}

// The real serial port code: a port number whose device does not exist, then one on a pseudo-terminal.
TEST_F(StationWindowFixture, RealTesterPortOnAMissingDeviceAndOnAPseudoTerminal) {
    test::PseudoTerminal line;
    ASSERT_TRUE(line.Ok());
    const std::string slave = line.SlaveName();
    // Port 1 leads to the pseudo-terminal and port 3 to a file that is never created. The settings
    // are filled in before the port object is built from them.
    station.site = SiteSettings::FromText("[serial]\ncom1=" + slave + "\ncom3=" + dir.File("no-such-tty") + "\n");
    QtSerialPort port(station.site);
    // A second main window beside the one of the fixture. Both use the same station, so the
    // messages of this one land in `ui.shown` too.
    StationWindow realForm(station, request, StationDevices{&port, nullptr, nullptr, nullptr});

    station.config.ComboComport = 3;
    EXPECT_FALSE(realForm.OpenTesterPort());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Serial port problem");
    // The message names the device set by com3= here, not the default /dev/ttyS2 seen in the
    // start-up test.
    EXPECT_EQ(ui.shown[0].text, " Could not open port  3 (" + dir.File("no-such-tty") +
                                    ", set by com3= in the [serial] section of SITE.INI)");
    EXPECT_FALSE(port.IsOpen());

    // With simulated readings a missing tester is no fault.
    ui.shown.clear();
    // The opening still fails and returns false; simulation takes away the message and nothing
    // else.
    station.config.Simulation = -1;
    EXPECT_FALSE(realForm.OpenTesterPort());
    EXPECT_TRUE(ui.shown.empty());
    // Switched off again so that a failure to open port 1 would be reported and the empty message
    // list below means something.
    station.config.Simulation = 0;

    ui.shown.clear();
    station.config.ComboComport = 1;
    EXPECT_TRUE(realForm.OpenTesterPort());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(ui.shown.empty());
    port.Close();
}

TEST_F(StationWindowFixture, MissingSettingsFileWarnsAndStartsWithDefaults) {
    // No WriteIni comes before this, so the folder holds Names.txt but no TRIBOLOG.INI.
    form->Startup(ProgramDir());
    // Checks the first message and leaves room for others, since start-up goes on with default
    // values and may report more.
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error opening " + dir.File("TRIBOLOG.INI") + ".  Will use default values");
    // With no company name the title is the bare suffix, leading space included. The employee file
    // is loaded all the same, and the default mode is the name list.
    EXPECT_EQ(form->windowTitle(), " ESD PROTECTION TEST LOG");
    EXPECT_TRUE(Shown(test::Control<QListWidget>(form, "List1")));
    EXPECT_EQ(test::Control<QListWidget>(form, "List1")->count(), 2);
}

TEST_F(StationWindowFixture, ClockBlinkAndLastPerson) {
    WriteIni([](StationConfig& c) {
        c.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;
        c.ShowLastPerson = -1;
    });
    form->Startup(ProgramDir());
    QLabel* select = L("SelectYourNameLabel");
    QLabel* prompt = L("TypeYourNameLabel");
    // Both colours are noted before the first tick, because the ticks alternate between these and
    // the blink colours. The first tick leaves them as they are, the second changes them and the
    // third puts them back.
    const QColor selectDesign = select->palette().color(QPalette::WindowText);
    const QColor promptDesign = prompt->palette().color(QPalette::WindowText);

    // Ticks are made by calling the handler, so the test decides how many there have been and need
    // not wait for the timer.
    form->CheckTimer_Timer();
    EXPECT_EQ(L("TimeLabel")->text(), "2:05:09 PM   Monday, March 15, 2004");
    EXPECT_EQ(L("LastPersonLabel")->text(), "");  // nobody tested since start-up
    EXPECT_EQ(select->palette().color(QPalette::WindowText), selectDesign);
    form->CheckTimer_Timer();
    EXPECT_EQ(select->palette().color(QPalette::WindowText), QColor(176, 0, 0));  // a red legible on the cyan
    EXPECT_EQ(prompt->palette().color(QPalette::WindowText), QColor(Qt::black));
    form->CheckTimer_Timer();
    EXPECT_EQ(prompt->palette().color(QPalette::WindowText), promptDesign);

    // The label turns the "Last, First" form of the table into "John Smith".
    station.LastTestedEmployee = {"Smith, John", 1};
    station.employees.SelectedEmployee = 1;
    form->CheckTimer_Timer();
    EXPECT_EQ(L("LastPersonLabel")->text(), " Last tested: John Smith");
    // A reload resets the selection to row 0; the label still names who tested.
    station.employees.SelectedEmployee = 0;
    form->CheckTimer_Timer();
    EXPECT_EQ(L("LastPersonLabel")->text(), " Last tested: John Smith");
    // The number beside the name is the same 1 as before, so it is the name, no longer found in
    // the table, that empties the label.
    station.LastTestedEmployee = {"Gone, Guy", 1};  // no longer in the file: nobody is named
    form->CheckTimer_Timer();
    EXPECT_EQ(L("LastPersonLabel")->text(), "");
}

TEST_F(StationWindowFixture, ClockReloadsTheEmployeeFileWhenItChanges) {
    form->Startup(ProgramDir());
    ASSERT_EQ(test::Control<QListWidget>(form, "List1")->count(), 2);
    // A tick over an unchanged file must leave the list as it is.
    form->CheckTimer_Timer();
    EXPECT_EQ(test::Control<QListWidget>(form, "List1")->count(), 2);
    const std::string path = dir.File("Names.txt");
    // The time is taken before the rewrite and then moved on by two seconds. Two quick writes
    // could otherwise carry the same file time, and the change would go unseen.
    const auto before = std::filesystem::last_write_time(path);
    dir.Write("Names.txt", NamesFile({"Doe, Jane, ESD-1234", "Smith, John, ESD-77", "Young, Ann, QA-5"}));
    std::filesystem::last_write_time(path, before + std::chrono::seconds(2));
    form->CheckTimer_Timer();
    ASSERT_EQ(test::Control<QListWidget>(form, "List1")->count(), 3);
    EXPECT_EQ(test::Control<QListWidget>(form, "List1")->item(2)->text(), "   3. Young, Ann");
}

// The clock keeps ticking while a reload's message window is up; those ticks must not stack further messages.
TEST(StationWindowClock, TicksDuringAReloadMessageDoNotStackMessages) {
    // Runs `whileShown` after recording the message and before returning, so the extra ticks
    // arrive while the reload that raised the message is still in progress. This is what a message
    // window with its own event loop does to the clock.
    struct TickingUi : test::ScriptedUserInterface {
        std::function<void()> whileShown;
        void ShowMessageWindow(const MessageWindowRequest& r) override {
            ScriptedUserInterface::ShowMessageWindow(r);
            if (whileShown) whileShown();
        }
    } ui;
    test::TempDir dir;
    FixedClock clock{DateTime{Date{2004, 3, 15}, TimeOfDay{8, 0, 0}}};
    auto formats = MakeDateFormatsFor("C");
    StationContext station{ui, clock, *formats};
    test::RecordingSerialPort tester;
    ReportRequest request;
    StationWindow form(station, request, StationDevices{&tester, nullptr, nullptr, nullptr});
    form.SetModalRunner([](QDialog&) { return int(QDialog::Accepted); });
    dir.Write("Names.txt", NamesFile({"Doe, Jane, ESD-1234"}));
    form.Startup(dir.Path().substr(0, dir.Path().size() - 1));
    // Start-up has its own messages, among them the one about the missing settings file. They are
    // dropped here, and `whileShown` is not set until later, so that start-up itself causes no
    // extra ticks.
    ui.shown.clear();

    dir.Write("Names.txt", "# only one line\r\n");  // unreadable: every reload attempt reports it
    // Puts the file time well past the one seen at start-up, so that the next tick tries a reload.
    std::filesystem::last_write_time(dir.File("Names.txt"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    int nestedTicks = 0;
    ui.whileShown = [&] {
        // Three ticks for each message, with a limit of 10 in all. If ticks did stack messages,
        // each message would cause more ticks, and the limit ends that recursion so that the test
        // fails instead of overflowing the stack. With one message the count stays at 3.
        for (int i = 0; i < 3 && nestedTicks < 10; ++i) {
            ++nestedTicks;
            form.CheckTimer_Timer();
        }
    };
    form.CheckTimer_Timer();
    int messages = 0;
    // Adds 1 for each message with this text; other messages do not count.
    for (const auto& m : ui.shown) messages += m.text == "Error reading 1 Names.txt";
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(nestedTicks, 3);
    EXPECT_EQ(test::Control<QListWidget>(form, "List1")->count(), 1);  // the table from before stays
}

TEST_F(StationWindowFixture, TypedNameOpensTheTestWindowOverTheMainWindow) {
    WriteIni([](StationConfig& c) {
        c.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;
        c.DontShowNamesFlag = -1;
    });
    form->Startup(ProgramDir());
    ui.shown.clear();
    // Typed in lower case although the file has "Smith, John": case must not matter for the match,
    // which selects row 1.
    QTest::keyClicks(form->NameOrIDText(), "smith, john");
    QTest::keyClick(form->NameOrIDText(), Qt::Key_Return);
    StrapTestWindow* test = form->TestWindows()->CurrentTestWindow();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    EXPECT_TRUE(station.LastTestedEmployee.IsNone());  // named only once his test is in the log
    EXPECT_TRUE(form->NameOrIDText()->text().isEmpty());
    test->CloseTestWindow();
    // The ignore flag is back on, as it was after start-up, so the station is ready for the next
    // person.
    EXPECT_TRUE(form->Identification()->Keys().IgnoreListEnter());
}

TEST_F(StationWindowFixture, SupervisorItemsPassTheAdministratorGate) {
    // The configuration holds the hash, not the password itself. With no password set the gate
    // lets everyone in, which is why this line comes first.
    station.config.AdminPassword = HashPassword("boss");
    QAction* monthly = form->MenuItem("mnuDisplayReport");
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(monthly->text(), "View or Print &Monthly");

    // An answer of nullopt is a cancelled prompt, as opposed to a wrong password.
    ui.passwordAnswers = {std::nullopt};
    monthly->trigger();
    ASSERT_EQ(ui.shown.size(), 1u);  // the prompt only: a cancelled prompt refuses silently
    EXPECT_EQ(ui.shown[0].text, "Please enter the Administrator password.");

    ui.shown.clear();
    ui.passwordAnswers = {"boss"};
    monthly->trigger();  // the month prompt is cancelled: nothing is generated
    // The password prompt is the first entry and the month prompt the second. That second prompt
    // has no scripted answer and counts as cancelled, so the report file must not appear.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].kind, "input");
    EXPECT_EQ(ui.shown[1].text, "Please enter the month number (1-12) for the report.");
    EXPECT_FALSE(std::filesystem::exists(dir.File("REPORT.TXT")));

    // Unlocked now: File, Exit ends the program without another prompt.
    ui.shown.clear();
    form->MenuItem("mnuExit")->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(ui.shown.empty());
}

// Every item of the menu table is on the menu bar under its caption and object name, and every one that needs the
// administrator stops at a cancelled prompt with nothing else happening.
TEST_F(StationWindowFixture, EverySupervisorItemStopsAtACancelledPrompt) {
    station.config.AdminPassword = HashPassword("boss");
    int supervisorItems = 0;
    for (const StationWindowMenuItem& item : StationWindow::MenuItems()) {
        // Table entries without a caption have no caption to compare, and are passed over.
        if (!item.caption) continue;
        SCOPED_TRACE(item.objectName);
        QAction* action = form->MenuItem(item.objectName);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), item.caption);
        if (!item.needsAdministrator) continue;
        ++supervisorItems;
        // No password is ever scripted in this test, so the gate stays locked from one item to the
        // next. Clearing the list lets each item be checked for exactly one prompt.
        ui.shown.clear();
        action->trigger();  // the scripted prompt is cancelled
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Please enter the Administrator password."});
    }
    // Keeps the test from passing without having tried a single item, should the table lose its
    // administrator flags.
    EXPECT_GT(supervisorItems, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(modalWindows.empty());
}

// The Reports menu made from the report catalogue: the entries the station's users know, in their order and wording.
TEST_F(StationWindowFixture, TheReportsMenuKeepsItsEntriesInOrder) {
    QMenu* reports = nullptr;
    for (QAction* menu : form->menuBar()->actions()) {
        // The menu is found by its text, ampersand included, so renaming it or moving the shortcut
        // letter makes the assertion below fail.
        if (menu->text() == "&Reports") reports = menu->menu();
    }
    ASSERT_NE(reports, nullptr);
    std::vector<std::string> entries;
    // Separators are written as "-", so their place in the order is checked along with the
    // entries.
    for (QAction* action : reports->actions()) {
        entries.push_back(
            action->isSeparator() ? "-" : action->objectName().toStdString() + " " + action->text().toStdString());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "mnuPrintReport &Print Monthly",
                           "mnuDisplayReport View or Print &Monthly",
                           "mnuViewLog View or Print Entire &Log",
                           "mnuDaily View or Print &Daily Log",
                           "mnuIndividualLog View or Print &Individual Log",
                           "mnuExceptions View or Print &Exceptions",
                           "mnuExceptions2 View or Print ExceptionsNotTestedTwice",
                           "mnuCertification View or Print &Certification Expiration",
                           "mnuAttendance View or Print Individual &Attendance",
                           "mnuVacation View or Print Monthly &Vacation",
                           "mnuTesterReport View or Print &Tests since last good verification",
                           "-",
                           "mnuAutoGen Auto &Generate Email",
                           "mnuRunCombiner Run &Combiner",
                       }));
}

// `kind` is the word the scripted interface records for a prompt: "input" for a question with a
// text answer, "yesno" for a question to confirm.
struct FirstStepCase {
    const char* item;
    const char* kind;  // what the item shows first once the administrator is let in
    const char* text;
};

class MenuItemFirstStep : public StationWindowFixture, public ::testing::WithParamInterface<FirstStepCase> {};

// With no administrator password every item goes straight to its own first question, which is declined here.
TEST_P(MenuItemFirstStep, ReachesTheItemsOwnCode) {
    const FirstStepCase& c = GetParam();
    const auto& items = StationWindow::MenuItems();
    // The object name may be null in the table, so it is tested before a std::string is made from
    // it.
    const auto item = std::find_if(items.begin(), items.end(), [&](const StationWindowMenuItem& i) {
        return i.objectName && std::string(i.objectName) == c.item;
    });
    ASSERT_NE(item, items.end());
    EXPECT_TRUE(item->needsAdministrator);  // let in here because no administrator password is set
    form->Startup(ProgramDir());
    ui.shown.clear();
    // Declines a confirming question. Input prompts find no scripted answer and are cancelled, so
    // no item gets past its first step.
    ui.yesNoAnswers = {false};
    form->MenuItem(c.item)->trigger();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].kind, c.kind);
    EXPECT_EQ(ui.shown[0].text, c.text);
    if (std::string(c.kind) != "box") {
        for (const auto& m : ui.shown) EXPECT_NE(m.text, kNotAvailableText);
    }
}

// The texts are compared to the letter, including the space at the end of the date and file name
// prompts. Two items may share a prompt, as the daily and the certification report do.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuItemFirstStep,
    ::testing::Values(
        FirstStepCase{"mnuPrintReport", "input", "Please enter the month number (1-12) for the report."},
        FirstStepCase{"mnuVacation", "input", "Please enter the month number (1-12) for the report."},
        FirstStepCase{"mnuDaily", "input", "Please enter the date of the day to generate a report for "},
        FirstStepCase{"mnuCertification", "input", "Please enter the date of the day to generate a report for "},
        FirstStepCase{"mnuIndividualLog", "input", "Please enter the starting date to generate a report for "},
        FirstStepCase{"mnuExceptions2", "input",
                      "Please enter a work group designator of the employees to include in the report, or leave "
                      "blank to include all employees."},
        FirstStepCase{"mnuResetLog", "input", "Name of file to copy Log.txt to: "},
        FirstStepCase{"mnuRunCombiner", "yesno", "Run Combiner to combine and sort all the log.txt files?"},
        FirstStepCase{"mnuSendNames", "yesno",
                      "Are you sure you want to send the user information in the server Names.txt file to all "
                      "the test stations?"},
        FirstStepCase{"mnuSortNamesFile", "yesno",
                      "Are you sure you want to put the users names in alphabetical order?  This will also delete "
                      "duplicate names and duplicate ID numbers."},
        FirstStepCase{"mnuResetSickTime", "yesno",
                      "Reset all employees sick and vacation time for the rest of the year?"}));

// Items that open a window of their own: the window comes up modally (closed here at once) and nothing says the item
// is not available.
TEST_F(StationWindowFixture, WindowItemsOpenTheirWindows) {
    form->Startup(ProgramDir());
    for (const char* item : {"mnuConfig", "mnuSelConfig", "mnuUnknownID", "mnuCertExp", "mnuDirectories"}) {
        ui.shown.clear();
        QStringList opened;
        // trigger() does not return while a modal window is up. The timer fires inside that
        // window's own event loop, notes the window and closes it; as it repeats, it also gets any
        // window that follows.
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened << modal->objectName();
                // Dialogs are rejected, so they end as if cancelled; other windows have no reject
                // and are closed.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start();
        form->MenuItem(item)->trigger();
        closer.stop();
        // An empty list means that no modal window came up while the item ran.
        EXPECT_FALSE(opened.isEmpty()) << item;
        for (const auto& m : ui.shown) EXPECT_NE(m.text, kNotAvailableText) << item;
    }
}

// "&User Information" and "Change All Limits" open their windows without waiting, one editor at a time.
TEST_F(StationWindowFixture, ModelessItemsOpenTheirWindowsWithoutWaiting) {
    form->Startup(ProgramDir());
    const std::pair<const char*, const char*> items[] = {{"mnuName", "ModForm"}, {"mnuChangeAllLimits", "LimitsForm"}};
    for (const auto& [item, window] : items) {
        ui.shown.clear();
        form->MenuItem(item)->trigger();
        // The windows are looked up as children of the main window by object name, so they must be
        // given it as their parent.
        QWidget* opened = form->findChild<QWidget*>(window);
        ASSERT_NE(opened, nullptr) << item;
        EXPECT_TRUE(opened->isVisible()) << item;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << item;
        for (const auto& m : ui.shown) EXPECT_NE(m.text, kNotAvailableText) << item;
    }
    // The first editor is still open at this point, so a second request must not add another.
    form->MenuItem("mnuName")->trigger();
    EXPECT_EQ(form->findChildren<QWidget*>("ModForm").size(), 1);
    for (QWidget* w : form->findChildren<QWidget*>("ModForm")) w->close();
    for (QWidget* w : form->findChildren<QWidget*>("LimitsForm")) w->close();
}

TEST_F(StationWindowFixture, SortedEmployeeFileIsReloadedIntoTheNameList) {
    // Written in the wrong order on purpose, so that sorting has something to do.
    dir.Write("Names.txt", NamesFile({"Smith, John, ESD-77", "Doe, Jane, ESD-1234"}));
    form->Startup(ProgramDir());
    ASSERT_EQ(test::Control<QListWidget>(form, "List1")->count(), 2);
    ASSERT_EQ(station.employees.rows[0].LastName, "Smith");
    ui.shown.clear();
    ui.yesNoAnswers = {true};
    form->MenuItem("mnuSortNamesFile")->trigger();
    // Checks three places in turn: the table in memory, the name list on screen and the file.
    // Sorting the file alone would leave the wrong employee behind each list row.
    EXPECT_EQ(station.employees.rows[0].LastName, "Doe");
    EXPECT_TRUE(test::Control<QListWidget>(form, "List1")->item(0)->text().contains("Doe"));
    EXPECT_LT(dir.Read("Names.txt").find("Doe"), dir.Read("Names.txt").find("Smith"));
    // The two rows change places, so both count as moved.
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(),
              "Names.txt sorted: 2 employees, 2 moved, 0 duplicates left out.");
}

// Run Combiner and Send user information work without a window of their own to show the result: the status line
// says what they did.
TEST_F(StationWindowFixture, SupervisorJobsSayWhatTheyDidInTheStatusLine) {
    dir.Write("Names.txt", NamesFile({"Smith, John, ESD-77", "Doe, Jane, ESD-1234"}));
    // The one station of this test is the folder st1, with a log of one line. NetList.txt names
    // it, which gives "1 station" and "1 line" in the singular below.
    ASSERT_EQ(::mkdir(dir.File("st1").c_str(), 0755), 0);
    dir.Write("st1/Log.txt", "Doe, Jane, 1234, 03-15-2004, 07:01:02, Wok, 1.5, Lok, 2.5, Rok, 3.5\r\n");
    dir.Write("NetList.txt", dir.File("st1") + "\r\n");
    form->Startup(ProgramDir());
    ui.shown.clear();
    ui.yesNoAnswers = {true};
    form->MenuItem("mnuRunCombiner")->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(),
              "Combiner: 1 station merged, 1 line moved into log.txt.");
    ui.yesNoAnswers = {true};
    form->MenuItem("mnuSendNames")->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), "Names.txt (2 employees) sent to 1 station.");
    // The station receives the file unchanged, in the unsorted order written above.
    EXPECT_EQ(dir.Read("st1/Names.txt"), dir.Read("Names.txt"));
}

TEST_F(StationWindowFixture, SchedulerWindowFromTheMenu) {
    form->MenuItem("mnuAutoGen")->trigger();
    form->MenuItem("mnuAutoGen")->trigger();  // brings the open one forward
    // The second trigger must find the window made by the first and not create another.
    EXPECT_EQ(form->findChildren<ReportSchedulerWindow*>().size(), 1);
    EXPECT_TRUE(form->findChild<ReportSchedulerWindow*>()->isVisible());
}

TEST_F(StationWindowFixture, AutoStartEmailOpensTheSchedulerAtStartUp) {
    // The scheduler window is opened by start-up itself here, with no menu item triggered.
    WriteIni([](StationConfig& c) { c.AutoStartEmail = -1; });
    form->Startup(ProgramDir());
    ReportSchedulerWindow* scheduler = form->findChild<ReportSchedulerWindow*>();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_TRUE(scheduler->SchedulerTimer()->isActive());  // and the scheduler runs
}

TEST_F(StationWindowFixture, HelpAndAboutNeedNoPassword) {
    // With a password set, an item behind the gate would record a prompt of kind "password"; the
    // loop below looks for exactly that.
    station.config.AdminPassword = HashPassword("boss");
    dir.Write("HELP.TXT", "Pick your name and press Enter.\r\n");
    // Startup is not called, so the folder holding HELP.TXT has to be set by hand.
    station.config.AppDir = dir.Path();
    form->MenuItem("mnuSimpleHelp")->trigger();
    form->MenuItem("mnuAbout")->trigger();
    // About goes through the modal hook with the same title window as start-up. Help does not
    // appear in this list: it is opened as a child of the main window without going through that
    // hook.
    EXPECT_EQ(modalWindows, std::vector<QString>{"TitleForm"});
    for (const auto& m : ui.shown) EXPECT_NE(m.kind, "password") << m.text;
    EXPECT_NE(form->findChild<QWidget*>("HelpForm"), nullptr);
}

TEST_F(StationWindowFixture, RefusedExitKeepsTheStationRunning) {
    station.config.AdminPassword = HashPassword("boss");
    // A wrong password, with Cancel scripted for an OK or Cancel question.
    ui.passwordAnswers = {"guess"};
    ui.okCancelAnswers = {false};
    form->MenuItem("mnuExit")->trigger();
    EXPECT_EQ(exits, 0);
    // Shown first, so that the close request has a visible window to refuse and the last check can
    // tell that it stayed.
    form->show();
    EXPECT_FALSE(form->close());  // no close box, and the window manager's close is refused
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StationWindowFixture, PasswordExpiresAfterPasswordMinutes) {
    station.config.AdminPassword = HashPassword("boss");
    station.config.PasswordMinutes = 2;
    ui.passwordAnswers = {"boss"};
    ASSERT_TRUE(form->CheckPassWord());
    EXPECT_TRUE(form->PasswordExpirationTimer()->isActive());
    // The timer ticks once a minute and the handler counts the minutes. With PasswordMinutes at 2
    // the first tick leaves it running; the second stops it and forgets the entered password,
    // which locks the gate again.
    EXPECT_EQ(form->PasswordExpirationTimer()->interval(), 60000);
    form->PasswordExpirationTimer_Timer();
    EXPECT_TRUE(form->PasswordExpirationTimer()->isActive());
    form->PasswordExpirationTimer_Timer();
    EXPECT_FALSE(form->PasswordExpirationTimer()->isActive());
    EXPECT_TRUE(station.EnteredPassword.empty());
}

TEST_F(StationWindowFixture, PasswordItemsHaveTheirOwnPrompts) {
    station.config.AdminPassword = HashPassword("boss");
    ui.passwordAnswers = {std::nullopt};
    form->MenuItem("mnuChangePassWord")->trigger();
    // The item asks for the old password itself instead of going through the usual gate. A
    // cancelled prompt counts as a wrong password here and is answered with a message, where the
    // gate refuses silently.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Enter the old administrator password.");
    EXPECT_EQ(ui.shown[1].text, "Old password is incorrect");
}

TEST_F(StationWindowFixture, SendResultsTimerRaisesDtrAndEmptiesTheInput) {
    // Marks the recorded port as already open; the expected calls contain no opening.
    tester.open = true;
    form->SendResultsTimer()->start();
    form->SendResultsTimer_Timer();
    EXPECT_EQ(tester.calls, (std::vector<std::string>{"dtr on", "discard", "read"}));
    // The timer does its work once: its handler stops it.
    EXPECT_FALSE(form->SendResultsTimer()->isActive());
}

}  // namespace
}  // namespace tribolog
