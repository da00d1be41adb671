// The standard options every program takes: which words they take, what they leave to the program, and the
// mistakes they refuse.
#include "base/standard_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tribolog {
namespace {

using Words = std::vector<std::string>;

struct Case {
    const char* what;
    Words args;
    FolderOptions folder;
    bool help, version, userStation;
    std::string dir;
    Words rest;
    bool error;
};

void Check(const Case& c, const StandardOptions& o) {
    EXPECT_EQ(o.help, c.help) << c.what;
    EXPECT_EQ(o.version, c.version) << c.what;
    EXPECT_EQ(o.userStation, c.userStation) << c.what;
    EXPECT_EQ(o.dir, c.dir) << c.what;
    EXPECT_EQ(o.rest, c.rest) << c.what;
    EXPECT_EQ(!o.error.empty(), c.error) << c.what << ": " << o.error;
}

TEST(StandardOptions, LeadingOptionsLeaveTheProgramsOwnWords) {
    constexpr auto kNone = FolderOptions::None;
    constexpr auto kDir = FolderOptions::Dir;
    constexpr auto kBoth = FolderOptions::DirOrUserStation;
    const std::vector<Case> cases = {
        {"nothing", {}, kBoth, false, false, false, "", {}, false},
        {"help", {"--help"}, kNone, true, false, false, "", {}, false},
        {"short help", {"-h"}, kDir, true, false, false, "", {}, false},
        {"version", {"--version"}, kNone, false, true, false, "", {}, false},
        {"dir and value", {"--dir", "/srv/st", "/i"}, kDir, false, false, false, "/srv/st", {"/i"}, false},
        {"dir=value", {"--dir=/srv/st", "a.txt"}, kDir, false, false, false, "/srv/st", {"a.txt"}, false},
        {"later dir wins", {"--dir", "a", "--dir", "b"}, kDir, false, false, false, "b", {}, false},
        {"user station", {"--user-station", "/c"}, kBoth, false, false, true, "", {"/c"}, false},
        {"options stop at the first other word",
         {"a.txt", "--dir", "x"},
         kBoth,
         false,
         false,
         false,
         "",
         {"a.txt", "--dir", "x"},
         false},
        {"companion switches stay", {"/?", "--help"}, kBoth, false, false, false, "", {"/?", "--help"}, false},
        {"dir without a folder", {"--dir"}, kDir, false, false, false, "", {}, true},
        {"dir= without a folder", {"--dir="}, kDir, false, false, false, "", {}, true},
        {"dir does not swallow the next option", {"--dir", "--help"}, kDir, true, false, false, "", {}, true},
        {"dir and user station together", {"--dir", "x", "--user-station"}, kBoth, false, false, true, "x", {}, true},
        {"emulators take no folder", {"--dir", "x"}, kNone, false, false, false, "", {"--dir", "x"}, false},
        {"user station only with a desktop entry",
         {"--user-station"},
         kDir,
         false,
         false,
         false,
         "",
         {"--user-station"},
         false},
    };
    for (const Case& c : cases) Check(c, ParseLeadingStandardOptions(c.args, c.folder));
}

TEST(StandardOptions, AnywhereTakesThemBetweenOtherWords) {
    // The station: Qt's options may stand before, between and after them.
    const StandardOptions o = ParseStandardOptionsAnywhere(
        {"-platform", "offscreen", "--dir", "/srv/st", "-style", "fusion"}, FolderOptions::DirOrUserStation);
    Check({"anywhere", {}, {}, false, false, false, "/srv/st", {"-platform", "offscreen", "-style", "fusion"}, false},
          o);
    const StandardOptions bad = ParseStandardOptionsAnywhere({"-reverse", "--dir"}, FolderOptions::Dir);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_EQ(bad.rest, Words{"-reverse"});
}

TEST(StandardOptions, TakeOneLeavesOtherWordsUntouched) {
    // tribolog-cli mixes its own --as-of with them.
    StandardOptions o;
    const Words args = {"--as-of", "03/15/2004 08:00:00", "--dir", "/srv/st", "report"};
    EXPECT_EQ(TakeStandardOption(args, 0, FolderOptions::Dir, o), 0u);
    EXPECT_EQ(TakeStandardOption(args, 2, FolderOptions::Dir, o), 2u);
    EXPECT_EQ(o.dir, "/srv/st");
    EXPECT_EQ(TakeStandardOption(args, 5, FolderOptions::Dir, o), 0u);
}

TEST(StandardOptions, HelpListsExactlyTheOptionsTaken) {
    EXPECT_EQ(StandardOptionsHelp(FolderOptions::None).find("--dir"), std::string::npos);
    EXPECT_NE(StandardOptionsHelp(FolderOptions::Dir).find("--dir DIR"), std::string::npos);
    EXPECT_EQ(StandardOptionsHelp(FolderOptions::Dir).find("--user-station"), std::string::npos);
    EXPECT_NE(StandardOptionsHelp(FolderOptions::DirOrUserStation).find("--user-station"), std::string::npos);
    EXPECT_EQ(VersionLine("tribolog-cli"), std::string("tribolog-cli (Tribolog) ") + TRIBOLOG_PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace tribolog
