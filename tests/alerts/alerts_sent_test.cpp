// AlertsSent.txt stays about a week long: a pass drops the lines of days long gone, keeps every other line as it
// stands, never sends again what today's lines hold, and loses no line another process appends meanwhile.
#include "alerts/alerts_sent.h"

#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "alert_fixture.h"
#include "base/file_util.h"
#include "station/log_lock.h"

namespace tribolog::test {
namespace {

using AlertsSentTest = AlertFolderTest;

std::string SentLine(const std::string& key, const Date& day, const std::string& time = "07:00:01") {
    return key + "\tmail coord@example.com\t" + FormatMmDdYyyy(day) + " " + time + "\r\n";
}

// Every line of `text` (with its line end) and how often it occurs.
std::map<std::string, int> LineCounts(const std::string& text) {
    std::map<std::string, int> counts;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find('\n', pos);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        ++counts[text.substr(pos, next - pos)];
        pos = next;
    }
    return counts;
}

TEST_F(AlertsSentTest, YearsOfLinesAreCutToTheLastWeekAndTodaysAlertsAreNotSentAgain) {
    Rules("not_passed_by=07:00\nmail_to=coord@example.com\n");
    Person("Poe", "Pam", "ESD-3");
    ASSERT_EQ(PassAt("07:00").size(), 1u);
    const std::string today = dir_.Read(kAlertsSentName);
    ASSERT_EQ(LineCounts(today).size(), 1u) << today;

    // Three years of a daily alert before it, then the lines a pass keeps whatever their age.
    std::string years, kept;
    for (long back = 3 * 365; back >= 1; --back) {
        const Date day = kAlertDay.AddDays(-back);
        const std::string line = SentLine(FormatMmDdYyyy(day) + " 07:00 not_passed_by", day);
        years += line;
        if (back <= kAlertsSentKeptDays) kept += line;
    }
    const std::string unreadable = "a line of another program\r\nkey\tmail x\t13/45/2026 07:00:00\r\n";
    const std::string tomorrow = SentLine("01/05/2027 07:00 not_passed_by", kAlertDay.AddDays(1));
    const std::string unfinished = "01/04/2027 09:00 cert\tmail coord@example.com\t01/04/20";
    dir_.Write(kAlertsSentName, unreadable + years + tomorrow + today + unfinished);

    sink_->Clear();
    EXPECT_TRUE(PassAt("07:05").empty());
    EXPECT_TRUE(sink_->Received().empty());
    EXPECT_EQ(dir_.Read(kAlertsSentName), unreadable + kept + tomorrow + today + unfinished);

    // Nothing old is left, so the next pass leaves the file alone.
    const auto stamp = FileStamp(dir_.File(kAlertsSentName));
    EXPECT_TRUE(PassAt("07:06").empty());
    EXPECT_EQ(FileStamp(dir_.File(kAlertsSentName)), stamp);
    // Two days later the oldest days go, and the unfinished line stays one of its own: the alert appended after it
    // is found there by the next pass.
    const Date next = kAlertDay.AddDays(2);
    ASSERT_EQ(PassAt("07:00", next).size(), 1u);
    EXPECT_TRUE(PassAt("07:01", next).empty());
    EXPECT_EQ(sink_->Received().size(), 1u);
    const std::string after = dir_.Read(kAlertsSentName);
    EXPECT_EQ(LineCounts(after).count(kept.substr(0, kept.find('\n') + 1)), 0u);
    EXPECT_NE(
        after.find(unfinished + "\r\n01/06/2027 07:00 not_passed_by\tmail coord@example.com\t01/06/2027 07:00:00"),
        std::string::npos)
        << after;
}

// Two other processes append under the folder's alert lock, half of their lines two years old, while passes of
// this one drop the old lines: every new line is there once, and no old one is left.
TEST_F(AlertsSentTest, LinesAppendedByOtherProcessesDuringTheRewritesAreKept) {
    Rules("mail_to=coord@example.com\n");
    std::string years;
    for (long back = 2 * 365; back >= 8; --back) years += SentLine("old", kAlertDay.AddDays(-back));
    dir_.Write(kAlertsSentName, years);
    constexpr int kLines = 400;
    const Date longAgo = kAlertDay.AddDays(-730);
    auto appender = [&](const std::string& who) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        for (int i = 0; i < kLines; ++i) {
            FolderLock lock(dir_.Path(), kAlertsLockName, FolderLock::Mode::Exclusive);
            auto sent = AlertsSent::Load(dir_.Path(), kAlertDay);
            const DateTime when{i % 2 ? longAgo : kAlertDay, TimeOfDay{8, 0, 0}};
            if (!sent || !sent.Value().Record(who + " " + std::to_string(i), "mail x", when)) ::_exit(2);
        }
        ::_exit(0);
    };
    const pid_t one = appender("one"), two = appender("two");
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    int running = 2, passes = 0;
    while (running > 0) {
        PassAt("12:00");
        EXPECT_TRUE(failures_.empty());
        ++passes;
        for (pid_t child : {one, two}) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                --running;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        }
    }
    PassAt("12:00");

    const std::map<std::string, int> counts = LineCounts(dir_.Read(kAlertsSentName));
    for (const std::string who : {"one", "two"}) {
        for (int i = 0; i < kLines; i += 2) {
            const std::string line = who + " " + std::to_string(i) + "\tmail x\t01/04/2027 08:00:00\r\n";
            EXPECT_EQ(counts.count(line) ? counts.at(line) : 0, 1) << line;
        }
    }
    EXPECT_EQ(counts.size(), static_cast<size_t>(kLines)) << passes << " passes";
}

}  // namespace
}  // namespace tribolog::test
