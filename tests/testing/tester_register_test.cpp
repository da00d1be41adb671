// The tester register: SITE.INI [tester], the TesterLog.txt line, the due date across months and leap years, and
// the status a day gives.
#include "testing/tester_register.h"

#include <gtest/gtest.h>

#include "base/file_util.h"
#include "station/site_settings.h"
#include "station/station_config.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Makes a log entry at half past the given hour with no points and no note. The comma in the name
// matters: the written line separates its fields with commas, so expected lines below show "Doe;
// Jane".
TesterVerification Verification(const std::string& id, Date date, bool passed, int hour = 8) {
    TesterVerification v;
    v.testerId = id;
    v.station = "LINE-3";
    v.at = {date, {hour, 30, 0}};
    v.by = "Doe, Jane";
    v.passed = passed;
    return v;
}

// The due date is the last good date plus the interval in calendar days. From 01/31/2027, 30 days
// use up the 28 of February and end two days into March.
TEST(TesterRegisterTest, DueDateCountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        Date lastGood;
        int every;
        Date due;
    };
    const Case cases[] = {
        {{2027, 1, 31}, 30, {2027, 3, 2}},    // February of a common year has 28 days
        {{2028, 1, 31}, 30, {2028, 3, 1}},    // ... and of a leap year 29
        {{2028, 2, 28}, 1, {2028, 2, 29}},    // the leap day itself
        {{2100, 2, 28}, 1, {2100, 3, 1}},     // a century that is no leap year
        {{2000, 2, 28}, 1, {2000, 2, 29}},    // one that is
        {{2026, 12, 15}, 30, {2027, 1, 14}},  // into the next year
        {{2027, 3, 1}, 365, {2028, 2, 29}},   // a year that spans a leap day
    };
    for (const Case& c : cases) {
        // The third argument is today. It lies years from the expected dates, so a due date taken
        // from today instead of the last good check would fail here.
        EXPECT_EQ(VerificationDueDate(c.lastGood, c.every, {2030, 1, 1}), c.due) << FormatMmDdYyyy(c.lastGood);
    }
    // With no good verification to count from, the due date is today itself.
    EXPECT_EQ(VerificationDueDate(std::nullopt, 30, {2027, 5, 6}), (Date{2027, 5, 6}));
    // Days left are counted from today to the due date: February 28 to March 2 is 3 in a leap
    // year. Past the due date the count turns negative, as the next check shows.
    EXPECT_EQ(TesterDueDays(Date{2028, 2, 1}, 30, {2028, 2, 28}), 3);  // due 3/2/2028
    EXPECT_EQ(TesterDueDays(Date{2028, 2, 1}, 30, {2028, 3, 4}), -2);
}

TEST(TesterRegisterTest, StatusIsDueSoonOverdueOrFailedByTheLastVerificationOfThatTester) {
    // T-1 passed on January 4, so with 30 days it is due February 3. The T-2 failure is the later
    // entry and would set failed if entries were not matched by tester id.
    const std::vector<TesterVerification> log = {
        Verification("T-1", {2027, 1, 4}, true),
        Verification("T-2", {2027, 1, 20}, false),  // another tester's failure does not count
    };
    struct Case {
        Date today;
        bool dueSoon, overdue;
        long dueDays;
    };
    // The rows sit on both sides of each boundary: 4 days left is still quiet, 3 down to 0 is due
    // soon, and -1 is overdue and no longer due soon.
    const Case cases[] = {
        {{2027, 1, 30}, false, false, 4},
        {{2027, 1, 31}, true, false, 3},
        {{2027, 2, 3}, true, false, 0},  // the due day itself is not overdue yet
        {{2027, 2, 4}, false, true, -1},
    };
    for (const Case& c : cases) {
        TesterStatus s = TesterStatusOf("T-1", 30, log, c.today);
        EXPECT_EQ(s.due, (Date{2027, 2, 3}));
        EXPECT_EQ(s.dueSoon, c.dueSoon) << FormatMmDdYyyy(c.today);
        EXPECT_EQ(s.overdue, c.overdue) << FormatMmDdYyyy(c.today);
        EXPECT_EQ(s.dueDays, c.dueDays);
        EXPECT_FALSE(s.failed);
        // No policy is passed in, so Blocks() speaks of the tester's state alone. With failed
        // false, it must follow overdue exactly.
        EXPECT_EQ(s.Blocks(), c.overdue);
    }

    // A failure after the pass: failed, due still counted from the last good check.
    std::vector<TesterVerification> failed = log;
    failed.push_back(Verification("T-1", {2027, 1, 10}, false));
    TesterStatus s = TesterStatusOf("T-1", 30, failed, {2027, 1, 11});
    EXPECT_TRUE(s.failed);
    EXPECT_TRUE(s.Blocks());
    // last and lastGood part here: the failure of January 10 decides failed, while the pass of
    // January 4 still sets the due date.
    EXPECT_EQ(s.last->at.date, (Date{2027, 1, 10}));
    EXPECT_EQ(s.lastGood->at.date, (Date{2027, 1, 4}));
    EXPECT_EQ(s.due, (Date{2027, 2, 3}));

    // Never verified: due today and overdue.
    TesterStatus never = TesterStatusOf("T-9", 30, log, {2027, 1, 11});
    EXPECT_FALSE(never.last.has_value());
    EXPECT_EQ(never.due, (Date{2027, 1, 11}));
    // Overdue holds although the due date is today, unlike a verified tester on its due day. A
    // tester with no entry therefore blocks at once.
    EXPECT_TRUE(never.overdue);
}

TEST(TesterRegisterTest, AVerificationLineReadsBackAsWritten) {
    TesterVerification v = Verification("T-1001", {2027, 1, 4}, false);
    v.points.push_back({{TesterJack::Wrist, 1.0f, "1.0", StrapVerdict::Ok}, "01.02", "OK", true});
    // A foot point carries both feet in one text, joined by a slash, for the reading and for the
    // verdict.
    v.points.push_back({{TesterJack::Foot, 40, "40", StrapVerdict::High}, "30.00/41.00", "OK/HIGH", false});
    v.note = "unit 7, cal. due";
    const std::string line = FormatTesterVerification(v);
    EXPECT_EQ(line,
              "T-1001, LINE-3, 01-04-2027, 08:30:00, Doe; Jane, FAIL, 2, wrist 1.0 OK 01.02 OK PASS, "
              "foot 40 HIGH 30.00/41.00 OK/HIGH FAIL, unit 7; cal. due");
    auto back = ParseTesterVerification(line);
    ASSERT_TRUE(back.has_value());
    // The line is compared again rather than the fields, because "Doe, Jane" and "Doe; Jane" are
    // written alike and the original comma cannot be told from the line.
    EXPECT_EQ(FormatTesterVerification(*back), line);
    EXPECT_EQ(back->points.size(), 2u);
    EXPECT_FALSE(back->points[1].passed);

    // An outside meter's check has no points.
    TesterVerification meter = Verification("T-1001", {2027, 1, 5}, true);
    // An empty note still keeps its separator, so the line ends in a comma and a space after the
    // point count.
    EXPECT_EQ(FormatTesterVerification(meter), "T-1001, LINE-3, 01-05-2027, 08:30:00, Doe; Jane, PASS, 0, ");
    // Each line breaks one rule: nothing at all, an impossible month and day, a time without
    // seconds, a result other than PASS or FAIL, and a count of 2 with no points after it.
    for (const char* bad :
         {"", "T-1, S, 13-45-2027, 08:00:00, A, PASS, 0, ", "T-1, S, 01-05-2027, 08:00, A, PASS, 0, ",
          "T-1, S, 01-05-2027, 08:00:00, A, MAYBE, 0, ", "T-1, S, 01-05-2027, 08:00:00, A, PASS, 2, "}) {
        EXPECT_FALSE(ParseTesterVerification(bad).has_value()) << bad;
    }
}

TEST(TesterRegisterTest, TheLogIsAppendedLineByLineAndOtherLinesArePassedOver) {
    test::TempDir dir;
    const std::string path = dir.File(kTesterLogName);
    // A log that does not exist yet reads as a success with no entries, not as an error.
    auto none = ReadTesterLog(path);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    ASSERT_TRUE(AppendTesterVerification(path, Verification("T-1", {2027, 1, 4}, true), nullptr));
    AppendToFile(path, "garbage line\r\n");
    ASSERT_TRUE(AppendTesterVerification(path, Verification("T-1", {2027, 2, 4}, false), nullptr));
    // Entries end in CR LF, and appending leaves the foreign line between them untouched. Reading
    // then gives 2 entries from 3 lines.
    EXPECT_EQ(dir.Read(kTesterLogName),
              "T-1, LINE-3, 01-04-2027, 08:30:00, Doe; Jane, PASS, 0, \r\ngarbage line\r\n"
              "T-1, LINE-3, 02-04-2027, 08:30:00, Doe; Jane, FAIL, 0, \r\n");
    auto log = ReadTesterLog(dir.File("testerlog.TXT"));  // any letter case
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 2u);
    EXPECT_FALSE((*log)[1].passed);
}

TEST(TesterRegisterTest, SettingsTakeTheirDefaultsAndRefuseWhatNobodyMeant) {
    StationConfig config;  // automatic default limits
    // Without a [tester] section the settings are still read successfully. Registered() tells that
    // there is no tester, so callers must ask it as well as check the result.
    auto empty = ReadTesterSettings(SiteSettings::FromText(""), config);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Registered());

    // The station name comes from [database], blanks around values are trimmed, and policies,
    // jacks and verdicts are taken in either letter case.
    auto s = ReadTesterSettings(
        SiteSettings::FromText("[database]\nstation=LINE-3\n[tester]\nid= T-1001 \npolicy=Block\nverify_every_days=7\n"
                               "tolerance_percent=5\npoints=wrist:0.5:low, Wrist:1.0:OK , foot:40:high\n"),
        config);
    ASSERT_TRUE(s) << s.Message();
    EXPECT_EQ(s->id, "T-1001");
    EXPECT_EQ(s->station, "LINE-3");
    EXPECT_EQ(s->policy, TesterPolicy::Block);
    EXPECT_EQ(s->verifyEveryDays, 7);
    EXPECT_FLOAT_EQ(s->tolerancePercent, 5);
    ASSERT_EQ(s->points.size(), 3u);
    // The resistance keeps the spelling of the setting, "1.0" and not "1", since this text goes
    // into the log line.
    EXPECT_EQ(s->points[1].megohmsText, "1.0");
    EXPECT_EQ(s->points[1].expected, StrapVerdict::Ok);
    EXPECT_EQ(s->points[2].jack, TesterJack::Foot);

    for (const char* bad : {"policy=stop", "verify_every_days=0", "verify_every_days=x", "tolerance_percent=60",
                            "points=wrist:1.0", "points=elbow:1.0:ok", "points=wrist:-1:ok", "points=wrist:1:fine"}) {
        // The id is always present, so the one added line is the reason for the refusal. The
        // message must name the file and section for whoever has to correct it.
        auto refused = ReadTesterSettings(SiteSettings::FromText(std::string("[tester]\nid=T\n") + bad + "\n"), config);
        EXPECT_FALSE(refused) << bad;
        EXPECT_NE(refused.Message().find("SITE.INI [tester]"), std::string::npos);
    }
}

TEST(TesterRegisterTest, DefaultPointsLieTwiceTheToleranceInsideAndOutsideTheLimitsInForce) {
    StationConfig config;
    config.WristRMinDefault = 1;
    config.WristRMaxDefault = 35;  // the foot stays automatic: 0.75 and 35 on the tester's switches
    // A tolerance of 10 percent puts the points 20 percent from each limit. The wrist limits 1 and
    // 35 give 0.8 and 1.2, then 28 and 42; the foot's 0.75 gives 0.6 and 0.9.
    auto points = DefaultVerificationPoints(config, 10);
    std::vector<std::string> texts;
    for (const VerificationPoint& p : points) {
        // Comparing texts checks the jack, the spelling of the resistance, the expected verdict
        // and the order of the points together.
        texts.push_back(std::string(JackName(p.jack)) + ":" + p.megohmsText + ":" + VerdictName(p.expected));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"wrist:0.8:LOW", "wrist:1.2:OK", "wrist:28:OK", "wrist:42:HIGH",
                                               "foot:0.6:LOW", "foot:0.9:OK", "foot:28:OK", "foot:42:HIGH"}));
}

}  // namespace
}  // namespace tribolog
