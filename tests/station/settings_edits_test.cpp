// The settings windows' conversions without windows: commas, number boxes, reader counts, unrecognised-badge bits,
// certification password and typed directories.
#include "station/settings_edits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "station/passwords.h"
#include "station/settings_file.h"
#include "support/scripted_user_interface.h"

namespace tribolog {
namespace {

TEST(GeneralEdits, CommasAreReportedAndReplacedByBlanks) {
    StationConfig c;
    test::ScriptedUserInterface ui;
    // Starting from the current settings fills the boxes the test does not touch, so applying them
    // reports nothing of its own.
    GeneralEdits e = GeneralEditsFrom(c);
    e.CompanyName = "Acme, Inc.";
    e.WelcomeMessage = "Hi, there";
    e.ScanBadgeMessage = "Scan,now";
    ApplyGeneralEdits(e, c, ui);
    EXPECT_EQ(c.CompanyName, "Acme  Inc.");
    EXPECT_EQ(c.WelcomeMessage, "Hi  there");
    EXPECT_EQ(c.ScanBadgeMessage, "Scan now");
    // The whole list is compared, so both the wording and the order of the messages count.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Sorry, commas are not allowed in the company name.",
                                                    "Sorry, commas are not allowed in the welcome message.",
                                                    "Sorry, commas are not allowed in the scan badge message."}));
    // The file still has one value per line after the change.
    for (const std::string& line : FormatSettingsLines(c)) {
        // That one comma parts the name from the value; a second one would cut the value short on
        // the next read.
        EXPECT_LE(std::count(line.begin(), line.end(), ','), 1) << line;
    }
}

TEST(GeneralEdits, CommasInPathsAndWorkGroupCannotShiftTheFile) {
    StationConfig c;
    test::ScriptedUserInterface ui;
    GeneralEdits e = GeneralEditsFrom(c);
    e.IgnoreWorkGroup = "A,B";
    e.AltViewerPath = "/usr/bin/view,er";
    ApplyGeneralEdits(e, c, ui);
    EXPECT_EQ(c.IgnoreWorkGroup, "A B");
    EXPECT_EQ(c.AltViewerPath, "/usr/bin/view er");
    // One message for each of the two fields; only the number of messages is checked here, not
    // their wording.
    EXPECT_EQ(ui.shown.size(), 2u);
}

// One row of typed texts, each followed by the value expected in the settings after applying.
struct NumberCase {
    const char* retest;
    int retestSeconds;
    const char* tag;
    int tagType;
    const char* port;
    int comboComport;
    const char* fontSize;
    float printerFontSize;
};

class GeneralNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GeneralNumbers, ConvertOrFallBack) {
    StationConfig c;
    // Set to a port no row types, so a 3 afterwards can only mean the old port was kept.
    c.ComboComport = 3;
    test::ScriptedUserInterface ui;
    GeneralEdits e = GeneralEditsFrom(c);
    e.RetestSeconds = GetParam().retest;
    e.TagType = GetParam().tag;
    e.ComPort = GetParam().port;
    e.PrinterFontSize = GetParam().fontSize;
    // The same in every row: text that is no number gives 0 minutes.
    e.PasswordMinutes = "abc";
    ApplyGeneralEdits(e, c, ui);
    EXPECT_EQ(c.RetestSeconds, GetParam().retestSeconds);
    EXPECT_EQ(c.TagType, GetParam().tagType);
    EXPECT_EQ(c.ComboComport, GetParam().comboComport);
    EXPECT_FLOAT_EQ(c.PrinterFontSize, GetParam().printerFontSize);
    EXPECT_EQ(c.PasswordMinutes, 0);
    // Falling back or limiting a number happens silently, unlike replacing a comma.
    EXPECT_TRUE(ui.shown.empty());
}

// Retest seconds are held to 0 to 30 and cut to whole numbers: "45" gives 30, "-5" gives 0, "12.9"
// gives 12. The tag type is rounded instead, so "1.6" gives 2. An unusable port, "x" or "99999",
// keeps the 3 set before, while an unreadable or empty font size gives 7.5.
INSTANTIATE_TEST_SUITE_P(Boxes, GeneralNumbers,
                         ::testing::Values(NumberCase{"45", 30, "1", 1, "2", 2, "9", 9.0f},
                                           NumberCase{"-5", 0, "1.6", 2, "2.4", 2, "8.5", 8.5f},
                                           NumberCase{"x", 0, "x", 0, "x", 3, "big", 7.5f},
                                           NumberCase{"12.9", 12, "", 0, "99999", 3, "", 7.5f}));

TEST(SelectionEdits, ModeSetsTheIdentificationFlagsAndOutOfRangeReaderShowsAsKeyboard) {
    StationConfig c;
    c.BarCodeFlag = ReaderKindFromNumber(9);
    SelectionEdits e = SelectionEditsFrom(c);
    EXPECT_EQ(e.BarCodeFlag, ReaderKind::Keyboard);
    e.EmployeeSelectionType = IdentificationMode::TypeId;
    e.ShowLastPerson = true;
    ApplySelectionEdits(e, c);
    // The 9 is gone from the settings now: applying writes back the Keyboard that was shown, even
    // though nobody changed that box.
    EXPECT_EQ(c.BarCodeFlag, ReaderKind::Keyboard);
    // Ticked flags are stored as -1 and cleared ones as 0, so code comparing them with 1 would
    // miss them.
    EXPECT_EQ(c.ShowLastPerson, -1);
    EXPECT_EQ(c.EmployeeSelectionType, IdentificationMode::TypeId);
    // The four flags below follow from the mode alone; TypeId hides the names and identifies by
    // ID, with badge and name left at 0.
    EXPECT_EQ(c.DontShowNamesFlag, -1);
    EXPECT_EQ(c.UseIdToIdentifyFlag, -1);
    EXPECT_EQ(c.UseBadgeToIdentifyFlag, 0);
    EXPECT_EQ(c.UseNameToIdentifyFlag, 0);
}

// What is chosen and typed, then the two signed counts expected in the settings.
struct ReaderCase {
    ReaderCharsOption option;
    const char* use;
    const char* skip;
    bool skipLast;
    int useLast;
    int skipChars;
};

class ReaderCounts : public ::testing::TestWithParam<ReaderCase> {};

// Stores the edits, then builds them anew from the settings, so the two directions have to agree
// on what the signs mean.
TEST_P(ReaderCounts, StoreAndShowAgain) {
    const ReaderCase& p = GetParam();
    StationConfig c;
    c.ProximityComport = 2;
    test::ScriptedUserInterface ui;
    ReaderEdits e = ReaderEditsFrom(c);
    e.Option = p.option;
    e.UseChars = p.use;
    e.SkipChars = p.skip;
    e.SkipLast = p.skipLast;
    ApplyReaderEdits(e, c, ui);
    EXPECT_EQ(c.BarcodeUseLastChars, p.useLast);
    EXPECT_EQ(c.BarcodeSkipChars, p.skipChars);
    ReaderEdits again = ReaderEditsFrom(c);
    // The option is not stored itself but worked out from the counts. With both at 0 it cannot be
    // told apart: Last with "abc" and All both end as 0 and 0, so those rows skip this check.
    if (p.useLast != 0 || p.skipChars != 0) {
        EXPECT_EQ(again.Option, p.option);
    }
    // The tick lives only in the sign of the skip count. All with the box ticked stores 0, so it
    // reopens unticked.
    EXPECT_EQ(again.SkipLast, p.skipChars < 0);
}

// Only Middle keeps a skip count, made negative when skipping from the end: "4" and "2" ticked
// give 4 and -2. First is held as a negative use count, here -6, and Last as a positive one, so
// the "3" typed in those rows is dropped.
INSTANTIATE_TEST_SUITE_P(Options, ReaderCounts,
                         ::testing::Values(ReaderCase{ReaderCharsOption::Middle, "4", "2", true, 4, -2},
                                           ReaderCase{ReaderCharsOption::Middle, "4", "2", false, 4, 2},
                                           ReaderCase{ReaderCharsOption::First, "-6", "3", false, -6, 0},
                                           ReaderCase{ReaderCharsOption::Last, "5", "3", false, 5, 0},
                                           ReaderCase{ReaderCharsOption::All, "5", "3", true, 0, 0},
                                           ReaderCase{ReaderCharsOption::Last, "abc", "", false, 0, 0}));

TEST(ReaderEdits, MiddleReopensWithItsCounts) {
    StationConfig c;
    c.BarcodeUseLastChars = 4;
    c.BarcodeSkipChars = -2;
    ReaderEdits e = ReaderEditsFrom(c);
    EXPECT_EQ(e.Option, ReaderCharsOption::Middle);
    EXPECT_EQ(e.UseChars, "4");
    // The box shows the count without its sign; the sign moves to SkipLast.
    EXPECT_EQ(e.SkipChars, "2");
    EXPECT_TRUE(e.SkipLast);
}

TEST(ReaderEdits, SamePortsAreReportedButKeptAndTooManyMiddleBitsAreRefused) {
    StationConfig c;
    c.ComboComport = 1;
    test::ScriptedUserInterface ui;
    ReaderEdits e = ReaderEditsFrom(c);
    e.ProxComPort = "1";
    e.ProxSkipBits = "x";
    e.ProxUseMiddleBits = "29";
    // The check returns the message to show, or an empty string when the edits may be applied. 28
    // is the highest count accepted.
    EXPECT_EQ(CheckReaderEdits(e), kProxMiddleBitsTooMany);
    e.ProxUseMiddleBits = "28";
    EXPECT_EQ(CheckReaderEdits(e), "");
    // The reader port now equals the tester's port 1, which brings a message but does not stop the
    // port from being stored.
    ApplyReaderEdits(e, c, ui);
    EXPECT_EQ(c.ProximityComport, 1);
    EXPECT_EQ(c.SkipProxBits, 0);  // not a number: unchanged
    EXPECT_EQ(c.UseProxMiddleBits, 28);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kReaderPortSameAsTester});
}

TEST(UnknownIdEdits, OtherBitsWithoutTheFirstRemindAndAddIt) {
    StationConfig c;
    test::ScriptedUserInterface ui;
    UnknownIdEdits e = UnknownIdEditsFrom(c);
    e.AskName = true;
    ApplyUnknownIdEdits(e, c, ui);
    // AskName alone would be 2; the missing Allow bit, 1, is added, which makes 3.
    EXPECT_EQ(c.AddUnknownId, 3);
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{" You must have AllowUnrecognizedIDs checked if any others are checked."});

    UnknownIdEdits back = UnknownIdEditsFrom(c);
    EXPECT_TRUE(back.Allow);
    EXPECT_TRUE(back.AskName);
    EXPECT_FALSE(back.AllowNameChange);
}

TEST(UnknownIdEdits, LimitsMessageAndWorkGroup) {
    StationConfig c;
    c.WristRMaxDefault = 35;
    test::ScriptedUserInterface ui;
    UnknownIdEdits e = UnknownIdEditsFrom(c);
    EXPECT_EQ(e.WristHi, "35");
    // A limit of -1 appears in the box as the word DipSw, and typing that word stores -1 again.
    EXPECT_EQ(e.WristLo, "DipSw");
    e.WristHi = "DipSw";
    e.WristLo = ".5";
    // A typed -1 and an empty box both end as -1, the same as DipSw.
    e.FootHi = "-1";
    e.FootLo = "";
    e.UnknownIdMessage = "Not found, see boss";
    e.WorkGroup = "QA,1";
    e.WristRequired = false;
    ApplyUnknownIdEdits(e, c, ui);
    EXPECT_EQ(c.WristRMaxDefault, -1);
    EXPECT_FLOAT_EQ(c.WristRMinDefault, 0.5f);
    EXPECT_EQ(c.FootRMaxDefault, -1);
    EXPECT_EQ(c.FootRMinDefault, -1);
    EXPECT_EQ(c.UnknownIdMessage, "Not found  see boss");
    EXPECT_EQ(c.DefaultWorkGroup, "QA 1");
    EXPECT_EQ(c.WristRequiredDefault, 0);
    // The foot box was left as it came, so its flag stays -1 while the wrist flag drops to 0.
    EXPECT_EQ(c.FootRequiredDefault, -1);
    const std::vector<std::string> texts = ui.Texts();
    // Searches the messages instead of comparing the whole list, so others shown by the same call
    // do not matter.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sorry, commas are not allowed in the unknown id message."),
              texts.end());
}

TEST(CertificationEdits, PasswordIsStoredHashedAndAnEmptyBoxKeepsIt) {
    StationConfig c;
    c.CertExpiredAccess = 7;
    CertificationEdits e = CertificationEditsFrom(c);
    // An access value the window does not offer, such as 7, shows as 0.
    EXPECT_EQ(e.ExpiredAccess, 0);
    EXPECT_EQ(e.Password, "");
    e.ExpiredAccess = 2;
    e.Password = "open sesame";
    e.WarnDays = "30";
    e.WarnIntervalDays = "x";
    // Set after the edits were taken, so the 7 found later shows that "x" leaves the value held at
    // the time of applying.
    c.CertWarnIntervalDays = 7;
    ApplyCertificationEdits(e, c);
    EXPECT_EQ(c.CertExpiredAccess, 2);
    EXPECT_EQ(c.CertWarnDays, 30);
    EXPECT_EQ(c.CertWarnIntervalDays, 7);
    EXPECT_TRUE(IsHashedPassword(c.CertExpiredPassword));
    EXPECT_TRUE(VerifyPassword("open sesame", c.CertExpiredPassword));

    const std::string stored = c.CertExpiredPassword;
    CertificationEdits again = CertificationEditsFrom(c);
    EXPECT_EQ(again.Password, "");  // never shown
    ApplyCertificationEdits(again, c);
    // Hashing the same password again would draw a new salt and change the string, so equality
    // shows the stored value was left alone.
    EXPECT_EQ(c.CertExpiredPassword, stored);
}

TEST(DirectoryEdits, TypedDirectories) {
    // Blanks around the text go and a missing final slash is added; a final backslash also counts
    // as an ending. A lone separator or only blanks gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"  /srv/names  ", "/srv/names/"},
        {"/srv/log/", "/srv/log/"},
        {"C:\\data\\", "C:\\data\\"},
        {"\\", ""},
        {"/", ""},
        {"   ", ""},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(NormalizeTypedDirectory(typed), kept) << typed;
}

TEST(DirectoryEdits, ProgramDirectoryShowsEmpty) {
    StationConfig c;
    c.AppDir = "/opt/station/";
    // A directory equal to AppDir appears as an empty box, while any other path, like the log
    // directory below, appears in full.
    c.NamesDir = c.AppDir;
    c.LogDir = "/srv/log/";
    c.ReportTxtDir = c.AppDir;
    c.ReportCsvDir = c.AppDir;
    DirectoryEdits e = DirectoryEditsFrom(c);
    EXPECT_EQ(e.Names, "");
    EXPECT_EQ(e.Log, "/srv/log/");
}

// "/srv/a,b/" would split the settings line: NamesPath would become "/srv/aNAMES.TXT" on the next read.
TEST(DirectoryEdits, ADirectoryWithACommaIsRefusedAndTheOldOneStays) {
    StationConfig c;
    c.AppDir = "/opt/station/";
    c.NamesDir = "/srv/names/";
    c.LogDir = "/srv/log/";
    test::ScriptedUserInterface ui;
    DirectoryEdits e;
    e.Names = "/srv/a,b/";
    e.Log = "/srv/newlog";
    // Each directory is judged by itself: the refused names directory does not keep the new log
    // directory from being stored with its final slash. A comma here is not turned into a blank,
    // since that would name a different directory.
    ApplyDirectoryEdits(e, c, ui);
    EXPECT_EQ(c.NamesDir, "/srv/names/");
    EXPECT_EQ(c.LogDir, "/srv/newlog/");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Sorry, commas are not allowed in the directory /srv/a,b/."});
}

TEST(SettingsDiffer, SeesChangesButNotRehashing) {
    StationConfig a;
    // Hashing clear text draws a fresh salt each time, so two equal copies would seem different if
    // each were hashed before comparing.
    a.AdminPassword = "legacy";
    StationConfig b = a;
    EXPECT_FALSE(SettingsDiffer(a, b));
    // The number has to differ from the default for RetestSeconds, or the copies would still be
    // equal.
    b.RetestSeconds = 11;
    EXPECT_TRUE(SettingsDiffer(a, b));
}

}  // namespace
}  // namespace tribolog
