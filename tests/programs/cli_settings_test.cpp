// tribolog-cli settings show / settings rewrite, run as the built program in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "base/file_util.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "support/run_program.h"
#include "support/settings_file_text.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::MakeIni;
using test::RunCli;
using test::RunResult;
using test::SettingsData;

// "Name=value" lines of `settings show` as a map.
std::map<std::string, std::string> ShownValues(const std::string& out) {
    // Splits each line at its first '=', so a value may itself contain one. Blanks are kept,
    // because the tests compare values such as " 0 " and "-1 " as they were written. A name that
    // occurs twice keeps its last value.
    std::map<std::string, std::string> values;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        std::string line = out.substr(pos, end - pos);
        values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        // A last line without a newline gives npos, and the jump to out.size() ends the loop; end
        // + 1 would wrap to 0 and start over. For "A=1\nB=2" pos goes 0, 4, 7.
        pos = end == std::string::npos ? out.size() : end + 1;
    }
    return values;
}

TEST(CliSettings, ShowPrintsEverySettingAsWrittenThenThePaths) {
    test::TempDir dir;
    dir.Write("TRIBOLOG.INI", SettingsData("legacy_short.ini"));
    RunResult r = RunCli(dir, {"settings", "show"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 52);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    // The two lines take 16 and 20 characters, 36 together. The blank after '=' is part of the
    // value, in the place where a minus sign would stand.
    EXPECT_EQ(r.out.substr(0, 36), "ComboComport= 2\nPrinterFontSize= 10\n");
    auto v = ShownValues(r.out);
    EXPECT_EQ(v["CompanyName"], "Old Plant");
    EXPECT_EQ(v["BarcodeUseLastChars"], " 0 ");
    EXPECT_EQ(v["WristRMinDefault"], "-1 ");
    EXPECT_EQ(v["UnknownIdMessage"], "");
    EXPECT_EQ(v["EmailAttachments"], "3");
    // The temporary directory's path already ends in a slash, as the file paths built from it here
    // show.
    EXPECT_EQ(v["LogDir"], dir.Path());
    EXPECT_EQ(v["IniPath"], dir.Path() + "TRIBOLOG.INI");
    EXPECT_EQ(v["NamesPath"], dir.Path() + "NAMES.TXT");
    EXPECT_EQ(v["LogPath"], dir.Path() + "LOG.TXT");
    // The legacy clear-text password is never shown; its stored form is.
    // (The hash's hex digits may spell "abc" by chance, so it is taken out before looking.)
    std::string withoutHash = r.out;
    if (auto at = withoutHash.find(v["AdminPassword"]); at != std::string::npos && !v["AdminPassword"].empty())
        withoutHash.erase(at, v["AdminPassword"].size());
    EXPECT_EQ(withoutHash.find("abc"), std::string::npos);
    EXPECT_TRUE(IsHashedPassword(v["AdminPassword"]));
    // The stored form is checked by verifying the known password against it, not by comparing it
    // with a fixed text.
    EXPECT_TRUE(VerifyPassword("abc", v["AdminPassword"]));
    // show writes nothing.
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), SettingsData("legacy_short.ini"));
}

TEST(CliSettings, RewriteOfALegacyFileHashesItsPasswordAndWritesTheWholeLayout) {
    test::TempDir dir;
    dir.Write("TRIBOLOG.INI", SettingsData("legacy_short.ini"));
    RunResult r = RunCli(dir, {"settings", "rewrite"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string written = dir.Read("TRIBOLOG.INI");
    size_t line7 = 0;
    for (int i = 0; i < 6; ++i) line7 = written.find("\r\n", line7) + 2;
    std::string password = written.substr(line7, written.find(',', line7) - line7);
    EXPECT_TRUE(VerifyPassword("abc", password));
    std::string expected = SettingsData("legacy_short.rewritten.ini");
    // The reference file holds placeholders for the two values it cannot know: the temporary
    // directory and the password hash just read from the output. With both filled in, the whole
    // file can be compared at once.
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"@APPDIR@", dir.Path()}, {"@ADMINPASSWORD@", password}}) {
        // Replaces every occurrence, searching from the beginning each time. The loop ends because
        // the inserted text does not contain the placeholder.
        for (size_t at; (at = expected.find(from)) != std::string::npos;) expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(written, expected);
}

// German number format has a decimal comma. The font size 8.25 must be read and written with a
// point all the same, or the file would change under a station with that locale.
TEST(CliSettings, RewriteUnderAGermanLocaleKeepsTheReferenceFileByteForByte) {
    test::TempDir dir;
    const std::string reference = SettingsData("full.ini");
    dir.Write("TRIBOLOG.INI", reference);
    RunResult r = RunCli(dir, {"settings", "rewrite"}, "de_DE.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Read("TRIBOLOG.INI"), reference);
    EXPECT_EQ(ShownValues(RunCli(dir, {"settings", "show"}, "de_DE.UTF-8").out)["PrinterFontSize"], " 8.25");
}

// The key in values is the number of the line that is set, and the same number finds the comment
// that follows the value in the written file.
TEST(CliSettings, RewriteClampsAndNormalizes) {
    struct Case {
        std::map<int, std::string> values;
        std::string name;
        std::string written;
    };
    // Values out of range end at a limit: RetestSeconds 45 becomes 30 and -3 becomes 0,
    // EmployeeSelectionType 7 becomes 4. The default unknown-Id message is written as an empty
    // value, so a stored text means that the message was changed.
    const Case cases[] = {
        {{{44, "8"}}, "EmailAttachments", "3"},
        {{{44, "13"}}, "EmailAttachments", "5"},
        {{{37, "45"}}, "RetestSeconds", "30"},
        {{{37, "-3"}}, "RetestSeconds", "0"},
        {{{42, "7"}}, "EmployeeSelectionType", "4"},
        {{{31, "5"}}, "ShowLastPerson", "1"},
        {{{41, std::string(kDefaultUnknownIdMessage)}}, "UnknownIdMessage", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.values.begin()->second);
        test::TempDir dir;
        dir.Write("TRIBOLOG.INI", MakeIni(49, c.values));
        ASSERT_EQ(RunCli(dir, {"settings", "rewrite"}).status, 0);
        int n = c.values.begin()->first;
        std::string written = dir.Read("TRIBOLOG.INI");
        // The search includes the line break before the value and the one after the comment, so it
        // matches a whole line: an expected 3 is not found inside 13.
        EXPECT_NE(written.find("\r\n" + c.written + SettingComment(n) + "\r\n"), std::string::npos) << written;
    }
}

TEST(CliSettings, ModeStoredInLinesNineAndTen) {
    const std::pair<std::map<int, std::string>, std::string> cases[] = {
        {{{9, "-1"}}, "1"},
        {{{9, "-1"}, {10, "-1"}}, "2"},
    };
    for (const auto& [values, mode] : cases) {
        test::TempDir dir;
        dir.Write("TRIBOLOG.INI", MakeIni(10, values));
        auto v = ShownValues(RunCli(dir, {"settings", "show"}).out);
        EXPECT_EQ(v["EmployeeSelectionType"], mode);
        EXPECT_EQ(v["DontShowNamesFlag"], "-1");
        // A zero flag is shown as " 0", with a blank in the sign's place, and a set flag as "-1".
        EXPECT_EQ(v["UseBadgeToIdentifyFlag"], mode == "2" ? "-1" : " 0");
    }
}

TEST(CliSettings, MissingFileWarnsButTheCommandSucceeds) {
    test::TempDir dir;
    // Both commands must print exactly this line and still exit with 0: a missing settings file
    // means defaults, not failure.
    const std::string warning = "Error opening " + dir.Path() + "TRIBOLOG.INI.  Will use default values\n";
    RunResult show = RunCli(dir, {"settings", "show"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.err, warning);
    EXPECT_EQ(ShownValues(show.out)["ComboComport"], " 1");

    RunResult rewrite = RunCli(dir, {"settings", "rewrite"});
    EXPECT_EQ(rewrite.status, 0);
    EXPECT_EQ(rewrite.err, warning);
    const std::string created = dir.Read("TRIBOLOG.INI");
    // Rewriting without a file creates one from the defaults in the full layout, 50 lines long.
    EXPECT_EQ(std::count(created.begin(), created.end(), '\n'), 50);
}

TEST(CliSettings, WriteFailureIsReportedWithExitOne) {
    test::TempDir dir;
    // A directory cannot be opened as a file for writing even by root, whom a read-only file would
    // not stop.
    ASSERT_EQ(::mkdir(dir.File("TRIBOLOG.INI").c_str(), 0700), 0);  // a folder where the file belongs
    RunResult r = RunCli(dir, {"settings", "rewrite"});
    EXPECT_EQ(r.status, 1);
    // The order of the messages follows the work: reading fails first and falls back to defaults,
    // then writing fails. Only the second makes the exit status 1.
    EXPECT_EQ(r.err, "Error opening " + dir.Path() + "TRIBOLOG.INI.  Will use default values\n" + "Error writing " +
                         dir.Path() + "TRIBOLOG.INI\n");
}

TEST(CliFramework, BadUsageExitsTwoWithUsageText) {
    test::TempDir dir;
    // The cases are no command, an unknown one, an incomplete one, a surplus word, month 13, a
    // date without a time, and an option without its value.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"bogus"},
        {"settings"},
        {"settings", "show", "extra"},
        {"--as-of", "13/01/2004 10:00:00", "settings", "show"},
        {"--as-of", "03/15/2004", "settings", "show"},
        {"--as-of"},
    };
    for (const auto& args : bad) {
        RunResult r = RunCli(dir, args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tribolog-cli"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // The counterpart of the refused dates: with date and time complete the same command runs. Its
    // directory has no settings file, which gives a warning but not an error status.
    RunResult ok = RunCli(dir, {"--as-of", "03/15/2004 08:30:00", "settings", "show"});
    EXPECT_EQ(ok.status, 0);
    RunResult help = RunCli(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("settings rewrite"), std::string::npos);
}

}  // namespace
}  // namespace tribolog
