#pragma once
// The scheduler: the schedule table and its stop flag, and the pass its window runs once a second. A pass walks
// the table, runs every line whose day and time have come and that has not run today (a report generated and
// mailed, or a job run and a notice mailed), records the run in the line and saves the schedule after each. A line
// whose mail could not be sent has not run: it stays due and is tried again at the next pass after Start.

#include <string>

#include "reports/report_catalogue.h"
#include "scheduler/email_delivery.h"
#include "scheduler/schedule_table.h"

namespace tribolog {

class Launcher;
class MailTransport;
class SchedulerJobs;
struct ReportRequest;
struct StationContext;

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

    // One pass over the table at the clock's current time.
    PassOutcome RunPass(ScheduleView& view);

    // Whether `entry` is due on `today` by its day bits (weekday, first or last day of the month).
    static bool DueOnDay(const ScheduleEntry& entry, const Date& today);
    // Whether `now` is strictly later than the entry's time (minutes above 59 carry into the hour).
    static bool TimeHasCome(const ScheduleEntry& entry, const TimeOfDay& now);

private:
    void FillReportRequest(const ScheduleEntry& entry, const Date& today);
    bool RunTask(const ScheduleEntry& entry);
    bool RunReport(const ScheduleEntry& entry, ReportId id);
    bool SendNotice(const ScheduleEntry& entry, const std::string& message);
    bool Mailed(const Result<void>& sent);

    StationContext& station_;
    ReportRequest& request_;
    SchedulerJobs& jobs_;
    Launcher* launcher_;
    EmailDelivery mail_;
    ScheduleTable table_;
};

}  // namespace tribolog
