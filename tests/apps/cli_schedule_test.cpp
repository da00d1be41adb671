// tribolog-cli schedule check, run as the built program in a fresh program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "station/file_util.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Runs the command as a child process and compares its exit status and captured text with exact
// expectations. RunScheduleCli forks, sends the child's stdout and stderr to two files in the
// test's temporary directory, waits for it to end and then reads both back into a RunResult. The
// tests expect status 0 for a clean schedule, 1 for a bad or unopenable one and 2 for wrong usage.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

RunResult RunScheduleCli(const test::TempDir& dir, const std::vector<std::string>& args) {
    const std::string outPath = dir.File(".cli-out"), errPath = dir.File(".cli-err");
    pid_t pid = ::fork();
    if (pid == 0) {
        // Entering the directory first lets a bare name such as other.txt resolve there. Failures
        // before the command runs exit with 126 or 127, apart from the statuses the tests expect.
        if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("LC_ALL", "C", 1);
        std::string program = std::string(TRIBOLOG_BIN_DIR) + "/tribolog-cli";
        std::vector<std::string> copy{program, "schedule", "check"};
        copy.insert(copy.end(), args.begin(), args.end());
        // The pointers lead into the strings of copy, so copy must not change once this loop
        // starts; execv needs the closing null.
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    RunResult result;
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A child killed by a signal has no exit status and yields -1, which no test expects.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    ReadWholeFile(outPath, result.out);
    ReadWholeFile(errPath, result.err);
    DeleteFile(outPath);
    DeleteFile(errPath);
    return result;
}

TEST(CliScheduleCheck, PrintsTheCanonicalFormOfTheScheduleFile) {
    test::TempDir dir;
    dir.Write("genreports.txt",
              "; reports\r\nmo,we 7:30 ex Line2 boss@example.com 3/14/2005 7:30:00\r\n"
              "fr 6:00 da\r\n\r\n");
    const RunResult result = RunScheduleCli(dir, {});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "; reports\n"
              "MoWe           07:30 Exception   Line2    boss@example.com 3/14/2005 07:30\n"
              "Fr             06:00 DailyLog    ALL      no  \n");
    EXPECT_EQ(result.err.find("line"), std::string::npos) << result.err;
}

TEST(CliScheduleCheck, AGrammarErrorGoesToStderrAfterTheLinesReadSoFar) {
    test::TempDir dir;
    // The third line has no colon in its time. Its day was already read, so the output ends with
    // Mo at 00:00, and the fourth line is never reached.
    dir.Write("other.txt", "; a\r\nsu 1:00 co ALL x@y\r\nmo 0800 ex\r\nmo 1:00 ex\r\n");
    const RunResult result = RunScheduleCli(dir, {"other.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Did not find a time in line  3\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "; a\nSu             01:00 Combiner    ALL      x@y \nMo             00:00" +
                              std::string(23, ' ') + "\n");
}

TEST(CliScheduleCheck, MissingFileAndBadUsage) {
    test::TempDir dir;
    const RunResult missing = RunScheduleCli(dir, {"nothing.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(" Error opening to read the file nothing.txt"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(RunScheduleCli(dir, {"a", "b"}).status, 2);
}

}  // namespace
}  // namespace tribolog
