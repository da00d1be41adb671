// The alert rules over a station folder's day, delivered by mail to a real SMTP server on loopback: each rule fires
// once at its moment and not again at a later pass (every pass reads AlertsSent.txt anew, as after a restart);
// leave, work groups and the ignored group are respected as the exception report respects them; a mail server
// that fails is tried again by the next pass.
#include "alert_fixture.h"
#include "base/file_util.h"
#include "support/loopback_port.h"
#include "testing/tester_register.h"

namespace tribolog::test {

// Plays out a day at a station by calling PassAt with chosen times and checking the lines it
// returns, the mails in the sink and AlertsSent.txt. Employees and rules are set in memory, while
// the day's tests and the record of sent alerts are files in the folder, which is how one pass
// affects the next. The sink pointer defined here is shared by the tests of a suite and emptied
// before each, so mail counts add up within one test. Other test sources that use the fixture need
// this definition linked in.
SmtpSink* AlertFolderTest::sink_ = nullptr;

namespace {

const char* const kGood = "Wok, Lok, Rok";
// The mail shows this result as gLg: wrist good, left heel low, right heel good.
const char* const kLowHeel = "Wok, Llo, Rok";
const char* const kLowWrist = "Wlo, Llo, Rok";

using AlertsTest = AlertFolderTest;

TEST_F(AlertsTest, NotPassedByFiresOnceAtItsTimeForWhoIsRequiredAndHasNotPassed) {
    Rules("not_passed_by=07:00\nnot_passed_by.12=08:00\nmail_to=coord@example.com\nmail_to.12=line12@example.com\n");
    Person("Doe", "Jane", "ESD-1");
    Person("Roe", "Rick", "ESD-2");
    Person("Poe", "Pam", "ESD-3");
    // The three A's cover January 1st to 3rd, so the V at index 3 falls on the 4th.
    Person("Vac", "Val", "ESD-4").Attendance = std::string(3, 'A') + "V";  // on vacation on January 4th
    Person("Mgr", "Max", "!M!-5");                                         // the ignored group
    Person("Grp", "Gina", "12-6");                                         // a group with a time of its own
    Person("Wrist", "Walt", "ESD-7").FootRequired = 0;                     // heels not required
    Log("Doe, Jane", "ESD-1", "06:30:00", kGood);
    Log("Roe, Rick", "ESD-2", "06:40:00", kLowHeel);
    // Both heels are out of range, but only the wrist counts for Walt, so this is a pass.
    Log("Wrist, Walt", "ESD-7", "06:45:00", "Wok, Lhi, Rhi");

    EXPECT_TRUE(PassAt("06:59").empty());
    const auto sent = PassAt("07:00");
    ASSERT_EQ(sent.size(), 1u);
    // The two are Rick, who failed, and Pam, who has no test. Jane and Walt passed, Val is on
    // leave, Max is in the ignored group and Gina's group waits for 08:00.
    EXPECT_EQ(sent[0], "01/04/2027 07:00 not_passed_by: Not passed by 07:00: 2 people -> mail coord@example.com");
    EXPECT_TRUE(PassAt("07:01").empty());
    // One minute before group 12 is due, so neither the general alert nor the group's may come.
    EXPECT_TRUE(PassAt("07:59").empty());

    auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "coord@example.com");
    EXPECT_EQ(mails[0].subject, "Tribolog alert: Not passed by 07:00: 2 people (01/04/2027)");
    EXPECT_NE(mails[0].body.find("Roe, Rick | ESD-2 | group ESD | failed, not yet passed (gLg) | last test 06:40:00"),
              std::string::npos)
        << mails[0].body;
    EXPECT_NE(mails[0].body.find("Poe, Pam | ESD-3 | group ESD | not tested (xxx) | no test today"), std::string::npos);
    for (const char* absent : {"Doe, Jane", "Vac, Val", "Mgr, Max", "Grp, Gina", "Wrist, Walt"}) {
        EXPECT_EQ(mails[0].body.find(absent), std::string::npos) << absent;
    }

    // The group's own time and addresses.
    const auto group = PassAt("08:00");
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0],
              "01/04/2027 08:00 not_passed_by.12: Not passed by 08:00 (work group 12): 1 person -> mail "
              "line12@example.com");
    mails = sink_->Received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].to, "line12@example.com");
    EXPECT_NE(mails[1].body.find("Grp, Gina"), std::string::npos);
    EXPECT_TRUE(PassAt("23:59").empty());
    // The next day is a day of its own.
    EXPECT_EQ(PassAt("07:00", kAlertDay.AddDays(1)).size(), 1u);
}

TEST_F(AlertsTest, FailedNotPassedFiresForEachFailureNotPassedWithinTheMinutes) {
    Rules("failed_not_passed_minutes=15\nmail_to=coord@example.com\n");
    Person("Roe", "Rick", "ESD-2");
    Person("Doe", "Jane", "ESD-1");
    Person("Vac", "Val", "ESD-4").Attendance = std::string(3, 'A') + "S";
    Log("Roe, Rick", "ESD-2", "08:00:00", kLowWrist);
    Log("Doe, Jane", "ESD-1", "08:00:30", kLowHeel);
    Log("Vac, Val", "ESD-4", "08:01:00", kLowHeel);    // sick, and tested anyway
    Log("Roe, Rick", "ESD-2", "08:05:00", kLowWrist);  // still failing: counts from the first failure
    // Jane passes nine and a half minutes after her failure at 08:00:30, inside the 15 minutes, so
    // she is never reported.
    Log("Doe, Jane", "ESD-1", "08:10:00", kGood);

    EXPECT_TRUE(PassAt("08:14").empty());
    const auto sent = PassAt("08:15");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0],
              "01/04/2027 08:00:00 failed_not_passed Roe, Rick: Failed at 08:00 and not passed within 15 "
              "minutes: Roe, Rick -> mail coord@example.com");
    // By now Val's 15 minutes (08:16) and those of Rick's second failure (08:20) have run out as
    // well. Nothing more is sent: Val is on sick leave, and Rick's second failure belongs to the
    // first.
    EXPECT_TRUE(PassAt("08:30").empty());

    // Passed, then failed again: a new failure of its own.
    Log("Roe, Rick", "ESD-2", "09:00:00", kGood);
    Log("Roe, Rick", "ESD-2", "10:00:00", kLowHeel);
    EXPECT_TRUE(PassAt("10:14").empty());
    // The pass at 09:00 closed the earlier failure, so the count starts at 10:00 and ends at
    // 10:15.
    ASSERT_EQ(PassAt("10:15").size(), 1u);
    EXPECT_EQ(sink_->Received().size(), 2u);
}

TEST_F(AlertsTest, StationSilentCountsFromTheLastTestOrTheStartOfTheHours) {
    Rules("station_silent_minutes=60\nhours=06:00-18:00\nmail_to=coord@example.com\n");
    Person("Doe", "Jane", "ESD-1");
    Log("Doe, Jane", "ESD-1", "17:00:00", kGood, "01-03-2027");  // yesterday

    EXPECT_TRUE(PassAt("05:30").empty());
    // Yesterday's test is 14 hours old, yet the silence is counted from 06:00, when the hours
    // start, and is 59 minutes long here.
    EXPECT_TRUE(PassAt("06:59").empty());
    const auto first = PassAt("07:00");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0],
              "01/04/2027 07:00:00 station_silent LINE-1: No test for 60 minutes at station LINE-1 -> "
              "mail coord@example.com");
    EXPECT_NE(sink_->Received().at(0).body.find("Last test: 01/03/2027 17:00:00"), std::string::npos);
    EXPECT_TRUE(PassAt("07:30").empty());

    Log("Doe, Jane", "ESD-1", "07:10:00", kGood);
    // The test at 07:10 starts a new count, so the next alert is due at 08:10 and not a minute
    // earlier.
    EXPECT_TRUE(PassAt("08:09").empty());
    ASSERT_EQ(PassAt("08:10").size(), 1u);
    // Outside the hours nothing is due.
    Log("Doe, Jane", "ESD-1", "17:30:00", kGood);
    // The 60 minutes after 17:30 end at 18:30, but the hours ended at 18:00.
    EXPECT_TRUE(PassAt("18:31").empty());
}

TEST_F(AlertsTest, CertificationExpiringIsSentOnceADay) {
    Rules("cert_expiring_days=30\nmail_to=coord@example.com,safety@example.com\n");
    // From January 4th, 27 days lead to the 31st and 3 more to February 3rd: the last day that
    // still counts.
    Person("Doe", "Jane", "ESD-1").CertExpiration = {2027, 2, 3};   // in 30 days
    Person("Roe", "Rick", "ESD-2").CertExpiration = {2027, 2, 4};   // in 31 days
    Person("Old", "Olga", "ESD-3").CertExpiration = {2026, 12, 1};  // expired
    Person("Mgr", "Max", "!M!-5").CertExpiration = {2026, 12, 1};

    const auto sent = PassAt("00:01");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0],
              "01/04/2027 cert_expiring: Certification expired or expiring within 30 days: 2 people -> mail "
              "coord@example.com, mail safety@example.com");
    const auto mails = sink_->Received();
    // One alert to two addresses is one line of the pass but two mails.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[0].body.find("Doe, Jane | ESD-1 | group ESD | not tested (xxx) | no test today | certification "
                                 "expires 02/03/2027"),
              std::string::npos)
        << mails[0].body;
    EXPECT_NE(mails[0].body.find("Old, Olga"), std::string::npos);
    EXPECT_EQ(mails[0].body.find("Roe, Rick"), std::string::npos);
    EXPECT_EQ(mails[0].body.find("Mgr, Max"), std::string::npos);
    EXPECT_TRUE(PassAt("12:00").empty());
    EXPECT_EQ(PassAt("00:01", kAlertDay.AddDays(1)).size(), 1u);
}

TEST_F(AlertsTest, TesterDueOnceADayWhenDueWithinTheDaysOverdueOrFailed) {
    // Has to be set before Rules, which builds the SITE.INI text from it.
    moreSite_ = "[tester]\nid=T-1001\nverify_every_days=30\n";
    TesterVerification v;
    v.testerId = "T-1001";
    v.station = "LINE-1";
    // 30 days on from December 10th: 21 to the end of the month and 9 in January.
    v.at = {{2026, 12, 10}, {8, 0, 0}};  // due 01/09/2027
    v.by = "Coordinator";
    v.passed = true;
    dir_.Write("TesterLog.txt", FormatTesterVerification(v) + "\r\n");
    // The cases run in this order on one folder, and the third relies on it: it repeats the second
    // on the same day and gets nothing, because the second was recorded as sent. The last is five
    // days past the due date.
    const struct {
        const char* rule;
        Date day;
        size_t alerts;
    } cases[] = {
        {"tester_due_days=3", kAlertDay, 0},              // due in 5 days
        {"tester_due_days=5", kAlertDay, 1},              // due on the last day counted
        {"tester_due_days=5", kAlertDay, 0},              // sent already today
        {"tester_due_days=1", kAlertDay.AddDays(10), 1},  // overdue
    };
    for (const auto& c : cases) {
        Rules(std::string(c.rule) + "\nmail_to=coord@example.com\n");
        EXPECT_EQ(PassAt("06:00", c.day).size(), c.alerts) << c.rule;
    }
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].subject,
              "Tribolog alert: Tester verification failed, overdue or due within 5 days: T-1001 (01/04/2027)");
    EXPECT_NE(mails[0].body.find("T-1001 | LINE-1 | 12/10/2026 08:00:00 passed | 01/09/2027"), std::string::npos)
        << mails[0].body;
    // A failed verification is due whatever the date.
    v.at = {{2027, 1, 15}, {9, 0, 0}};
    v.passed = false;
    dir_.Write("TesterLog.txt", dir_.Read("TesterLog.txt") + FormatTesterVerification(v) + "\r\n");
    Rules("tester_due_days=1\nmail_to=coord@example.com\n");
    EXPECT_EQ(PassAt("06:00", kAlertDay.AddDays(11)).size(), 1u);
    // The verification of December is overdue by now and would raise an alert too, so the count
    // alone is not enough; the body has to show the failed one.
    EXPECT_NE(sink_->Received().back().body.find("01/15/2027 09:00:00 FAILED"), std::string::npos);
}

TEST_F(AlertsTest, AFailedMailIsTriedAgainByTheNextPassAndSentOnce) {
    Person("Poe", "Pam", "ESD-3");
    Rules("not_passed_by=07:00\nmail_to=coord@example.com\n", "smtp://127.0.0.1:" + std::to_string(FreeLoopbackPort()));
    EXPECT_TRUE(PassAt("07:00").empty());
    ASSERT_EQ(failures_.size(), 1u);
    // rfind from position 0 tests for a prefix; the error text that follows is left open.
    EXPECT_EQ(failures_[0].rfind("01/04/2027 07:00 not_passed_by: mail coord@example.com: ", 0), 0u) << failures_[0];
    // A failed delivery leaves no record, and that is what lets the next pass try again.
    EXPECT_FALSE(FileExists(dir_.File("AlertsSent.txt")));

    Rules("not_passed_by=07:00\nmail_to=coord@example.com\n");
    EXPECT_EQ(PassAt("07:01").size(), 1u);
    EXPECT_TRUE(failures_.empty());
    EXPECT_TRUE(PassAt("07:02").empty());
    EXPECT_EQ(sink_->Received().size(), 1u);
    // The first column keeps the time of the rule, 07:00, and the last holds the time of the pass
    // that delivered it, 07:01.
    EXPECT_EQ(dir_.Read("AlertsSent.txt"),
              "01/04/2027 07:00 not_passed_by\tmail coord@example.com\t01/04/2027 07:01:00\r\n");
    // Another day's pass reads only its own day's lines; the file keeps them all.
    EXPECT_EQ(PassAt("07:00", kAlertDay.AddDays(1)).size(), 1u);
    EXPECT_TRUE(PassAt("07:05", kAlertDay.AddDays(1)).empty());
}

TEST_F(AlertsTest, NoRuleNoAlert) {
    Rules("mail_to=coord@example.com\n");
    Person("Poe", "Pam", "ESD-3");
    // Pam is untested late in the day, but an address without a rule makes nothing due.
    EXPECT_TRUE(PassAt("23:00").empty());
    EXPECT_TRUE(sink_->Received().empty());
}

}  // namespace
}  // namespace tribolog::test
