// TRIBOLOG.INI: reading (strict first six, lenient rest, mode rule, clamping), writing, round trips.
#include "station/settings_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

#include "base/file_util.h"
#include "station/passwords.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/settings_file_text.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::MakeIni;
using test::ScriptedUserInterface;
using test::SettingsData;
using test::TempDir;

// Runs the settings reader and writer against real files in a temporary folder and checks the
// configuration, the file text and the messages shown. Most tests build an INI text with chosen
// values, read it into a configuration, then compare fields or write the file back and split it
// into lines. The splitter adds no empty entry after a final CR LF, so a whole file gives 50
// entries, the header at 0 and setting n at index n. The last test goes one level up and reads
// through the station, whose other state is reset or kept.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        // Without a closing CR LF, end is the text size, so pos lands beyond it and the loop stops
        // after the last piece.
        pos = end + 2;
    }
    return lines;
}

// Google Test builds a new fixture for each test, but within one test config and ui live on across
// several Read calls. Loops therefore also show that a read starts from defaults and not from the
// values of the round before.
struct SettingsFileTest : ::testing::Test {
    TempDir dir;
    ScriptedUserInterface ui;
    StationConfig config;

    // Each call replaces TRIBOLOG.INI, so the last contents given are what a later WriteSettings
    // finds in the folder.
    bool Read(const std::string& contents) {
        dir.Write("TRIBOLOG.INI", contents);
        return ReadSettings(config, dir.Path(), ui);
    }
};

TEST_F(SettingsFileTest, MissingFileWarnsKeepsDefaultsAndFirstWriteCreatesWholeFile) {
    // The current directory arrives without its separator and with stray blanks.
    std::string cwd = " " + dir.Path().substr(0, dir.Path().size() - 1) + " ";
    // AppDir below equals dir.Path(), so the reader has to strip the blanks and put the separator
    // back before it builds a path. The paths are set even though the read returns false.
    EXPECT_FALSE(ReadSettings(config, cwd, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "box");
    EXPECT_EQ(ui.shown[0].text, "Error opening " + dir.Path() + "TRIBOLOG.INI.  Will use default values");
    EXPECT_EQ(config.AppDir, dir.Path());
    EXPECT_EQ(config.NamesPath, dir.Path() + "NAMES.TXT");
    EXPECT_EQ(config.LogPath, dir.Path() + "LOG.TXT");
    EXPECT_EQ(config.ScheduleFilePath, dir.Path() + "GENREPORTS.TXT");
    EXPECT_EQ(config.ReportTxtPath("DAILY"), dir.Path() + "DAILY.TXT");
    EXPECT_EQ(config.ComboComport, 1);
    EXPECT_EQ(config.UnknownIdMessage, kDefaultUnknownIdMessage);

    ASSERT_TRUE(WriteSettings(config, ui));
    auto lines = SplitCrLf(dir.Read("TRIBOLOG.INI"));
    // The header plus 49 settings. A failed read still leaves a configuration complete enough to
    // write all of them.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], " #TRIBOLOG.INI initialization file");
    EXPECT_EQ(lines[1], " 1, #ComboComport number(1-4)");
    EXPECT_EQ(lines[12], " 0 , Use the last n characters of a barcode(0 = all)");
    // The value before the comma is empty although UnknownIdMessage holds the default text: that
    // default is written as a blank value.
    EXPECT_EQ(lines[41], ", Message that is displayed if a scanned ID can not be found.  Do not use commas.");
    EXPECT_EQ(lines[46], dir.Path() + ", Directory to read the Log.txt file - or leave blank for local directory");
}

// Six is the smallest count that loads without a warning. The first argument of MakeIni is the
// number of settings in the file, and the map replaces values by setting number. LogDir belongs to
// setting 46, which is absent here, and still becomes the program directory.
TEST_F(SettingsFileTest, SixSettingsLoadWithoutMessageAndTheRestKeepDefaults) {
    EXPECT_TRUE(Read(MakeIni(6, {{1, " 3"}, {2, " 9.5"}, {4, "Acme"}, {5, "-1"}})));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(config.ComboComport, 3);
    EXPECT_FLOAT_EQ(config.PrinterFontSize, 9.5f);
    EXPECT_EQ(config.CompanyName, "Acme");
    EXPECT_EQ(config.Simulation, -1);
    EXPECT_EQ(config.ProximityComport, 2);
    EXPECT_EQ(config.RetestSeconds, 10);
    EXPECT_EQ(config.EmailAttachments, 3);
    EXPECT_EQ(config.LogDir, dir.Path());
}

// Values are stored as they are read and not rolled back: a file that ends after setting 5 still
// leaves the 4 of setting 1 in place. The derived paths have to be usable after a failure as well.
TEST_F(SettingsFileTest, StrictSettingsFailureKeepsWhatWasReadAndWarns) {
    struct Case {
        const char* what;
        std::string contents;
        int comboComport;
    };
    // The second row expects 1 right after a row that left 4 in the same config, which holds only
    // if each read first restores the defaults. Its setting 26 is 3, so a reader that went on past
    // the bad first line would show up in the ProximityComport check.
    const Case cases[] = {
        {"only five settings", MakeIni(5, {{1, " 4"}}), 4},
        {"setting 1 not a number", MakeIni(49, {{1, "abc"}, {26, " 3"}}), 1},
        {"setting 2 empty", MakeIni(49, {{1, " 4"}, {2, ""}}), 4},
        {"comment of setting 6 missing", MakeIni(5, {{1, " 4"}}) + "pw", 4},
        {"header only", std::string(kSettingsHeaderLine) + "\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up in ui.shown, so it is emptied for the count of exactly one to hold in
        // each round.
        ui.shown.clear();
        EXPECT_FALSE(Read(c.contents));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, "Error opening " + dir.Path() + "TRIBOLOG.INI.  Will use default values");
        EXPECT_EQ(config.ComboComport, c.comboComport);
        EXPECT_EQ(config.ProximityComport, 2);  // nothing after the failure is read
        EXPECT_EQ(config.NamesPath, dir.Path() + "NAMES.TXT");
    }
}

// From setting 7 on, a bad value costs only its own field. 70000 is a number, yet more than 16
// bits hold, and is turned down like the text values. Setting 26 comes after all three bad ones
// and is still read.
TEST_F(SettingsFileTest, LenientFieldThatDoesNotConvertKeepsDefaultAndReadingGoesOn) {
    EXPECT_TRUE(Read(MakeIni(49, {{7, "abc"}, {8, "70000"}, {16, " x "}, {26, " 4"}})));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(config.BarCodeFlag, ReaderKind::Keyboard);
    EXPECT_EQ(config.NoMonitorFlag, 0);
    EXPECT_FLOAT_EQ(config.WristRMinDefault, -1);
    EXPECT_EQ(config.ProximityComport, 4);
}

TEST_F(SettingsFileTest, ModeFromLinesNineAndTenUnlessSettingFortyTwoFollows) {
    struct Case {
        int count;
        std::map<int, std::string> values;
        int mode;
    };
    const Case cases[] = {
        {10, {{9, "-1"}}, 1},
        {10, {{9, "-1"}, {10, "-1"}}, 2},
        {41, {{9, "-1"}, {10, "-1"}}, 2},
        {10, {{10, "-1"}}, 2},
        {42, {{9, "-1"}, {10, "-1"}, {42, "3"}}, 3},
        {42, {{9, "-1"}, {42, "0"}}, 0},
        {49, {{42, "7"}}, 4},
        {49, {{42, "-2"}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " mode " << c.mode);
        Read(MakeIni(c.count, c.values));
        EXPECT_EQ(config.EmployeeSelectionType, IdentificationModeFromNumber(c.mode));
        EXPECT_EQ(config.DontShowNamesFlag, c.mode == 0 ? 0 : -1);
        EXPECT_EQ(config.UseBadgeToIdentifyFlag, c.mode == 2 ? -1 : 0);
        EXPECT_EQ(config.UseIdToIdentifyFlag, c.mode >= 3 ? -1 : 0);
        EXPECT_EQ(config.UseNameToIdentifyFlag, c.mode == 1 || c.mode == 4 ? -1 : 0);
    }
}

// Each row changes one setting in an otherwise full file and compares the text that would be
// written for it, so reading, correcting and formatting are checked together.
TEST_F(SettingsFileTest, ValuesAreClampedAndNormalizedAfterReading) {
    struct Case {
        int setting;
        std::string value;
        std::string written;  // as WriteSettings writes it afterwards
    };
    // Setting 37 is held between 0 and 30, so 45 becomes 30 and -3 becomes 0. Setting 44 does not
    // simply move to the nearest limit: 8 becomes 3 while 13 becomes 5.
    const Case cases[] = {
        {44, "8", "3"},
        {44, "13", "5"},
        {44, "0", "3"},
        {44, "6", "6"},
        {37, "45", "30"},
        {37, "-3", "0"},
        {37, "30", "30"},
        {42, "7", "4"},
        {31, "5", "1"},
        {49, "-1", "1"},
        {41, "", ""},
        {5, " 5", " 5"},  // booleans in sign-space form are kept as read
        // The reader kind keeps its number, also one that names no kind.
        {7, " 5", " 5"},
        {7, " 9", " 9"},
        {7, "-1", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SettingName(c.setting) + " " + c.value);
        Read(MakeIni(49, {{c.setting, c.value}}));
        EXPECT_EQ(SettingValueText(config, c.setting), c.written);
    }
    // The value in memory can differ from the one written. Setting 31 given as 5 is held as -1 but
    // written as 1, and an empty setting 41 is held as the default message but written empty.
    Read(MakeIni(49, {{31, "5"}, {41, ""}}));
    EXPECT_EQ(config.ShowLastPerson, -1);
    EXPECT_EQ(config.UnknownIdMessage, kDefaultUnknownIdMessage);
}

// File names are appended to a directory as it stands, so /srv/names without a closing slash gives
// /srv/namesNAMES.TXT. A caller who wants a folder has to include the separator.
TEST_F(SettingsFileTest, DirectoriesArePlainPrefixesAndBlankOnesBecomeTheProgramDirectory) {
    EXPECT_TRUE(Read(MakeIni(49, {{45, "/srv/names"}, {46, "   "}, {47, "/srv/rep/"}})));
    EXPECT_EQ(config.NamesPath, "/srv/namesNAMES.TXT");
    EXPECT_EQ(config.LogDir, dir.Path());
    EXPECT_EQ(config.LogPath, dir.Path() + "LOG.TXT");
    EXPECT_EQ(config.ReportTxtPath("EXCEPT"), "/srv/rep/EXCEPT.TXT");
    ASSERT_TRUE(WriteSettings(config, ui));
    auto lines = SplitCrLf(dir.Read("TRIBOLOG.INI"));
    EXPECT_EQ(lines[45], "/srv/names" + SettingComment(45));
    // A blank directory does not stay blank: the folder it was resolved to is written, which ties
    // the file to that place.
    EXPECT_EQ(lines[46], dir.Path() + SettingComment(46));
}

TEST_F(SettingsFileTest, LegacyClearTextPasswordIsAcceptedAndHashedOnTheNextWrite) {
    Read(MakeIni(49, {{6, "Secret1"}, {32, "vac"}}));
    // Reading leaves an old password in clear text in memory; the hash first appears in the
    // written file. VerifyPassword therefore has to accept both forms.
    EXPECT_EQ(config.AdminPassword, "Secret1");
    EXPECT_TRUE(VerifyPassword("Secret1", config.AdminPassword));
    EXPECT_FALSE(VerifyPassword("secret1", config.AdminPassword));
    ASSERT_TRUE(WriteSettings(config, ui));
    std::string written = dir.Read("TRIBOLOG.INI");
    EXPECT_EQ(written.find("Secret1"), std::string::npos);
    // The comma limits the search to the value itself, which is followed directly by its comment.
    EXPECT_EQ(written.find("vac,"), std::string::npos);

    // A second configuration is filled from the file, so the checks below cannot pass on values
    // left in the first one.
    StationConfig reread;
    ASSERT_TRUE(ReadSettings(reread, dir.Path(), ui));
    EXPECT_TRUE(IsHashedPassword(reread.AdminPassword));
    EXPECT_TRUE(VerifyPassword("Secret1", reread.AdminPassword));
    EXPECT_TRUE(VerifyPassword("vac", reread.VacationPassword));
    // An empty password is not hashed but stays empty, and then only empty input of the two tried
    // is accepted.
    EXPECT_EQ(reread.CertExpiredPassword, "");
    EXPECT_TRUE(VerifyPassword("", reread.CertExpiredPassword));
    EXPECT_FALSE(VerifyPassword("x", reread.CertExpiredPassword));
}

TEST_F(SettingsFileTest, FullReferenceFileRoundTripsByteForByte) {
    const std::string reference = SettingsData("full.ini");
    ASSERT_TRUE(Read(reference));
    EXPECT_TRUE(ui.shown.empty());
    // Text is held in the bytes of the Windows code page, where FC is the u with umlaut, and not
    // as UTF-8.
    EXPECT_EQ(config.CompanyName, "Acme M\xfcller GmbH");
    EXPECT_FLOAT_EQ(config.WristRMinDefault, 0.5f);
    EXPECT_FLOAT_EQ(config.FootRMinDefault, -0.5f);
    EXPECT_EQ(config.BarcodeSkipChars, -2);
    EXPECT_EQ(config.EmployeeSelectionType, IdentificationMode::TypeName);
    EXPECT_EQ(config.NamesPath, "/srv/tribolog/names/NAMES.TXT");
    EXPECT_EQ(config.UnknownIdMessage, "Unknown badge.  See the lead.");
    EXPECT_TRUE(VerifyPassword("secret", config.AdminPassword));
    EXPECT_TRUE(VerifyPassword("cert", config.CertExpiredPassword));  // another iteration count is kept
    EXPECT_TRUE(VerifyPassword("vacation", config.VacationPassword));
    ASSERT_TRUE(WriteSettings(config, ui));
    // Comparing every byte also means that passwords already hashed go out exactly as they came
    // in; hashing them anew would change the file.
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), reference);
}

TEST_F(SettingsFileTest, LegacyShortFileRewritesToTheWholeLayout) {
    ASSERT_TRUE(Read(SettingsData("legacy_short.ini")));
    ASSERT_TRUE(WriteSettings(config, ui));
    std::string written = dir.Read("TRIBOLOG.INI");
    auto lines = SplitCrLf(written);
    ASSERT_EQ(lines.size(), 50u);
    // The hash is not known beforehand, so it is taken from the written line and verified before
    // it goes into the expected text. The cut at the first comma relies on a hash having none.
    std::string password = lines[6].substr(0, lines[6].find(','));
    EXPECT_TRUE(IsHashedPassword(password));
    EXPECT_TRUE(VerifyPassword("abc", password));

    std::string expected = SettingsData("legacy_short.rewritten.ini");
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"@APPDIR@", dir.Path()}, {"@ADMINPASSWORD@", password}}) {
        // The search starts from the beginning after each replacement. It ends because the
        // inserted text does not contain the marker it replaces.
        for (size_t at; (at = expected.find(from)) != std::string::npos;) expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(written, expected);
}

TEST_F(SettingsFileTest, LineFeedOnlyFileAndOtherLetterCaseAreRead) {
    std::string text = MakeIni(49, {{1, " 4"}, {26, " 3"}});
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    // Written directly and not through Read, which would create the upper-case name.
    dir.Write("tribolog.ini", text);
    ASSERT_TRUE(ReadSettings(config, dir.Path(), ui));
    EXPECT_EQ(config.ComboComport, 4);
    EXPECT_EQ(config.ProximityComport, 3);
    // Written back to the file that exists, in its own spelling.
    ASSERT_TRUE(WriteSettings(config, ui));
    // A single entry shows that no second file in upper case was put beside the one that was read.
    EXPECT_EQ(ListDirectory(dir.Path()), std::vector<std::string>{"tribolog.ini"});
    // The splitter knows only CR LF, so 50 pieces mean that writing turned the bare line feeds
    // into full line ends.
    EXPECT_EQ(SplitCrLf(dir.Read("tribolog.ini")).size(), 50u);
}

TEST_F(SettingsFileTest, WriteFailureShowsMessageForFortyEightSeconds) {
    // The read is expected to fail and only serves to point the configuration at a folder that
    // does not exist. Its own message is cleared so that the write message is the only one left.
    ReadSettings(config, dir.Path() + "missing-folder", ui);
    ui.shown.clear();
    EXPECT_FALSE(WriteSettings(config, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "window");
    EXPECT_EQ(ui.shown[0].text, "Error writing " + dir.Path() + "missing-folder/TRIBOLOG.INI");
    EXPECT_EQ(ui.shown[0].seconds, 48);
    EXPECT_TRUE(ui.shown[0].neutral);
    EXPECT_FALSE(ui.shown[0].beep);
}

TEST_F(SettingsFileTest, NumbersAreWrittenTheSameUnderAGermanLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    Read(MakeIni(49, {{2, " 7.5"}, {16, " .75 "}}));
    // Both reading and formatting happen under the German locale, but the checks wait until the
    // old one is back, so a failing check cannot leave it set for other tests.
    std::vector<std::string> lines = FormatSettingsLines(config);
    std::setlocale(LC_ALL, saved.c_str());
    // A decimal comma would do more than look wrong: the comma also separates a value from its
    // comment, so 7,5 would be read back as 7.
    EXPECT_EQ(lines[2], " 7.5, PrinterFontSize (7.5)");
    EXPECT_EQ(lines[16], " .75 , Wrist RMin default (-1 = automatic)");
}

struct CountingObserver : SettingsReadObserver {
    int calls = 0;
    void OnSettingsRead() override { ++calls; }
};

TEST_F(SettingsFileTest, StationReadPutsBackTheStateOthersOwn) {
    // The station needs some date formats to be built; nothing checked here depends on them, so
    // empty strings will do.
    class NoDates : public DateFormats {
    public:
        std::string ShortDate(const Date&) const override { return {}; }
        std::string LongDate(const Date&) const override { return {}; }
        std::string LongTime(const TimeOfDay&) const override { return {}; }
    } formats;
    FixedClock clock(DateTime{});
    StationContext station(ui, clock, formats);
    // Everything is first set to something other than its empty state, as the checks after the
    // read would otherwise pass without any reset.
    station.employees.rows.resize(3);
    station.employees.NamesOpenErrorShown = true;
    station.employees.NamesFileStamp = "stamp";
    station.EnteredPassword = "boss";
    station.LastTestedEmployee = {"Doe, Jane", 2};
    station.config.TitleSuffix = " ESD PROTECTION TEST LOG";
    CountingObserver observer;
    dir.Write("TRIBOLOG.INI", MakeIni(49, {{1, " 2"}}));

    EXPECT_TRUE(ReadStationSettings(station, dir.Path(), {&observer}));
    EXPECT_EQ(station.employees.EmployeeCount(), 0);
    EXPECT_FALSE(station.employees.NamesOpenErrorShown);
    EXPECT_TRUE(station.employees.NamesFileStamp.empty());
    EXPECT_TRUE(station.EnteredPassword.empty());
    EXPECT_TRUE(station.LastTestedEmployee.IsNone());
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(station.config.ComboComport, 2);
    // The title suffix lies inside the configuration that is read anew, yet it has to survive,
    // unlike the employee list, the entered password and the last tested employee.
    EXPECT_EQ(station.config.TitleSuffix, " ESD PROTECTION TEST LOG");
}

}  // namespace
}  // namespace tribolog
