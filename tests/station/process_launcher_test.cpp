// The launcher starting real programs: argument lists reach the program untouched, batch files run with /bin/sh.
#include "base/process_launcher.h"

#include <gtest/gtest.h>

#include "base/file_util.h"
#include "station/site_settings.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace tribolog {
namespace {

TEST(ProcessLauncher, ArgumentsAreNeverInterpretedByAShell) {
    test::TempDir dir;
    // The launcher is given the name of the variable to keep from the programs it starts.
    ProcessLauncher launcher({kSmtpPasswordVariable});
    const std::string tricky = dir.File("a b;touch injected");
    // The whole path goes over as one argument, so touch makes a single file with a blank and a
    // semicolon in its name. A shell would split it at the blank and run "touch injected" as a
    // second command.
    ASSERT_TRUE(launcher.StartProgram("touch", {tricky}));
    EXPECT_TRUE(test::WaitUntil([&] { return FileExists(tricky); }, 5000));
    EXPECT_FALSE(FileExists(dir.File("injected")));
    // A bare name is looked up in the test's own working folder, where a second command would
    // leave its file if the launcher did not change folders.
    EXPECT_FALSE(FileExists("injected"));
    EXPECT_FALSE(launcher.StartProgram(dir.File("no-such-program"), {}));
}

TEST(ProcessLauncher, BatchFileRunsWithShInItsFolderInAnyLetterCase) {
    test::TempDir dir;
    dir.Write("M1Task.BAT", "echo done > marker.txt\n");
    ProcessLauncher launcher({kSmtpPasswordVariable});
    // Written as M1Task.BAT and asked for as M1TASK.bat, so an exact name match would fail on a
    // case-sensitive file system. The script names marker.txt without a folder, so finding it
    // beside the script shows where it ran.
    ASSERT_TRUE(launcher.StartBatchFile(dir.File("M1TASK.bat")));
    EXPECT_TRUE(test::WaitUntil([&] { return FileExists(dir.File("marker.txt")); }, 5000));
    EXPECT_FALSE(launcher.StartBatchFile(dir.File("M2Task.BAT")));
}

// Batch files, print macros and viewers are the site's programs: the station's mail password is not theirs.
TEST(ProcessLauncher, StartedProgramsDoNotInheritTheMailPassword) {
    test::TempDir dir;
    dir.Write("Report.bat", "env > environment.txt\n");
    ::setenv(kSmtpPasswordVariable, "secret-4711", 1);
    ::setenv("TRIBOLOG_TEST_MARK", "kept", 1);
    ProcessLauncher launcher({kSmtpPasswordVariable});
    ASSERT_TRUE(launcher.StartBatchFile(dir.File("Report.bat")));
    std::string environment;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            // The shell creates environment.txt empty before env fills it, so waiting for the file
            // alone could end too early, and the checks for an absent password would pass on empty
            // text.
            return ReadWholeFile(dir.File("environment.txt"), environment) &&
                   environment.find("TRIBOLOG_TEST_MARK") != std::string::npos;
        },
        5000));
    ::unsetenv(kSmtpPasswordVariable);
    EXPECT_EQ(environment.find("secret-4711"), std::string::npos);
    // The name is looked for too, so the variable has to be gone, not just emptied.
    EXPECT_EQ(environment.find(kSmtpPasswordVariable), std::string::npos);
}

TEST(ProcessLauncher, OpeningAMissingDocumentFails) {
    test::TempDir dir;
    ProcessLauncher launcher({kSmtpPasswordVariable});
    EXPECT_FALSE(launcher.OpenDocument(dir.File("HELP.TXT")));
    EXPECT_FALSE(launcher.OpenDocument("   "));
}

}  // namespace
}  // namespace tribolog
