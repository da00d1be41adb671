// The scheduler pass with a fixed clock: which lines are due, once a day, the report request it fills, the tasks
// it runs, the schedule saved after each run, and how it stops.
#include "scheduler/scheduler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "reports/report_request.h"
#include "scheduler/schedule_file.h"
#include "scheduler/scheduler_jobs.h"
#include "scheduler/smtp_transport.h"
#include "smtp_sink.h"
#include "station/log_lock.h"
#include "station/site_settings.h"
#include "station/station_context.h"
#include "support/recording_launcher.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

struct RecordingJobs : SchedulerJobs {
    std::vector<std::string> calls;
    bool succeed = true;
    bool RunLogMerge() override {
        calls.push_back("Combiner");
        return succeed;
    }
    bool RunNamesMerge() override {
        calls.push_back("GetNames");
        return succeed;
    }
    bool SendNamesToStations() override {
        calls.push_back("SendNames");
        return succeed;
    }
};

struct RecordingView : ScheduleView {
    std::vector<std::string> displayed;
    int saved = 0;
    bool busy = false;
    void ShowBusy(bool b) override { busy = b; }
    void DisplayVars(const std::string& text) override { displayed.push_back(text); }
    void ScheduleSaved() override { ++saved; }
};

SmtpSettings NoServer() {
    SmtpSettings settings;
    settings.url = "smtp://127.0.0.1:1";
    return settings;
}

// 15 March 2004 was a Monday.
constexpr Date kMonday15{2004, 3, 15};

class SchedulerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sink_ = new test::SmtpSink; }
    static void TearDownTestSuite() {
        delete sink_;
        sink_ = nullptr;
    }

    SchedulerTest() {
        StationConfig& c = station_.config;
        c.AppDir = dir_.Path();
        c.ReportTxtDir = c.ReportCsvDir = dir_.Path();
        c.LogPath = dir_.File("LOG.TXT");
        c.NamesPath = dir_.File("NAMES.TXT");
        c.ScheduleFilePath = dir_.File("GENREPORTS.TXT");
        c.EmailAttachments = kAttachBody;
        sink_->Clear();
    }

    // Writes the schedule, reads it as Start does, and runs one pass at `now`.
    PassOutcome StartAndPass(const std::string& schedule, DateTime now) {
        dir_.Write("GENREPORTS.TXT", schedule);
        clock_.Set(now);
        scheduler_.SchedulerStopFlag = false;
        scheduler_.ReleaseRetryHolds();
        scheduler_.ReadAutoFile();
        return scheduler_.RunPass(view_);
    }
    PassOutcome Pass(DateTime now) {
        clock_.Set(now);
        return scheduler_.RunPass(view_);
    }
    std::string Schedule() const { return dir_.Read("GENREPORTS.TXT"); }

    static test::SmtpSink* sink_;
    test::TempDir dir_;
    test::ScriptedUserInterface ui_;
    FixedClock clock_{DateTime{kMonday15, {10, 0, 0}}};
    std::unique_ptr<DateFormats> formats_ = MakeDateFormatsFor("C");
    StationContext station_{ui_, clock_, *formats_};
    ReportRequest request_;
    RecordingJobs jobs_;
    test::RecordingLauncher launcher_;
    SmtpTransport sinkTransport_{sink_->Settings()};
    SmtpTransport noServer_{NoServer()};
    // The mail server as the test has it: the sink, or a port nobody listens on.
    struct ServerOfTheDay : MailTransport {
        explicit ServerOfTheDay(MailTransport* first) : server(first) {}
        MailTransport* server;
        Result<void> Send(const MailMessage& message) override { return server->Send(message); }
    } transport_{&sinkTransport_};
    Scheduler scheduler_{station_, request_, transport_, jobs_, &launcher_};
    RecordingView view_;
};

test::SmtpSink* SchedulerTest::sink_ = nullptr;

TEST(SchedulerDays, DayBitsWeekdaysAndTheEndsOfTheMonth) {
    struct Case {
        int days;
        Date date;
        bool due;
    };
    const Case cases[] = {
        {kMonday, {2004, 3, 15}, true},
        {kMonday, {2004, 3, 16}, false},
        {kTuesday, {2004, 3, 16}, true},
        {kWednesday, {2004, 3, 17}, true},
        {kThursday, {2004, 3, 18}, true},
        {kFriday, {2004, 3, 19}, true},
        {kSaturday, {2004, 3, 20}, true},
        {kSunday, {2004, 3, 21}, true},
        {kSunday, {2004, 3, 20}, false},
        {kLastOfMonth, {2005, 1, 31}, true},
        {kLastOfMonth, {2005, 2, 28}, true},
        {kLastOfMonth, {2004, 2, 28}, false},
        {kLastOfMonth, {2004, 2, 29}, true},
        {kLastOfMonth, {2004, 4, 30}, true},
        {kLastOfMonth, {2004, 12, 31}, true},
        {kLastOfMonth, {2004, 4, 1}, false},
        {kFirstOfMonth, {2004, 4, 1}, true},
        {kFirstOfMonth, {2004, 4, 2}, false},
        {kFirstOfMonth | kMonday, {2004, 4, 1}, true},  // a Thursday, but the first
        {kFirstOfMonth | kMonday, {2004, 4, 5}, true},  // a Monday, not the first
        {kFirstOfMonth | kMonday, {2004, 4, 6}, false},
    };
    for (const Case& c : cases) {
        ScheduleEntry e;
        e.Days = c.days;
        EXPECT_EQ(Scheduler::DueOnDay(e, c.date), c.due) << c.days << " " << FormatMmDdYyyy(c.date);
    }
}

TEST(SchedulerDays, ALineRunsOnlyAfterItsMinute) {
    ScheduleEntry e;
    e.Time = 730;
    EXPECT_FALSE(Scheduler::TimeHasCome(e, {7, 30, 0}));
    EXPECT_TRUE(Scheduler::TimeHasCome(e, {7, 30, 1}));
    e.Time = 1275;  // 13:15
    EXPECT_FALSE(Scheduler::TimeHasCome(e, {13, 15, 0}));
    EXPECT_TRUE(Scheduler::TimeHasCome(e, {13, 15, 1}));
}

TEST_F(SchedulerTest, ADueReportRunsOnceAndIsRecordedEvenAcrossARestart) {
    dir_.Write("LOG.TXT", "Doe, Jane, 12-0457, 03/15/2004, 07:01:02, Wok, 1.5, Lok, 2.5, Rok, 3.5\r\n");
    EXPECT_EQ(
        StartAndPass("; reports\r\nmo 07:30 da ALL boss@example.com 3/12/2004 07:30\r\n", {kMonday15, {10, 0, 0}}),
        PassOutcome::Continue);

    EXPECT_TRUE(FileExists(dir_.File("DAILY.TXT")));
    EXPECT_EQ(request_.ReportDate, kMonday15);
    EXPECT_EQ(request_.ReportMonth, 3);
    EXPECT_EQ(request_.ReportWorkGroup, "");
    EXPECT_EQ(request_.ReportEmployeeIndex, -1);
    const std::string saved =
        "; reports\r\nMo             07:30 DailyLog    ALL      boss@example.com 3/15/2004 10:00\r\n";
    EXPECT_EQ(Schedule(), saved);
    EXPECT_EQ(view_.displayed, std::vector<std::string>{saved});
    EXPECT_EQ(view_.saved, 1);

    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "boss@example.com");
    EXPECT_EQ(mails[0].subject, dir_.File("DAILY.TXT") + " for 3/15/2004");
    EXPECT_NE(mails[0].body.find("Doe"), std::string::npos);

    // The next pass, and a restart at 11:00 that reads the saved file, leave it alone.
    DeleteFile(dir_.File("DAILY.TXT"));
    EXPECT_EQ(Pass({kMonday15, {10, 0, 1}}), PassOutcome::Continue);
    Scheduler restarted(station_, request_, transport_, jobs_, &launcher_);
    restarted.ReadAutoFile();
    clock_.Set({kMonday15, {11, 0, 0}});
    restarted.RunPass(view_);
    EXPECT_FALSE(FileExists(dir_.File("DAILY.TXT")));
    EXPECT_EQ(Schedule(), saved);
    EXPECT_EQ(sink_->Received().size(), 1u);
    EXPECT_TRUE(ui_.shown.empty()) << ui_.Texts().front();
}

TEST_F(SchedulerTest, NotDueLinesAreLeftAlone) {
    const std::string schedule =
        "tu 07:30 se\r\n"                    // not today
        "mo 10:00 se\r\n"                    // not yet: 10:00:00 exactly
        "mo 7:00 se G a 3/15/2004 7:00\r\n"  // already today
        "mo 7:00 se G a 3/16/2004 7:00\r\n"  // a date ahead holds it back
        "fi la 23:00 ge\r\n";                // neither the first nor the last of the month
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 0}}), PassOutcome::Continue);
    EXPECT_TRUE(jobs_.calls.empty());
    EXPECT_EQ(Schedule(), schedule);
    EXPECT_TRUE(view_.displayed.empty());
}

TEST_F(SchedulerTest, MidnightLineReportsOnTheDayBefore) {
    StartAndPass("tu 00:00 mo\r\n", {{2004, 3, 2}, {0, 0, 1}});
    EXPECT_EQ(request_.ReportDate, (Date{2004, 3, 1}));
    EXPECT_EQ(request_.ReportMonth, 3);
    StartAndPass("mo 00:00 va Line1 no\r\n", {{2004, 3, 1}, {0, 0, 1}});
    EXPECT_EQ(request_.ReportDate, (Date{2004, 2, 29}));
    EXPECT_EQ(request_.ReportMonth, 2);
    EXPECT_EQ(request_.ReportWorkGroup, "Line1");
}

TEST_F(SchedulerTest, LinesDueTogetherRunInOrderEachSavedAfterItsRun) {
    dir_.Write("M2Task.BAT", "true\n");
    EXPECT_EQ(StartAndPass("mo 9:00 co\r\nmo,tu 9:00 m2 ALL ops@example.com\r\nmo 9:30 m1 ALL ops@example.com\r\n"
                           "mo 9:00 ge\r\n",
                           {kMonday15, {10, 0, 0}}),
              PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"Combiner", "GetNames"}));
    // M2Task.BAT is started in any letter case; the missing M1Task.BAT is no error and the notice goes anyway.
    const std::vector<test::RecordingLauncher::Start> started = {{"/bin/sh", {dir_.File("M2Task.BAT")}}};
    EXPECT_EQ(launcher_.started, started);
    ASSERT_EQ(view_.displayed.size(), 4u);
    EXPECT_EQ(view_.saved, 4);
    const std::string combinerLine =
        "Mo             09:00 Combiner    ALL      no" + std::string(12, ' ') + "3/15/2004 10:00";
    EXPECT_NE(view_.displayed[0].find(combinerLine), std::string::npos) << view_.displayed[0];
    EXPECT_EQ(view_.displayed[0].find("M2Task      ALL      ops@example.com 3/15"), std::string::npos);
    EXPECT_NE(view_.displayed[1].find("M2Task      ALL      ops@example.com 3/15/2004 10:00"), std::string::npos);
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].subject, "M2Task was run on 3/15/2004");
    EXPECT_EQ(mails[1].subject, "M1Task was run on 3/15/2004");
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(SchedulerTest, ExceptionReportsCoverMidnightToTheRun) {
    request_.ExceptionWindowStart = {0, 0, 0};
    dir_.Write("LOG.TXT", "");
    StartAndPass("mo 9:00 2e Line1 no\r\n", {kMonday15, {14, 30, 0}});
    EXPECT_EQ(request_.ExceptionWindowEnd, (TimeOfDay{14, 30, 0}));
    EXPECT_TRUE(FileExists(dir_.File("EXCEPT.TXT"))) << testing::PrintToString(ui_.Texts());
    EXPECT_NE(dir_.Read("EXCEPT.TXT").find("from 0:0 - 14:30"), std::string::npos) << dir_.Read("EXCEPT.TXT");
}

TEST_F(SchedulerTest, TheStopFlagEndsThePassBeforeTheNextLine) {
    // Pause / Edit clicked while the first line's events run: nothing runs.
    ui_.onDoEvents = [&] { scheduler_.SchedulerStopFlag = true; };
    EXPECT_EQ(StartAndPass("mo 9:00 co\r\nmo 9:00 se\r\n", {kMonday15, {10, 0, 0}}), PassOutcome::Stopped);
    EXPECT_TRUE(jobs_.calls.empty());
    EXPECT_FALSE(view_.busy);

    // A grammar error stops the first pass before anything runs.
    ui_.onDoEvents = nullptr;
    EXPECT_EQ(StartAndPass("mo 9:00 co\r\nmo 9:00 xx\r\n", {kMonday15, {10, 0, 0}}), PassOutcome::Stopped);
    EXPECT_TRUE(jobs_.calls.empty());
}

// A line whose mail was refused has not run: it stays due, and the next Start tries it again.
TEST_F(SchedulerTest, AFailedMailLeavesTheLineDueAndStopsAtTheNextLine) {
    const std::string schedule = "mo 9:00 co ALL refused@example.com\r\nmo 9:00 se\r\n";
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 0}}), PassOutcome::Stopped);
    EXPECT_EQ(jobs_.calls, std::vector<std::string>{"Combiner"});
    ASSERT_EQ(ui_.Texts().size(), 1u);
    EXPECT_EQ(ui_.Texts()[0].rfind(" Error2 sending message to email address refused@example.com\r\n\r\n"
                                   "The mail server refused the address refused@example.com",
                                   0),
              0u)
        << ui_.Texts()[0];
    EXPECT_EQ(Schedule().find("3/15/2004"), std::string::npos) << Schedule();
    EXPECT_FALSE(scheduler_.Table().Entries[0].LastExecutedDate.has_value());
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 5}}), PassOutcome::Stopped);
    EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"Combiner", "Combiner"}));
}

// Unattended, a mail server that is down stops nothing: the failed line waits five minutes, the other lines run,
// each attempt and its outcome are in Mail.log, and the failure is known until a line runs well.
TEST_F(SchedulerTest, UnattendedAFailedLineIsTriedAgainAfterFiveMinutes) {
    EXPECT_FALSE(scheduler_.Unattended());
    station_.site = SiteSettings::FromText("[scheduler]\nunattended=1\n");
    EXPECT_TRUE(Scheduler(station_, request_, transport_, jobs_, &launcher_).Unattended());
    scheduler_.SetUnattended(true);
    transport_.server = &noServer_;
    const std::string schedule = "; jobs\r\nmo 9:00 co ALL boss@example.com\r\nmo 9:00 se\r\n";
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 0}}), PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"Combiner", "SendNames"}));
    EXPECT_FALSE(scheduler_.SchedulerStopFlag);
    EXPECT_TRUE(scheduler_.LastPassFailed());
    ASSERT_TRUE(scheduler_.LastFailure().has_value());
    EXPECT_EQ(scheduler_.LastFailure()->lineNumber, 2);
    EXPECT_EQ(scheduler_.LastFailure()->task, "Combiner");
    EXPECT_EQ(scheduler_.LastFailure()->reason.rfind(
                  "Error2 sending message to email address boss@example.com No connection to the mail server", 0),
              0u)
        << scheduler_.LastFailure()->reason;
    // The box of the description is still shown (and closes by itself).
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_TRUE(ui_.shown[0].unattended);
    EXPECT_FALSE(scheduler_.Table().Entries[1].LastExecutedDate.has_value());
    EXPECT_EQ(scheduler_.Table().Entries[2].LastExecutedDate, kMonday15);

    // Passes within five minutes leave it; the server is back, and the first pass after them sends it.
    EXPECT_EQ(Pass({kMonday15, {10, 0, 1}}), PassOutcome::Continue);
    transport_.server = &sinkTransport_;
    EXPECT_EQ(Pass({kMonday15, {10, 4, 59}}), PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls.size(), 2u);
    EXPECT_TRUE(sink_->Received().empty());
    EXPECT_EQ(Pass({kMonday15, {10, 5, 0}}), PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"Combiner", "SendNames", "Combiner"}));
    ASSERT_EQ(sink_->Received().size(), 1u);
    EXPECT_EQ(sink_->Received()[0].subject, "Combiner was run on 3/15/2004");
    EXPECT_FALSE(scheduler_.LastFailure().has_value());
    EXPECT_FALSE(scheduler_.LastPassFailed());
    EXPECT_EQ(scheduler_.Table().Entries[1].LastExecutedTime, "10:05:00");
    EXPECT_FALSE(FileExists(dir_.File(kRetryHoldsName)));

    const std::string log = dir_.Read("Mail.log");
    const std::string expected =
        "2004-03-15 10:00:00 line 2 Combiner to boss@example.com: started\r\n"
        "2004-03-15 10:00:00 line 2 Combiner to boss@example.com: FAILED: Error2 sending message to email address "
        "boss@example.com No connection to the mail server (";
    EXPECT_EQ(log.rfind(expected, 0), 0u) << log;
    EXPECT_NE(log.find(").\r\n2004-03-15 10:00:00 line 3 SendNames: started\r\n"
                       "2004-03-15 10:00:00 line 3 SendNames: done, no mail (no address)\r\n"
                       "2004-03-15 10:05:00 line 2 Combiner to boss@example.com: started\r\n"
                       "2004-03-15 10:05:00 line 2 Combiner to boss@example.com: done, mailed\r\n"),
              std::string::npos)
        << log;
}

// The hold is kept in the program folder, so the next run of the command (a new scheduler) keeps to it too; a
// line that is changed is a new line and runs at once.
TEST_F(SchedulerTest, TheHoldOutlivesTheSchedulerThatFailed) {
    scheduler_.SetUnattended(true);
    transport_.server = &noServer_;
    StartAndPass("mo 9:00 co ALL boss@example.com\r\n", {kMonday15, {10, 0, 0}});
    transport_.server = &sinkTransport_;
    Scheduler next(station_, request_, transport_, jobs_, &launcher_);
    next.SetUnattended(true);
    clock_.Set({kMonday15, {10, 1, 0}});
    EXPECT_TRUE(next.ReadAndRunPass(view_));
    EXPECT_EQ(jobs_.calls.size(), 1u);
    dir_.Write("GENREPORTS.TXT", "mo 9:00 co ALL chief@example.com\r\n");
    EXPECT_TRUE(next.ReadAndRunPass(view_));
    EXPECT_EQ(jobs_.calls.size(), 2u);
    ASSERT_EQ(sink_->Received().size(), 1u);
    EXPECT_EQ(sink_->Received()[0].to, "chief@example.com");

    // While another pass holds the folder's pass lock, a pass does nothing.
    dir_.Write("GENREPORTS.TXT", "mo 9:00 se\r\n");
    {
        FolderLock other(dir_.Path(), kSchedulePassLockName, FolderLock::Mode::Exclusive);
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(next.ReadAndRunPass(view_));
    }
    EXPECT_EQ(jobs_.calls.size(), 2u);
    EXPECT_TRUE(next.ReadAndRunPass(view_));
    EXPECT_EQ(jobs_.calls.back(), "SendNames");
}

// Mail.log keeps to its bound, dropping its oldest lines whole.
TEST(MailLogTest, StaysBoundedAndKeepsWholeLines) {
    test::TempDir dir;
    const MailLog log(dir.File("Mail.log"));
    const DateTime when{kMonday15, {10, 0, 0}};
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(log.Write(when, i, "DailyLog", "boss@example.com", "done, mailed"));
    const std::string text = dir.Read("Mail.log");
    EXPECT_LE(text.size(), kMailLogLimit);
    EXPECT_EQ(text.rfind("2004-03-15 10:00:00 line ", 0), 0u);
    EXPECT_NE(text.find("line 4999 DailyLog to boss@example.com: done, mailed\r\n"), std::string::npos);
    EXPECT_EQ(text.find("line 1 DailyLog"), std::string::npos);
    EXPECT_EQ(OneLine("a\r\n\r\nb\tc "), "a b c");
}

TEST_F(SchedulerTest, ALineWithoutTaskStopsWithoutSaving) {
    const std::string schedule = "mo 9:00\r\nmo 9:00 se\r\n";
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 0}}), PassOutcome::Stopped);
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{"No such case of report"});
    EXPECT_EQ(Schedule(), schedule);
    EXPECT_TRUE(jobs_.calls.empty());
    // In memory the line is marked, so the next pass passes it by; a new Start reads the file and stops again.
    EXPECT_EQ(scheduler_.Table().Entries[0].LastExecutedDate, kMonday15);
    EXPECT_EQ(StartAndPass(schedule, {kMonday15, {10, 0, 5}}), PassOutcome::Stopped);
    EXPECT_EQ(ui_.Texts().size(), 2u);
}

TEST_F(SchedulerTest, APassAcrossMidnightJudgesLaterLinesByTheNewDate) {
    // The time is read once (23:59:59 Sunday); the date is read per line, and the second line sees Monday.
    int rounds = 0;
    ui_.onDoEvents = [&] {
        if (++rounds == 2) clock_.Set({kMonday15, {0, 0, 1}});
    };
    StartAndPass("su 23:00 co\r\nmo 23:00 se\r\n", {{2004, 3, 14}, {23, 59, 59}});
    EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"Combiner", "SendNames"}));
}

}  // namespace
}  // namespace tribolog

namespace tribolog {
namespace {

TEST_F(SchedulerTest, AFailedJobIsReportedAsFailedNotAsRun) {
    jobs_.succeed = false;
    StartAndPass("mo 9:00 co ALL boss@example.com\r\n", {kMonday15, {10, 0, 0}});
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "Combiner failed on 3/15/2004");
    // It has not run: it stays due (and waits five minutes), and the pass says it failed.
    EXPECT_TRUE(scheduler_.LastPassFailed());
    EXPECT_FALSE(scheduler_.Table().Entries[0].LastExecutedDate.has_value());
    EXPECT_EQ(scheduler_.LastFailure()->reason, "Combiner failed");
    EXPECT_EQ(Pass({kMonday15, {10, 1, 0}}), PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls.size(), 1u);
    // Tried again after five minutes; failing again it sends no second notice that day. Once it has run, a
    // later failure is news again.
    EXPECT_EQ(Pass({kMonday15, {10, 5, 0}}), PassOutcome::Continue);
    EXPECT_EQ(jobs_.calls.size(), 2u);
    EXPECT_EQ(sink_->Received().size(), 1u);
    jobs_.succeed = true;
    EXPECT_EQ(Pass({kMonday15, {10, 10, 0}}), PassOutcome::Continue);
    ASSERT_EQ(sink_->Received().size(), 2u);
    EXPECT_EQ(sink_->Received()[1].subject, "Combiner was run on 3/15/2004");
    EXPECT_FALSE(scheduler_.LastFailure().has_value());
}

// The daily log cannot be made (no log file): yesterday's files are still there, but they are not today's report.
TEST_F(SchedulerTest, AReportThatFailedIsNotMailedFromAnEarlierRun) {
    dir_.Write("DAILY.TXT", "an earlier day's report\r\n");
    dir_.Write("DAILY.CSV", "an,earlier,day\r\n");
    station_.config.EmailAttachments = kAttachBody | kAttachCsv | kAttachTxt;
    StartAndPass("mo 07:30 da ALL boss@example.com\r\n", {kMonday15, {10, 0, 0}});
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "DailyLog report failed on 3/15/2004");
    EXPECT_EQ(mails[0].body.find("an earlier day"), std::string::npos);
    EXPECT_FALSE(ui_.shown.empty());  // the generator said why
}

// On 1 January the monthly report of midnight covers December of the year before and says so in a box; in a
// scheduled pass that box must not wait for anybody.
TEST_F(SchedulerTest, BoxesOfAPassCloseByThemselves) {
    dir_.Write("LOG.TXT", "Doe, Jane, 12-0457, 12-31-2004, 07:01:02, Wok, Lok, Rok, 1.5, 2.5, 3.5\r\n");
    StartAndPass("fi 0:00 mo ALL boss@example.com\r\n", {{2005, 1, 1}, {0, 0, 5}});
    ASSERT_FALSE(ui_.shown.empty());
    EXPECT_EQ(ui_.shown[0].text, "The month specified is greater than this month, so will use the previous year data.");
    for (const auto& shown : ui_.shown) EXPECT_TRUE(shown.unattended) << shown.text;
    EXPECT_EQ(ui_.unattendedSeconds, 0);  // over with the pass
    ASSERT_EQ(sink_->Received().size(), 1u);
    EXPECT_EQ(sink_->Received()[0].subject, dir_.File("REPORT.TXT") + " for 1/1/2005");
}

TEST_F(SchedulerTest, WithoutWindowsTheJobsRunTheMergesThemselves) {
    // One station: its log goes into the central log, and the central employee file goes to it.
    ASSERT_EQ(::mkdir(dir_.File("st1").c_str(), 0700), 0);
    const std::string logLine = "Doe, Jane, 12-0457, 03/15/2004, 07:01:02, Wok, 1.5, Lok, 2.5, Rok, 3.5\r\n";
    dir_.Write("st1/Log.txt", logLine);
    dir_.Write("NetList.txt", dir_.File("st1") + "\r\n");
    std::string names;
    ASSERT_TRUE(ReadWholeFile(TRIBOLOG_TEST_DATA "/employees/Names.txt", names));
    dir_.Write("Names.txt", names);

    DirectSchedulerJobs direct(station_);
    Scheduler scheduler(station_, request_, transport_, direct, &launcher_);
    dir_.Write("GENREPORTS.TXT", "mo 9:00 co\r\nmo 9:00 se\r\n");
    scheduler.ReadAutoFile();
    EXPECT_EQ(scheduler.RunPass(view_), PassOutcome::Continue);

    std::string central;
    ASSERT_TRUE(ReadWholeFile(ResolvePath(dir_.File("log.txt")), central));
    EXPECT_NE(central.find("Doe, Jane"), std::string::npos);
    EXPECT_EQ(dir_.Read("st1/Names.txt"), names);
    EXPECT_EQ(view_.saved, 2);
    EXPECT_TRUE(ui_.shown.empty()) << ui_.Texts().front();
}

}  // namespace
}  // namespace tribolog
