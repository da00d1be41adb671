// schedule check: reads a schedule file as the scheduler window reads it and prints the text the window would
// show, so a supervisor can check an edited GENREPORTS.TXT before the station runs it.
#include <string>

#include "cli_command.h"
#include "scheduler/schedule_file.h"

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

}  // namespace

TRIBOLOG_CLI_COMMAND("schedule check", "schedule check [FILE]", ScheduleCheck);

}  // namespace tribolog::cli
