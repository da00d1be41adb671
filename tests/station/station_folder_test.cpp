// The station folder of --user-station: where it is, and that the first start makes it whole from the demo
// station while a folder that exists is never touched.
#include "station/station_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/file_util.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Checks how the station folder is derived from two environment values and how it is first filled.
// The path function is tested with plain arguments, where a null pointer stands for an unset
// variable. The fixture tests then prepare a folder from a small demo station in a temporary
// directory and look at what is on disk afterwards.
TEST(StationFolder, UserFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/jane", "/home/jane", "/data/jane/tribolog/station"},
        {nullptr, "/home/jane", "/home/jane/.local/share/tribolog/station"},
        {"", "/home/jane", "/home/jane/.local/share/tribolog/station"},
        // A relative XDG_DATA_HOME is not to be used.
        {"data", "/home/jane", "/home/jane/.local/share/tribolog/station"},
        {nullptr, nullptr, ""},
        {"data", "home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserStationFolder(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// dir has to stay the first member, since the other two are initialized from it in order of
// declaration.
struct UserStationFixture : ::testing::Test {
    test::TempDir dir;
    std::string seed = dir.File("demo");
    std::string folder = dir.File("home/.local/share/tribolog/station");

    void SetUp() override {
        // Only the demo folder is made. No parent of the station folder exists yet, so preparing
        // it has to create the whole chain.
        ASSERT_EQ(::mkdir(seed.c_str(), 0755), 0);
        ASSERT_TRUE(ReplaceFile(seed + "/TRIBOLOG.INI", "demo settings\r\n"));
        ASSERT_TRUE(ReplaceFile(seed + "/Names.txt", "demo names\r\n"));
    }
};

TEST_F(UserStationFixture, FirstStartCopiesTheDemoStationAndLeavesNothingElse) {
    const auto prepared = PrepareUserStation(folder, seed);
    ASSERT_TRUE(prepared) << prepared.Message();
    EXPECT_EQ(dir.Read("home/.local/share/tribolog/station/TRIBOLOG.INI"), "demo settings\r\n");
    EXPECT_EQ(dir.Read("home/.local/share/tribolog/station/Names.txt"), "demo names\r\n");
    // The parent may hold nothing but the finished folder, so any working copy made beside it must
    // be gone.
    EXPECT_EQ(ListDirectory(dir.File("home/.local/share/tribolog")), std::vector<std::string>{"station"});
}

TEST_F(UserStationFixture, AnExistingStationIsNeverOverwritten) {
    ASSERT_TRUE(PrepareUserStation(folder, seed));
    ASSERT_TRUE(ReplaceFile(folder + "/TRIBOLOG.INI", "the plant's settings\r\n"));
    // One file is changed and one removed: the second call must neither restore the old text nor
    // fill the gap from the demo.
    ASSERT_TRUE(DeleteFile(folder + "/Names.txt"));
    const auto again = PrepareUserStation(folder, seed);
    ASSERT_TRUE(again) << again.Message();
    EXPECT_EQ(dir.Read("home/.local/share/tribolog/station/TRIBOLOG.INI"), "the plant's settings\r\n");
    EXPECT_FALSE(FileExists(folder + "/Names.txt"));
}

TEST_F(UserStationFixture, WithoutAnInstalledDemoTheFolderStartsEmpty) {
    const auto prepared = PrepareUserStation(folder, dir.File("not-installed"));
    ASSERT_TRUE(prepared) << prepared.Message();
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(ListDirectory(folder).empty());
}

TEST_F(UserStationFixture, AFolderThatCannotBeMadeIsReported) {
    // A plain file takes the place of the topmost parent, so no folder can be created below it.
    ASSERT_TRUE(ReplaceFile(dir.File("home"), "a file where a folder belongs"));
    const auto prepared = PrepareUserStation(folder, seed);
    EXPECT_FALSE(prepared);
    EXPECT_NE(prepared.Message().find(folder), std::string::npos) << prepared.Message();
}

}  // namespace
}  // namespace tribolog
