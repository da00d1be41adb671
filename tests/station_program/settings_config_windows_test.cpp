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

#include "base/clock.h"
#include "base/date_formats.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station_program/ui/settings_windows.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/station_fakes.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// Opens the Setup windows through their Run functions and checks what remains in the settings, in
// the messages shown and in TRIBOLOG.INI. A Run call blocks until its window closes, so each test
// first registers a hook that reads, types and clicks from inside the modal loop; a window opened
// from another one gets its own hook, nested in the first. The fixture keeps all directories in
// one temporary folder. In the general and selection windows Cancel leaves the settings alone, but
// the file is still written.
struct SettingsWindows : ::testing::Test, test::TestStation {
    test::TempDir dir;

    SettingsWindows() {
        station.config.AppDir = dir.Path();
        station.config.NamesDir = station.config.LogDir = dir.Path();
        station.config.ReportTxtDir = station.config.ReportCsvDir = dir.Path();
        ComputeDerivedPaths(station.config);
    }
    // The complete file expected for the station's current settings, with CRLF line ends. It is
    // formatted at the time of the call, so calling it after the window has closed proves that
    // file and memory agree, not that a particular value was stored.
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
    test::WhenModalAppears([&](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), "Configuration Window");
        shownRetest = test::Control<QLineEdit>(f, "RetestTimeText")->text();
        // The settings file puts a comma between a value and its description, so a comma in the
        // name would split the line. It becomes a blank, which next to the blank already there
        // gives the two in "Acme  Inc.".
        test::Retype(f, "CompanyNameTextBox", "Acme, Inc.");
        // 45 is stored as 30 and, from the next field, a port text without a number as port 1. The
        // single message checked at the end shows that neither correction is reported.
        test::Retype(f, "RetestTimeText", "45");
        test::Retype(f, "ComPortTextBox", "COM");
        test::Retype(f, "TagText", "2");
        test::Control<QCheckBox>(f, "AllowOfflineTestingCheck")->setChecked(true);
        test::Click(test::Control<QAbstractButton>(f, "OKBut"));
    });
    EXPECT_TRUE(RunGeneralConfiguration(station.config, station.ui, &tester, nullptr, nullptr));
    EXPECT_EQ(shownRetest, "10");
    EXPECT_EQ(station.config.CompanyName, "Acme  Inc.");
    EXPECT_EQ(station.config.RetestSeconds, 30);
    EXPECT_EQ(station.config.ComboComport, 1);
    EXPECT_EQ(station.config.TagType, 2);
    EXPECT_EQ(station.config.AllowOfflineTesting, -1);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Sorry, commas are not allowed in the company name."});
    EXPECT_EQ(tester.calls, std::vector<std::string>{"dtr off"});
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
    EXPECT_NE(dir.Read("TRIBOLOG.INI").find("Acme  Inc., Company Name"), std::string::npos);
}

TEST_F(SettingsWindows, GeneralCancelKeepsTheSettingsButStillWritesThem) {
    test::RecordingSerialPort tester;
    // The port is open here too, so the empty call list is due to Cancel and not to a closed port.
    tester.open = true;
    const StationConfig before = station.config;
    test::WhenModalAppears([&](QWidget* f) {
        test::Retype(f, "CompanyNameTextBox", "Changed");
        test::Click(test::Control<QAbstractButton>(f, "CancelBut"));
    });
    EXPECT_FALSE(RunGeneralConfiguration(station.config, station.ui, &tester, nullptr, nullptr));
    EXPECT_EQ(station.config.CompanyName, before.CompanyName);
    EXPECT_TRUE(tester.calls.empty());
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, FontDialogCancelLeavesTheFontName) {
    test::WhenModalAppears([&](QWidget* f) {
        // The hook for the font dialog is set before the click, because the click returns only
        // when that dialog has closed. Invoking the reject slot by name needs no cast to the
        // dialog's class.
        test::WhenModalAppears([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
        test::Click(test::Control<QAbstractButton>(f, "ChangeFontNameBut"));
        EXPECT_EQ(test::Control<QLabel>(f, "PrinterFontNameLabel")->text(), "Courier");
        test::Click(test::Control<QAbstractButton>(f, "OKBut"));
    });
    RunGeneralConfiguration(station.config, station.ui, nullptr, nullptr, nullptr);
    EXPECT_EQ(station.config.PrinterFontName, "Courier");
    const std::vector<std::string> texts = ui.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], " Cancel pressed or error");
}

// General window -> "Employee selection" -> "Edit reader params", each confirmed in turn.
TEST_F(SettingsWindows, SelectionAndReaderWindowsOpenOnTopAndChangeTheSettings) {
    // The reader is given this same port further down, to provoke the message about equal ports.
    station.config.ComboComport = 1;
    bool skipFrameEnabledForMiddle = false;
    bool refusedKeptOpen = false;
    // Three modal loops nest here, and each hook is set before the click that opens its window.
    // The innermost hook closes all three from the inside, reader first, then selection, then
    // general; only then do the clicks that opened the inner windows return.
    test::WhenModalAppears([&](QWidget* general) {
        test::WhenModalAppears([&](QWidget* sel) {
            EXPECT_EQ(sel->objectName(), "SelConfigForm");
            EXPECT_TRUE(test::Control<QRadioButton>(sel, "Option1")->isChecked());
            EXPECT_TRUE(test::Control<QRadioButton>(sel, "Identify(0)")->isChecked());
            test::WhenModalAppears([&](QWidget* reader) {
                EXPECT_EQ(reader->objectName(), "ConFigReaderForm");
                // The skip settings are enabled only once the middle option is chosen, so the
                // state is read again right after that click.
                EXPECT_FALSE(test::Control<QGroupBox>(reader, "SkipFrame")->isEnabled());
                test::Click(test::Control<QAbstractButton>(reader, "OptionMiddle"));
                skipFrameEnabledForMiddle = test::Control<QGroupBox>(reader, "SkipFrame")->isEnabled();
                test::Retype(reader, "UseLastCharsTextBox", "4");
                test::Retype(reader, "SkipCharsTextBox", "2");
                // The side is kept in the sign: two characters skipped at the end are stored as
                // -2.
                test::Click(test::Control<QAbstractButton>(reader, "SkipOptionLast"));
                test::Retype(reader, "ProxComPortTextBox", "1");
                // One above the limit of 28, so this OK is refused and the window has to stay up;
                // 26 then passes.
                test::Retype(reader, "ProxUseMiddleCharsTextBox", "29");
                test::Click(test::Control<QAbstractButton>(reader, "OKBut"));
                refusedKeptOpen = reader->isVisible();
                test::Retype(reader, "ProxUseMiddleCharsTextBox", "26");
                test::Click(test::Control<QAbstractButton>(reader, "OKBut"));
                test::Click(test::Control<QAbstractButton>(sel, "Option3"));
                test::Click(test::Control<QAbstractButton>(sel, "Identify(3)"));
                test::Control<QCheckBox>(sel, "ShowLastPersonCheck")->setChecked(true);
                test::Click(test::Control<QAbstractButton>(sel, "OKBut"));
                test::Click(test::Control<QAbstractButton>(general, "OKBut"));
            });
            test::Click(test::Control<QAbstractButton>(sel, "EditReaderBut"));
        });
        test::Click(test::Control<QAbstractButton>(general, "EmployeeSelBut"));
    });
    EXPECT_TRUE(RunGeneralConfiguration(station.config, station.ui, nullptr, nullptr, nullptr));
    const StationConfig& c = station.config;
    EXPECT_TRUE(skipFrameEnabledForMiddle);
    EXPECT_TRUE(refusedKeptOpen);
    EXPECT_EQ(c.BarcodeUseLastChars, 4);
    EXPECT_EQ(c.BarcodeSkipChars, -2);
    EXPECT_EQ(c.UseProxMiddleBits, 26);
    // The port is kept although it equals the combo meter's: that message only warns, while the
    // one about the bit count held the window open.
    EXPECT_EQ(c.ProximityComport, 1);
    EXPECT_EQ(c.BarCodeFlag, ReaderKind::HidProx);
    EXPECT_EQ(c.EmployeeSelectionType, IdentificationMode::TypeId);
    EXPECT_EQ(c.UseIdToIdentifyFlag, -1);
    EXPECT_EQ(c.ShowLastPerson, -1);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Use middle bits can not be more than 28.",
                                                    "The proximity reader com port must be different than the "
                                                    "combo meter com port."}));
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

// A stored skip of -2 has to be split back into the last side and a plain 2 in the box, with the
// middle option chosen.
TEST_F(SettingsWindows, ReaderWindowReopensWithMiddleAndTheSkipSide) {
    station.config.BarcodeUseLastChars = 4;
    station.config.BarcodeSkipChars = -2;
    test::WhenModalAppears([&](QWidget* sel) {
        test::WhenModalAppears([&](QWidget* reader) {
            EXPECT_TRUE(test::Control<QRadioButton>(reader, "OptionMiddle")->isChecked());
            EXPECT_TRUE(test::Control<QRadioButton>(reader, "SkipOptionLast")->isChecked());
            EXPECT_EQ(test::Control<QLineEdit>(reader, "UseLastCharsTextBox")->text(), "4");
            EXPECT_EQ(test::Control<QLineEdit>(reader, "SkipCharsTextBox")->text(), "2");
            // This choice is cancelled afterwards, so it disables the box but must not reach the
            // settings.
            test::Click(test::Control<QAbstractButton>(reader, "OptionAll"));
            EXPECT_FALSE(test::Control<QLineEdit>(reader, "UseLastCharsTextBox")->isEnabled());
            test::Click(test::Control<QAbstractButton>(reader, "CancelBut"));
            test::Click(test::Control<QAbstractButton>(sel, "CancelBut"));
        });
        test::Click(test::Control<QAbstractButton>(sel, "EditReaderBut"));
    });
    EXPECT_FALSE(RunEmployeeSelectionConfiguration(station.config, station.ui, nullptr));
    EXPECT_EQ(station.config.BarcodeSkipChars, -2);
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

// AddUnknownId is a set of bits: the name box alone gives 2, and OK adds the first bit with a
// message, making 3. A limit of -1 means automatic and is shown as DipSw; typing either DipSw or
// -1 stores -1, while a number such as 20 is stored as it is.
TEST_F(SettingsWindows, UnknownIdWindowAddsTheFirstBitAndTakesDipSwAsAutomatic) {
    // A numeric limit beside the untouched lower one, so that both ways of showing a limit are
    // seen.
    station.config.WristRMaxDefault = 35;
    QString wristLoShown;
    test::WhenModalAppears([&](QWidget* f) {
        EXPECT_EQ(test::Control<QLineEdit>(f, "WristHiText")->text(), "35");
        wristLoShown = test::Control<QLineEdit>(f, "WristLoText")->text();
        test::Control<QCheckBox>(f, "AskNameCheck")->setChecked(true);
        test::Retype(f, "WristHiText", "DipSw");
        test::Retype(f, "FootLoText", "-1");
        test::Retype(f, "FootHiText", "20");
        test::Click(test::Control<QAbstractButton>(f, "OKBut"));
    });
    EXPECT_TRUE(RunUnknownIdConfiguration(station.config, station.ui, nullptr));
    EXPECT_EQ(wristLoShown, "DipSw");
    EXPECT_EQ(station.config.AddUnknownId, 3);
    EXPECT_EQ(station.config.WristRMaxDefault, -1);
    EXPECT_EQ(station.config.FootRMinDefault, -1);
    EXPECT_EQ(station.config.FootRMaxDefault, 20);
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{" You must have AllowUnrecognizedIDs checked if any others are checked."});
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), IniFile());
}

TEST_F(SettingsWindows, CertificationWindowNeverShowsThePasswordAndStoresItHashed) {
    // With a password already stored, the empty field checked below shows that not even its hash
    // is displayed.
    station.config.CertExpiredPassword = HashPassword("old");
    station.config.CertExpiredAccess = 1;
    test::WhenModalAppears([&](QWidget* f) {
        QLineEdit* password = test::Control<QLineEdit>(f, "CertExEdit3");
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(test::Control<QRadioButton>(f, "CertExRadio1")->isChecked());
        test::Click(test::Control<QAbstractButton>(f, "CertExRadio2"));
        QTest::keyClicks(password, "let me in");
        test::Retype(f, "CertExEdit1", "30");
        test::Click(test::Control<QAbstractButton>(f, "OKBut"));
    });
    EXPECT_TRUE(RunCertificationConfiguration(station.config, station.ui, nullptr));
    EXPECT_EQ(station.config.CertExpiredAccess, 2);
    EXPECT_EQ(station.config.CertWarnDays, 30);
    // What is stored is a hash, so VerifyPassword has to do the comparison; the file must then
    // hold that hash and not the typed words.
    EXPECT_TRUE(VerifyPassword("let me in", station.config.CertExpiredPassword));
    const std::string file = dir.Read("TRIBOLOG.INI");
    EXPECT_EQ(file.find("let me in"), std::string::npos);
    EXPECT_NE(file.find(station.config.CertExpiredPassword), std::string::npos);
}

}  // namespace
}  // namespace tribolog
