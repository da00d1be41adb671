// The Setup menu's settings windows driven as a person would: what they show, what OK and Cancel leave in the
// settings and in TRIBOLOG.INI, and the windows opened from buttons of the window beneath.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/ui/settings_windows.h"
#include "base/clock.h"
#include "base/date_formats.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/station_fakes.h"

namespace tribolog {
namespace {

// Searches all descendants by object name and type. A missing widget is reported by its name,
// which a bare null pointer would not tell.
template <typename W>
W* Child(QWidget* form, const char* name) {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Finds the widget as QAbstractButton, so the same helper presses push buttons and radio buttons.
void Click(QWidget* form, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(form, name), Qt::LeftButton);
}

// Replaces the text rather than adding to it, and sends single key presses, so whatever the window
// does on each key happens as it would for a person.
void Type(QWidget* form, const char* name, const QString& text) {
    QLineEdit* e = Child<QLineEdit>(form, name);
    e->clear();
    QTest::keyClicks(e, text);
}

// A station whose files all lie in a temporary directory, so the tests can read back the
// TRIBOLOG.INI that the windows write.
struct SettingsWindows : ::testing::Test, test::TestStation {
    test::TempDir dir;

    SettingsWindows() {
        station.config.AppDir = dir.Path();
        station.config.NamesDir = station.config.LogDir = dir.Path();
        station.config.ReportTxtDir = station.config.ReportCsvDir = dir.Path();
        // Must follow the assignments above, since the other paths are worked out from these
        // directories.
        ComputeDerivedPaths(station.config);
    }
    // The file text that the settings in memory would give now. Called after a window has closed,
    // it shows whether file and settings agree.
    std::string IniFile() const {
        std::string text;
        for (const std::string& line : FormatSettingsLines(station.config)) text += line + "\r\n";
        return text;
    }
};

TEST_F(SettingsWindows, GeneralOkTakesTheBoxesWritesTheFileAndSetsDtr) {
    test::RecordingSerialPort tester;
    tester.open = true;
    QString shownRetest;
    // Set up before the window is run, because RunGeneralConfiguration returns only once the
    // window is closed.
    test::WhenModalAppears([&](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), "Configuration Window");
        // Read before anything is typed, so it is the value the window opened with.
        shownRetest = Child<QLineEdit>(f, "RetestTimeText")->text();
        Type(f, "CompanyNameTextBox", "Acme, Inc.");
        Type(f, "RetestTimeText", "45");
        Type(f, "ComPortTextBox", "COM");
        Type(f, "TagText", "2");
        Child<QCheckBox>(f, "AllowOfflineTestingCheck")->setChecked(true);
        Click(f, "OKBut");
    });
    EXPECT_TRUE(RunGeneralConfiguration(station, &tester, nullptr, nullptr));
    EXPECT_EQ(shownRetest, "10");
    // The comma becomes a blank, which with the blank already there makes two. In the file a comma
    // parts the value from its label, as the last check of this test shows.
    EXPECT_EQ(station.config.CompanyName, "Acme  Inc.");
    // The typed 45 ends as 30, and "COM", which holds no number, gives port 1 below.
    EXPECT_EQ(station.config.RetestSeconds, 30);
    EXPECT_EQ(station.config.ComboComport, 1);
    EXPECT_EQ(station.config.TagType, 2);
    // A ticked box is stored as -1, not 1.
    EXPECT_EQ(station.config.AllowOfflineTesting, -1);
    // The whole list is compared: only the comma brings a message, while the retest time and the
    // port are changed without one.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Sorry, commas are not allowed in the company name."});
    EXPECT_EQ(tester.calls, std::vector<std::string>{"dtr off"});
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
    EXPECT_NE(dir.Read("TRIBOLOG.INI").find("Acme  Inc., Company Name"), std::string::npos);
}

TEST_F(SettingsWindows, GeneralCancelKeepsTheSettingsButStillWritesThem) {
    test::RecordingSerialPort tester;
    tester.open = true;
    const StationConfig before = station.config;
    test::WhenModalAppears([&](QWidget* f) {
        Type(f, "CompanyNameTextBox", "Changed");
        Click(f, "CancelBut");
    });
    EXPECT_FALSE(RunGeneralConfiguration(station, &tester, nullptr, nullptr));
    EXPECT_EQ(station.config.CompanyName, before.CompanyName);
    EXPECT_TRUE(tester.calls.empty());
    // The typed name is dropped, yet the file exists and matches the unchanged settings, so Cancel
    // writes too.
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, FontDialogCancelLeavesTheFontName) {
    test::WhenModalAppears([&](QWidget* f) {
        // The step for the font dialog must be waiting before the click that opens it. reject is
        // called by name as a slot, which closes the dialog as Cancel does.
        test::WhenModalAppears([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
        Click(f, "ChangeFontNameBut");
        EXPECT_EQ(Child<QLabel>(f, "PrinterFontNameLabel")->text(), "Courier");
        Click(f, "OKBut");
    });
    RunGeneralConfiguration(station, nullptr, nullptr, nullptr);
    EXPECT_EQ(station.config.PrinterFontName, "Courier");
    const std::vector<std::string> texts = ui.Texts();
    // An ASSERT, since the next line reads texts[1] and must not run on a shorter list.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], " Cancel pressed or error");
}

// General window -> "Employee selection" -> "Edit reader params", each confirmed in turn.
TEST_F(SettingsWindows, SelectionAndReaderWindowsOpenOnTopAndChangeTheSettings) {
    // Gives the combo meter port 1, so that typing 1 for the proximity reader below makes the two
    // clash.
    station.config.ComboComport = 1;
    // Both start as false and are checked after the run, so the test also fails if the innermost
    // step never happens.
    bool skipFrameEnabledForMiddle = false;
    bool refusedKeptOpen = false;
    // Each step sets up the next one before the click that opens its window. The innermost step
    // then confirms from the top down: reader, selection, general.
    test::WhenModalAppears([&](QWidget* general) {
        test::WhenModalAppears([&](QWidget* sel) {
            EXPECT_EQ(sel->objectName(), "SelConfigForm");
            EXPECT_TRUE(Child<QRadioButton>(sel, "Option1")->isChecked());
            EXPECT_TRUE(Child<QRadioButton>(sel, "Identify(0)")->isChecked());
            test::WhenModalAppears([&](QWidget* reader) {
                EXPECT_EQ(reader->objectName(), "ConFigReaderForm");
                EXPECT_FALSE(Child<QGroupBox>(reader, "SkipFrame")->isEnabled());
                Click(reader, "OptionMiddle");
                skipFrameEnabledForMiddle = Child<QGroupBox>(reader, "SkipFrame")->isEnabled();
                Type(reader, "UseLastCharsTextBox", "4");
                Type(reader, "SkipCharsTextBox", "2");
                Click(reader, "SkipOptionLast");
                Type(reader, "ProxComPortTextBox", "1");
                // 29 is over the limit of 28: the first OK brings a message and leaves the window
                // open, and 26 is then accepted.
                Type(reader, "ProxUseMiddleCharsTextBox", "29");
                Click(reader, "OKBut");
                refusedKeptOpen = reader->isVisible();
                Type(reader, "ProxUseMiddleCharsTextBox", "26");
                Click(reader, "OKBut");
                Click(sel, "Option3");
                Click(sel, "Identify(3)");
                Child<QCheckBox>(sel, "ShowLastPersonCheck")->setChecked(true);
                Click(sel, "OKBut");
                Click(general, "OKBut");
            });
            Click(sel, "EditReaderBut");
        });
        Click(general, "EmployeeSelBut");
    });
    EXPECT_TRUE(RunGeneralConfiguration(station, nullptr, nullptr, nullptr));
    const StationConfig& c = station.config;
    EXPECT_TRUE(skipFrameEnabledForMiddle);
    EXPECT_TRUE(refusedKeptOpen);
    EXPECT_EQ(c.BarcodeUseLastChars, 4);
    // The sign holds the side: 2 characters skipped with SkipOptionLast are stored as -2.
    EXPECT_EQ(c.BarcodeSkipChars, -2);
    EXPECT_EQ(c.UseProxMiddleBits, 26);
    // The clash of ports is only reported; the typed 1 is stored all the same.
    EXPECT_EQ(c.ProximityComport, 1);
    EXPECT_EQ(c.BarCodeFlag, 2);
    EXPECT_EQ(c.EmployeeSelectionType, 3);
    EXPECT_EQ(c.UseIdToIdentifyFlag, -1);
    EXPECT_EQ(c.ShowLastPerson, -1);
    // The order counts too: the message on the middle bits comes before the one on the ports.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Use middle bits can not be more than 28.",
                                                    "The proximity reader com port must be different than the "
                                                    "combo meter com port."}));
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, ReaderWindowReopensWithMiddleAndTheSkipSide) {
    // The way back from the values stored in the test above: 4 and -2 must show as Middle, Last,
    // "4" and "2", the sign appearing only as the chosen side.
    station.config.BarcodeUseLastChars = 4;
    station.config.BarcodeSkipChars = -2;
    test::WhenModalAppears([&](QWidget* sel) {
        test::WhenModalAppears([&](QWidget* reader) {
            EXPECT_TRUE(Child<QRadioButton>(reader, "OptionMiddle")->isChecked());
            EXPECT_TRUE(Child<QRadioButton>(reader, "SkipOptionLast")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(reader, "UseLastCharsTextBox")->text(), "4");
            EXPECT_EQ(Child<QLineEdit>(reader, "SkipCharsTextBox")->text(), "2");
            // With All there is no number of characters to give, so its box is disabled. Cancel
            // must then leave the stored -2 alone.
            Click(reader, "OptionAll");
            EXPECT_FALSE(Child<QLineEdit>(reader, "UseLastCharsTextBox")->isEnabled());
            Click(reader, "CancelBut");
            Click(sel, "CancelBut");
        });
        Click(sel, "EditReaderBut");
    });
    EXPECT_FALSE(RunEmployeeSelectionConfiguration(station, nullptr));
    EXPECT_EQ(station.config.BarcodeSkipChars, -2);
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, UnknownIdWindowAddsTheFirstBitAndTakesDipSwAsAutomatic) {
    // A limit with a number shows as that number; the lower one, left as the station has it, shows
    // as "DipSw".
    station.config.WristRMaxDefault = 35;
    QString wristLoShown;
    test::WhenModalAppears([&](QWidget* f) {
        EXPECT_EQ(Child<QLineEdit>(f, "WristHiText")->text(), "35");
        wristLoShown = Child<QLineEdit>(f, "WristLoText")->text();
        Child<QCheckBox>(f, "AskNameCheck")->setChecked(true);
        Type(f, "WristHiText", "DipSw");
        // Typing -1 and typing "DipSw" end as the same stored value, -1.
        Type(f, "FootLoText", "-1");
        Type(f, "FootHiText", "20");
        Click(f, "OKBut");
    });
    EXPECT_TRUE(RunUnknownIdConfiguration(station, nullptr));
    EXPECT_EQ(wristLoShown, "DipSw");
    // Ticking only AskNameCheck gives 2; the window adds the first bit, 1, and says so in a
    // message, which makes 3.
    EXPECT_EQ(station.config.AddUnknownId, 3);
    EXPECT_EQ(station.config.WristRMaxDefault, -1);
    EXPECT_EQ(station.config.FootRMinDefault, -1);
    EXPECT_EQ(station.config.FootRMaxDefault, 20);
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{" You must have AllowUnrecognizedIDs checked if any others are checked."});
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, CertificationWindowNeverShowsThePasswordAndStoresItHashed) {
    station.config.CertExpiredPassword = HashPassword("old");
    station.config.CertExpiredAccess = 1;
    test::WhenModalAppears([&](QWidget* f) {
        QLineEdit* password = Child<QLineEdit>(f, "CertExEdit3");
        // A password is stored, but the box opens empty, so neither it nor its hash can be read
        // from the window.
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(Child<QRadioButton>(f, "CertExRadio1")->isChecked());
        Click(f, "CertExRadio2");
        QTest::keyClicks(password, "let me in");
        Type(f, "CertExEdit1", "30");
        Click(f, "OKBut");
    });
    EXPECT_TRUE(RunCertificationConfiguration(station, nullptr));
    EXPECT_EQ(station.config.CertExpiredAccess, 2);
    EXPECT_EQ(station.config.CertWarnDays, 30);
    // Checked with VerifyPassword because the setting holds the hashed form, not the typed text.
    EXPECT_TRUE(VerifyPassword("let me in", station.config.CertExpiredPassword));
    const std::string file = dir.Read("TRIBOLOG.INI");
    // The typed text must be nowhere in the file, while the hashed form must be there; the second
    // check shows that the password was really saved.
    EXPECT_EQ(file.find("let me in"), std::string::npos);
    EXPECT_NE(file.find(station.config.CertExpiredPassword), std::string::npos);
}

}  // namespace
}  // namespace tribolog
