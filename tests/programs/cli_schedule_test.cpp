// tribolog-cli schedule check and schedule run, run as the built program in a fresh program directory; the runs
// mail through a real SMTP server on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "base/file_util.h"
#include "smtp_sink.h"
#include "station/site_settings.h"
#include "support/run_program.h"
#include "support/station_settings_file.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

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

// A supervisor's folder whose scheduler mails through `mailUrl`: one test on Monday 15 March 2004 in its log.
class CliScheduleRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sink_.Running()) << "python3 -m aiosmtpd is needed for the mail tests";
        ASSERT_TRUE(test::WriteFolderSettings(dir_.Path(), [](StationConfig& c) { c.EmailAttachments = 1; }));
        dir_.Write("Log.txt", "Doe, Jane, 12-0457, 03-15-2004, 07:01:02, Wok, 1.5, Lok, 2.5, Rok, 3.5\r\n");
        MailTo("smtp://127.0.0.1:" + std::to_string(sink_.Port()));
    }
    void MailTo(const std::string& url) const {
        dir_.Write("SITE.INI", "[mail]\nurl=" + url + "\nfrom=station@example.com\n");
    }
    RunResult RunAt(const std::string& asOf) const { return test::RunCli(dir_, {"schedule", "run", "--as-of", asOf}); }
    std::string Schedule() const { return dir_.Read("GENREPORTS.TXT"); }

    test::SmtpSink sink_;
    test::TempDir dir_;
};

TEST_F(CliScheduleRun, ADueReportIsMailedOnceAndRecorded) {
    dir_.Write("GENREPORTS.TXT",
               "; reports\r\nmo 07:30 da ALL boss@example.com\r\nmo 11:00 ex ALL boss@example.com\r\n");
    // --as-of before the command, as for every command.
    const RunResult first = test::RunCli(dir_, {"--as-of", "03/15/2004 10:00:00", "schedule", "run"});
    EXPECT_EQ(first.status, 0) << first.err;
    const auto mails = sink_.Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "boss@example.com");
    EXPECT_EQ(mails[0].subject, dir_.File("DAILY.TXT") + " for 3/15/2004");
    EXPECT_NE(mails[0].body.find("Doe"), std::string::npos) << mails[0].body;
    EXPECT_NE(mails[0].headers.find("Auto-Submitted: auto-generated"), std::string::npos) << mails[0].headers;
    EXPECT_EQ(Schedule(),
              "; reports\r\nMo             07:30 DailyLog    ALL      boss@example.com 3/15/2004 10:00\r\n"
              "Mo             11:00 Exception   ALL      boss@example.com\r\n");
    EXPECT_EQ(dir_.Read("Mail.log"),
              "2004-03-15 10:00:00 line 2 DailyLog to boss@example.com: started\r\n"
              "2004-03-15 10:00:00 line 2 DailyLog to boss@example.com: done, mailed\r\n");

    // The next minute's run finds it done today.
    const RunResult second = RunAt("03/15/2004 10:01:00");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(sink_.Received().size(), 1u);
    EXPECT_EQ(second.out, "");
}

// A batch file is the site's program: the mail password the command was given in its environment is not its.
TEST_F(CliScheduleRun, ABatchFileDoesNotInheritTheMailPassword) {
    dir_.Write("GENREPORTS.TXT", "mo 07:30 m1\r\n");
    dir_.Write("M1Task.BAT", "env > m1-environment.txt\n");
    ::setenv(kSmtpPasswordVariable, "secret-4711", 1);
    const RunResult run = RunAt("03/15/2004 10:00:00");
    ::unsetenv(kSmtpPasswordVariable);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string environment;
    test::WaitUntil(
        [&] {
            return ReadWholeFile(dir_.File("m1-environment.txt"), environment) &&
                   environment.find("PATH=") != std::string::npos;
        },
        5000);
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    EXPECT_EQ(environment.find("secret-4711"), std::string::npos);
}

// The mail server is down: the line stays due and the run says so with exit 1; the runs of the next minutes leave
// it, and the first one five minutes after the failure mails it. The other lines ran meanwhile.
TEST_F(CliScheduleRun, AFailedMailLeavesTheLineDueAndIsTriedAgainAfterFiveMinutes) {
    dir_.Write("GENREPORTS.TXT", "mo 07:30 da ALL boss@example.com\r\nmo 07:30 m1\r\n");
    dir_.Write("M1Task.BAT", "echo ran > m1-ran.txt\n");
    MailTo("smtp://127.0.0.1:1");
    const RunResult failed = RunAt("03/15/2004 10:00:00");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find(" Error1 sending email to boss@example.com"), std::string::npos) << failed.err;
    EXPECT_EQ(Schedule(),
              "Mo             07:30 DailyLog    ALL      boss@example.com \r\n"
              "Mo             07:30 M1Task      ALL      no            3/15/2004 10:00\r\n");
    EXPECT_NE(dir_.Read("Mail.log").find("10:00:00 line 1 DailyLog to boss@example.com: FAILED: Error1 sending"),
              std::string::npos)
        << dir_.Read("Mail.log");
    // The batch file was started, and not waited for.
    test::WaitUntil([&] { return FileExists(dir_.File("m1-ran.txt")); }, 5000);
    EXPECT_EQ(dir_.Read("m1-ran.txt"), "ran\n");

    MailTo("smtp://127.0.0.1:" + std::to_string(sink_.Port()));
    EXPECT_EQ(RunAt("03/15/2004 10:04:59").status, 0);
    EXPECT_TRUE(sink_.Received().empty());
    const RunResult retried = RunAt("03/15/2004 10:05:00");
    EXPECT_EQ(retried.status, 0) << retried.err;
    ASSERT_EQ(sink_.Received().size(), 1u);
    EXPECT_NE(Schedule().find("boss@example.com 3/15/2004 10:05"), std::string::npos) << Schedule();
    EXPECT_FALSE(FileExists(dir_.File("ScheduleRetry.txt")));
}

// A refused address, for a report and for a job's notice: the failure with the server's reason reaches stderr once.
TEST_F(CliScheduleRun, ARefusedAddressIsToldOnce) {
    dir_.Write("GENREPORTS.TXT", "mo 07:30 da ALL refused@example.com\r\nmo 07:30 m1 ALL refused-too@example.com\r\n");
    const RunResult failed = RunAt("03/15/2004 10:00:00");
    EXPECT_EQ(failed.status, 1);
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = failed.err.find(text); at != std::string::npos; at = failed.err.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("refused@example.com"), 2u) << failed.err;  // the box's words and the server's reason
    EXPECT_EQ(count(" Error1 sending email to refused@example.com"), 1u) << failed.err;
    EXPECT_EQ(count(" Error2 sending message to email address refused-too@example.com"), 1u) << failed.err;
    EXPECT_EQ(count("RCPT failed: 550"), 2u) << failed.err;
    EXPECT_TRUE(sink_.Received().empty());
}

TEST_F(CliScheduleRun, NothingDueAGrammarErrorAndBadUsage) {
    dir_.Write("GENREPORTS.TXT", "mo 11:00 da ALL boss@example.com\r\n");
    const RunResult nothing = RunAt("03/15/2004 10:00:00");
    EXPECT_EQ(nothing.status, 0) << nothing.err;
    EXPECT_EQ(dir_.Read("GENREPORTS.TXT"), "mo 11:00 da ALL boss@example.com\r\n");

    dir_.Write("GENREPORTS.TXT", "mo 07:00 da ALL boss@example.com\r\nmo 0800 ex\r\n");
    const RunResult broken = RunAt("03/15/2004 10:00:00");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("Did not find a time in line  2"), std::string::npos) << broken.err;
    EXPECT_TRUE(sink_.Received().empty());

    EXPECT_EQ(test::RunCli(dir_, {"schedule", "run", "now"}).status, 2);
}

}  // namespace
}  // namespace tribolog
