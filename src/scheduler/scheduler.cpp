#include "scheduler/scheduler.h"

#include "base/file_util.h"
#include "base/launcher.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "reports/report_catalogue.h"
#include "reports/report_files.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "scheduler/schedule_file.h"
#include "scheduler/scheduler_jobs.h"
#include "station/log_lock.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// How long a box of a scheduled pass stays up before it answers itself.
constexpr int kUnattendedBoxSeconds = 5;

// Seconds after midnight of the entry's time; 12:75 is 13:15.
int ScheduledSeconds(const ScheduleEntry& entry) {
    return (entry.Time / 100 * 60 + entry.Time % 100) * 60;
}

}  // namespace

Scheduler::Scheduler(StationContext& station, ReportRequest& request, MailTransport& transport, SchedulerJobs& jobs,
                     Launcher* launcher)
    : station_(station),
      request_(request),
      jobs_(jobs),
      launcher_(launcher),
      mail_{transport, station.formats, station.clock},
      unattended_(Trim(station.site.GetOr("scheduler", "unattended", "0")) == "1") {}

MailLog Scheduler::Log() const {
    return MailLog(station_.config.AppFile(kMailLogName));
}

RetryHolds Scheduler::Holds() const {
    return RetryHolds(station_.config.AppFile(kRetryHoldsName));
}

void Scheduler::ReleaseRetryHolds() {
    Holds().ReleaseAll();
}

bool Scheduler::ReadAutoFile() {
    // A station that has never saved a schedule has an empty one, not a broken one.
    if (!FileExists(ResolvePath(station_.config.ScheduleFilePath))) {
        table_.Entries.clear();
        return true;
    }
    return tribolog::ReadAutoFile(station_.config.ScheduleFilePath, table_, SchedulerStopFlag, station_.ui,
                                  station_.formats, station_.clock.Today().year);
}

std::string Scheduler::RenderTable() const {
    return RenderSchedule(table_, station_.formats);
}

bool Scheduler::SaveAutoGenFile(const std::string& text) {
    return tribolog::SaveAutoGenFile(station_.config.ScheduleFilePath, text, station_.ui);
}

bool Scheduler::DueOnDay(const ScheduleEntry& entry, const Date& today) {
    const int mondayBased = (today.Weekday() + 5) % 7 + 1;  // 1 Monday .. 7 Sunday
    if (entry.Days & (1 << (mondayBased - 1))) return true;
    if ((entry.Days & kFirstOfMonth) && today.day == 1) return true;
    return (entry.Days & kLastOfMonth) && today.AddDays(1).day == 1;
}

bool Scheduler::TimeHasCome(const ScheduleEntry& entry, const TimeOfDay& now) {
    return now.Seconds() > ScheduledSeconds(entry);
}

PassOutcome Scheduler::RunPass(ScheduleView& view) {
    const FolderLock lock = FolderLock::TryExclusive(station_.config.AppDir, kSchedulePassLockName);
    // A folder where no lock can be made (read-only) still runs its schedule.
    if (!lock.Held() && !lock.Unavailable()) return PassOutcome::Continue;
    return RunPassHoldingLock(view);
}

bool Scheduler::ReadAndRunPass(ScheduleView& view) {
    const FolderLock lock = FolderLock::TryExclusive(station_.config.AppDir, kSchedulePassLockName);
    if (!lock.Held() && !lock.Unavailable()) return false;
    lastPassFailed_ = false;
    // A schedule that cannot be read or has a grammar error stops the pass before its first line.
    const bool read = ReadAutoFile();
    RunPassHoldingLock(view);
    if (!read) lastPassFailed_ = true;
    return true;
}

PassOutcome Scheduler::RunPassHoldingLock(ScheduleView& view) {
    // Nothing in a pass waits for a person: its boxes close by themselves.
    UnattendedScope unattended(station_.ui, kUnattendedBoxSeconds);
    lastPassFailed_ = false;
    const TimeOfDay now = station_.clock.Now().time;
    for (size_t i = 0; i < table_.Entries.size(); ++i) {
        // Pause / Edit and Cancel are clicks like any other: they get their turn before every line.
        station_.ui.DoEvents(1);
        if (SchedulerStopFlag) {
            view.ShowBusy(false);
            return PassOutcome::Stopped;
        }
        view.ShowBusy(true);
        ScheduleEntry& entry = table_.Entries[i];
        if (entry.IsComment()) continue;
        // The date is read for each line, so a pass that crosses midnight judges later lines by the new day.
        const Date today = station_.clock.Today();
        if (!DueOnDay(entry, today) || !TimeHasCome(entry, now)) continue;
        if (entry.LastExecutedDate && !(*entry.LastExecutedDate < today)) continue;
        if (Holds().Held(entry, station_.clock.Now())) continue;

        const int lineNumber = static_cast<int>(i) + 1;
        // Marked before it runs, so that a pass started under the task's events passes it by.
        const ScheduleEntry before = entry;
        entry.LastExecutedDate = today;
        entry.LastExecutedTime = FormatHhMmSs(station_.clock.Now().time);
        if (entry.Report.job == ScheduleJob::None) {
            station_.ui.ShowMessageBox("No such case of report");
            // Not saved, so it would come again at every run of the command: it, too, waits five minutes.
            Holds().Hold(entry, station_.clock.Now());
            Failed(view, lineNumber, entry, "No such case of report");
            view.ShowBusy(false);
            return PassOutcome::Stopped;
        }
        // The task runs on a copy: the window's events during a long task may read the table afresh.
        const ScheduleEntry job = entry;
        FillReportRequest(job, today);
        Log().Write(station_.clock.Now(), lineNumber, TaskName(job.Report), job.EmailAddress, "started");
        // A job that fails again today sends no second failure notice: one a day says it.
        noticeOfFailure_ = !Holds().FailedToday(job, station_.clock.Now());
        const Result<void> ran = RunTask(job);
        if (ran) {
            Holds().Release(job);
            Log().Write(station_.clock.Now(), lineNumber, TaskName(job.Report), job.EmailAddress, RanWell(job));
            if (lastFailure_ && lastFailure_->line == RetryKey(job)) {
                lastFailure_.reset();
                view.ShowLastFailure(nullptr);
            }
        } else {
            // The line is not done. The table may have been read afresh meanwhile.
            if (i < table_.Entries.size() && table_.Entries[i].LastExecutedDate == job.LastExecutedDate &&
                table_.Entries[i].LastExecutedTime == job.LastExecutedTime) {
                table_.Entries[i].LastExecutedDate = before.LastExecutedDate;
                table_.Entries[i].LastExecutedTime = before.LastExecutedTime;
            }
            Holds().Hold(job, station_.clock.Now());
            Failed(view, lineNumber, job, ran.Message());
        }

        const std::string text = RenderTable();
        view.DisplayVars(text);
        if (SaveAutoGenFile(text)) {
            view.ScheduleSaved();
        } else if (ran) {
            // Not recorded in the file: without a hold the line would run again at every pass.
            Holds().Hold(job, station_.clock.Now());
            Failed(view, lineNumber, job, "ran, but the schedule file could not be saved");
        }
    }
    return PassOutcome::Continue;
}

// What Mail.log says of a line that ran well.
std::string Scheduler::RanWell(const ScheduleEntry& entry) const {
    if (!HasMailAddress(entry.EmailAddress)) return "done, no mail (no address)";
    if (entry.Report.IsReport() && !AttachesSomething(station_.config.EmailAttachments))
        return "done, no mail (no attachment box is ticked)";
    return "done, mailed";
}

void Scheduler::Failed(ScheduleView& view, int lineNumber, const ScheduleEntry& entry, const std::string& reason) {
    lastPassFailed_ = true;
    lastFailure_ =
        ScheduleFailure{station_.clock.Now(), lineNumber, TaskName(entry.Report), OneLine(reason), RetryKey(entry)};
    Log().Write(lastFailure_->when, lineNumber, lastFailure_->task, entry.EmailAddress,
                "FAILED: " + lastFailure_->reason);
    view.ShowLastFailure(&*lastFailure_);
}

void Scheduler::FillReportRequest(const ScheduleEntry& entry, const Date& today) {
    request_.ReportWorkGroup = EqualsIgnoreCase(Trim(entry.WorkGroup), "ALL") ? std::string() : entry.WorkGroup;
    // A line at midnight reports on the day that has just ended.
    request_.ReportDate = entry.Time == 0 ? today.AddDays(-1) : today;
    request_.ReportMonth = request_.ReportDate->month;
    request_.ReportEmployeeName.clear();
    request_.ReportEmployeeIndex = -1;
}

// A failure when the report could not be made or its mail could not be sent.
Result<void> Scheduler::RunReport(const ScheduleEntry& entry, const ReportDefinition& report) {
    UserInterface& ui = station_.ui;
    if (report.readsEmployees) ReloadEmployeeFileIfChanged(station_.config, station_.employees, ui, station_.clock);
    BusyPointer busy(ui);
    const SavedReport saved = MakeReportFiles(
        report, {station_.config, station_.employees, station_.formats, station_.clock.Now()}, request_);
    busy.Restore();
    for (const ReportMessage& message : saved.messages) ui.ShowMessageBox(message.text, "", message.icon);
    // A report that failed left the files of an earlier run, empty ones or none: they are not mailed as today's.
    if (!saved.worked) {
        std::string reason = TaskName(entry.Report) + " report failed";
        if (!saved.messages.empty()) reason += ": " + saved.messages.back().text;
        if (!noticeOfFailure_) return Failure{reason};
        if (Result<void> noticed = SendNotice(entry, TaskName(entry.Report) + " report failed"); !noticed)
            return Failure{reason + "; " + noticed.Message()};
        return Failure{reason};
    }
    const StationConfig& config = station_.config;
    return Mailed(SendEmailTo(mail_, config.EmailAttachments, entry.EmailAddress, config.ReportTxtPath(report.fileBase),
                              config.ReportCsvPath(report.fileBase)));
}

// A failure when the job or the line's mail failed.
Result<void> Scheduler::RunTask(const ScheduleEntry& entry) {
    if (const ReportDefinition* report = entry.Report.report) {
        // A scheduled exception report judges the day up to the moment it runs.
        if (report->prompts.Has(ReportPrompt::ExceptionWindow)) request_.ExceptionWindowEnd = station_.clock.Now().time;
        return RunReport(entry, *report);
    }
    bool ran = true;
    switch (entry.Report.job) {
        case ScheduleJob::Combiner:
            ran = jobs_.RunLogMerge();
            break;
        case ScheduleJob::GetNames:
            ran = jobs_.RunNamesMerge();
            break;
        case ScheduleJob::SendNames:
            ran = jobs_.SendNamesToStations();
            break;
        case ScheduleJob::M1Task:
        case ScheduleJob::M2Task:
        case ScheduleJob::M3Task:
        case ScheduleJob::M4Task:
        case ScheduleJob::M5Task: {
            // The site's own job: started if it is there, never waited for, and its failures are its own.
            const std::string path = ResolvePath(station_.config.AppFile(TaskName(entry.Report) + ".BAT"));
            if (launcher_ && FileExists(path)) launcher_->StartBatchFile(path);
            break;
        }
        default:
            return {};
    }
    if (!ran && !noticeOfFailure_) return Failure{TaskName(entry.Report) + " failed"};
    if (Result<void> noticed = SendNotice(entry, TaskName(entry.Report) + (ran ? " was run" : " failed")); !noticed)
        return noticed;
    if (!ran) return Failure{TaskName(entry.Report) + " failed"};
    return {};
}

Result<void> Scheduler::SendNotice(const ScheduleEntry& entry, const std::string& message) {
    return Mailed(SendEmailMsgTo(mail_, entry.EmailAddress, message));
}

// A mail that did not go out stops the scheduler (unattended, the pass goes on), and the box says why.
Result<void> Scheduler::Mailed(const Result<void>& sent) {
    if (sent) return {};
    if (!unattended_) SchedulerStopFlag = true;
    station_.ui.ShowMessageBox(sent.Message());
    return sent;
}

}  // namespace tribolog
