// schedule check: reads a schedule file as the scheduler window reads it and prints the text the window would
// show, so a supervisor can check an edited GENREPORTS.TXT before the station runs it.
// schedule run: one pass of the scheduler window's clock, without the window, for a timer or cron each minute.
#include <string>

#include "base/process_launcher.h"
#include "cli_command.h"
#include "reports/report_request.h"
#include "scheduler/schedule_file.h"
#include "scheduler/scheduler.h"
#include "scheduler/scheduler_jobs.h"
#include "scheduler/smtp_settings.h"
#include "scheduler/smtp_transport.h"
#include "station/site_settings.h"

namespace tribolog::cli {

namespace {

int ScheduleCheck(CliInvocation& inv) {
    const std::vector<std::string> files = inv.Positionals({});
    if (files.size() > 1) return UsageError("schedule check takes at most one file");
    const StationContext& station = inv.station;
    const std::string path = files.empty() ? station.config.ScheduleFilePath : files.front();

    ScheduleTable table;
    bool stopFlag = false;
    ReadAutoFile(path, table, stopFlag, station.ui, station.formats, station.clock.Today().year);

    // Standard output has LF line ends; the rendering stands as it is even after an error, so the user sees
    // how far the file was read.
    std::string text = RenderSchedule(table, station.formats);
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text) {
        if (c != '\r') out += c;
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
    inv.Write(out);
    return inv.FailureShown() ? kFailed : kDone;
}

// The pass the window's Timer1 makes, over the schedule file as it stands, with the merges run without windows.
// Nobody watches it: a failed line does not stop the lines after it, and it is tried again by the first run five
// minutes or more after its failure (Mail.log says what happened).
int ScheduleRun(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("schedule run takes no arguments");
    StationContext& station = inv.station;
    ReportRequest request;
    request.ExceptionWindowStart = TimeOfDay{0, 0, 0};
    SmtpTransport transport(LoadSmtpSettings(station.site, station.config.AppDir));
    DirectSchedulerJobs jobs(station);
    ProcessLauncher launcher({kSmtpPasswordVariable});
    Scheduler scheduler(station, request, transport, jobs, &launcher);
    scheduler.SetUnattended(true);
    ScheduleView nothingShown;
    if (!scheduler.ReadAndRunPass(nothingShown)) {
        std::fprintf(stderr, "tribolog-cli: a pass of the scheduler is already running in this folder\n");
        return kDone;
    }
    return scheduler.LastPassFailed() ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("schedule check", "schedule check [FILE]", ScheduleCheck);
TRIBOLOG_CLI_COMMAND("schedule run", "schedule run [--as-of \"MM/DD/YYYY HH:MM:SS\"]", ScheduleRun);

}  // namespace tribolog::cli
