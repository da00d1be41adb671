#pragma once
// The scheduler: the schedule table and its stop flag, and the pass its window runs once a second. A pass walks
// the table, runs every line whose day and time have come and that has not run today (a report generated and
// mailed, or a job run and a notice mailed), records the run in the line and saves the schedule after each. A line
// whose job or mail failed has not run: it stays due, is held back for five minutes (RetryHolds) and is tried again
// at the first pass after that, or at Start. Each line started and how it ended go to Mail.log; the last failure
// is kept (and shown by the window) until that line runs well. A failed mail stops the scheduler, as its box says,
// except in unattended mode (SITE.INI [scheduler] unattended=1, and always for `tribolog-cli schedule run`), where
// the pass goes on with the next line. One pass runs in a program folder at a time (kSchedulePassLockName).

#include <optional>
#include <string>

#include "reports/report_catalogue.h"
#include "scheduler/email_delivery.h"
#include "scheduler/mail_log.h"
#include "scheduler/retry_holds.h"
#include "scheduler/schedule_table.h"

namespace tribolog {

class Launcher;
class MailTransport;
class SchedulerJobs;
struct ReportRequest;
struct StationContext;

// The lock a pass holds in the program folder, so the window and `tribolog-cli schedule run` (or two runs of it)
// never run one line twice.
inline constexpr const char* kSchedulePassLockName = ".tribolog-schedule.lock";

// A line that did not run: when, which line (from 1, as the messages count), its task and why.
struct ScheduleFailure {
    DateTime when;
    int lineNumber = 0;
    std::string task;
    std::string reason;  // on one line
    std::string line;    // RetryKey of the line: the failure is shown until that line runs well
};

// What a pass shows while it works; the scheduler window implements it.
class ScheduleView {
public:
    virtual ~ScheduleView() = default;
    // The busy pointer over the scheduler's window.
    virtual void ShowBusy(bool busy) {}
    // DisplayVars: the canonical text of the table replaces the text shown.
    virtual void DisplayVars(const std::string& text) {}
    // The text shown has been saved to the schedule file.
    virtual void ScheduleSaved() {}
    // The last failure, or none once a line has run well since.
    virtual void ShowLastFailure(const ScheduleFailure* failure) {}
};

enum class PassOutcome {
    Continue,  // the scheduler stays started: the timer goes on again
    Stopped,   // the stop flag was seen or a line had no task: the timer stays off and Start is offered
};

class Scheduler {
public:
    // `launcher` starts the task batch files (none are started without one).
    Scheduler(StationContext& station, ReportRequest& request, MailTransport& transport, SchedulerJobs& jobs,
              Launcher* launcher);

    ScheduleTable& Table() { return table_; }
    const ScheduleTable& Table() const { return table_; }
    // Set by a schedule error, a failed e-mail, Pause / Edit and Cancel; cleared by Start.
    bool SchedulerStopFlag = false;

    // ReadAutoFile from the schedule file (ScheduleFilePath).
    bool ReadAutoFile();
    // The canonical text of the table.
    std::string RenderTable() const;
    // SaveAutoGenFile: `text` to the schedule file.
    bool SaveAutoGenFile(const std::string& text);

    // One pass over the table at the clock's current time. A pass running in the same folder (the command's, or
    // another program's) makes this one do nothing.
    PassOutcome RunPass(ScheduleView& view);
    // ReadAutoFile and one pass, both under the pass lock, as `tribolog-cli schedule run` makes it. False when
    // another pass held the lock, and nothing was done.
    bool ReadAndRunPass(ScheduleView& view);
    // Whether the last pass met a failure: a line whose job or mail failed, a line without a task, a schedule
    // that could not be saved.
    bool LastPassFailed() const { return lastPassFailed_; }
    const std::optional<ScheduleFailure>& LastFailure() const { return lastFailure_; }
    // Unattended: a failed mail does not stop the scheduler.
    bool Unattended() const { return unattended_; }
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    // Start: lines that failed are tried at once.
    void ReleaseRetryHolds();

    // Whether `entry` is due on `today` by its day bits (weekday, first or last day of the month).
    static bool DueOnDay(const ScheduleEntry& entry, const Date& today);
    // Whether `now` is strictly later than the entry's time (minutes above 59 carry into the hour).
    static bool TimeHasCome(const ScheduleEntry& entry, const TimeOfDay& now);

private:
    PassOutcome RunPassHoldingLock(ScheduleView& view);
    void FillReportRequest(const ScheduleEntry& entry, const Date& today);
    Result<void> RunTask(const ScheduleEntry& entry);
    Result<void> RunReport(const ScheduleEntry& entry, const ReportDefinition& report);
    Result<void> SendNotice(const ScheduleEntry& entry, const std::string& message);
    Result<void> Mailed(const Result<void>& sent);
    std::string RanWell(const ScheduleEntry& entry) const;
    // Mail.log and the retry holds of the program folder.
    MailLog Log() const;
    RetryHolds Holds() const;
    void Failed(ScheduleView& view, int lineNumber, const ScheduleEntry& entry, const std::string& reason);

    StationContext& station_;
    ReportRequest& request_;
    SchedulerJobs& jobs_;
    Launcher* launcher_;
    EmailDelivery mail_;
    ScheduleTable table_;
    bool unattended_ = false;
    bool lastPassFailed_ = false;
    bool noticeOfFailure_ = true;  // the line running may mail that its job failed
    std::optional<ScheduleFailure> lastFailure_;
};

}  // namespace tribolog
