// tribolog-cli schedule check, run as the built program in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "base/file_util.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunResult;

// `tribolog-cli schedule check ARGS...` in the test's program directory.
RunResult RunScheduleCli(const test::TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> words{"schedule", "check"};
    words.insert(words.end(), args.begin(), args.end());
    return test::RunCli(dir, words);
}

TEST(CliScheduleCheck, PrintsTheCanonicalFormOfTheScheduleFile) {
    test::TempDir dir;
    // The input is loose on purpose: lower-case codes, hours without a leading zero, a time with
    // seconds and a blank last line. In the expected output 7:30 becomes 07:30, the seconds and
    // the blank line are gone, and the second entry's absent group and address are filled in as
    // ALL and no.
    dir.Write("genreports.txt",
              "; reports\r\nmo,we 7:30 ex Line2 boss@example.com 3/14/2005 7:30:00\r\n"
              "fr 6:00 da\r\n\r\n");
    const RunResult result = RunScheduleCli(dir, {});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "; reports\n"
              "MoWe           07:30 Exception   Line2    boss@example.com 3/14/2005 07:30\n"
              "Fr             06:00 DailyLog    ALL      no  \n");
    // Grammar errors name the line they occur in, so the word must not turn up for a valid file.
    EXPECT_EQ(result.err.find("line"), std::string::npos) << result.err;
}

TEST(CliScheduleCheck, AGrammarErrorGoesToStderrAfterTheLinesReadSoFar) {
    test::TempDir dir;
    dir.Write("other.txt", "; a\r\nsu 1:00 co ALL x@y\r\nmo 0800 ex\r\nmo 1:00 ex\r\n");
    const RunResult result = RunScheduleCli(dir, {"other.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Did not find a time in line  3\n"), std::string::npos) << result.err;
    // The faulty entry is still printed with what was read of it: the day, a zero time and blanks
    // for the remaining columns.
    EXPECT_EQ(result.out, "; a\nSu             01:00 Combiner    ALL      x@y \nMo             00:00" +
                              std::string(23, ' ') + "\n");
}

TEST(CliScheduleCheck, MissingFileAndBadUsage) {
    test::TempDir dir;
    const RunResult missing = RunScheduleCli(dir, {"nothing.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(" Error opening to read the file nothing.txt"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
    // Two file names are a usage error, unlike one name that cannot be opened.
    EXPECT_EQ(RunScheduleCli(dir, {"a", "b"}).status, 2);
}

}  // namespace
}  // namespace tribolog
