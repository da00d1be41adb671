// merge-logs, merge-names, names sort, names send: the central computer's collection and distribution jobs,
// run in the program directory as the station's menus and scheduler run them.
#include "cli_command.h"
#include "employees/employee_file.h"
#include "employees/employee_maintenance.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "namesmerge/names_merge.h"
#include "namesmerge/names_merge_status.h"

namespace tribolog::cli {

namespace {

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

int MergeLogs(CliInvocation& inv) {
    const CombinerCommandLine commandLine = ParseCombinerCommandLine(JoinWords(inv.args));
    if (commandLine.mixedWords) {
        return UsageError("merge-logs takes switches alone, or FileIn1 FileIn2 FileOut [DoneFile] before them");
    }
    CombinerOptions options;
    options.workDir = inv.station.config.AppDir;
    CombinerStatus quiet;
    CombinerRunResult result = RunCombiner(commandLine, options, inv.station.ui, quiet);
    if (commandLine.help) return kDone;
    // What was done, on one line, for the log of whoever runs it.
    if (commandLine.twoFileMode) {
        if (!result.closeWindow) inv.PrintLine("LinesWritten=" + std::to_string(result.linesMoved));
    } else {
        inv.PrintLine("StationsMerged=" + std::to_string(result.stationsMerged) +
                      " LinesMoved=" + std::to_string(result.linesMoved));
    }
    // Nobody is there to press OK: the run ends as if it had been pressed, unless told to close by itself.
    if (!result.closeWindow && !commandLine.closeWhenDone &&
        !WriteDoneMarker(CombinerPath(options, result.doneMarker))) {
        inv.station.ui.ShowMessageBox("Error writing " + result.doneMarker);
    }
    // Under /i the failures are not shown, but the run still failed.
    return !result.ok || inv.FailureShown() ? kFailed : kDone;
}

int MergeNames(CliInvocation& inv) {
    const NamesCommandLine commandLine = ParseNamesCommandLine(JoinWords(inv.args));
    if (commandLine.help) {
        inv.station.ui.ShowMessageBox(NamesHelpText());
        return kDone;
    }
    NamesMergeOptions options;
    options.workDir = inv.station.config.AppDir;
    options.ignoreErrors = commandLine.ignoreErrors;
    options.changeLog = inv.station.employees.changeLog;
    NamesMergeStatus quiet;
    const bool ok = RunNamesMerge(options, inv.station.ui, quiet);
    return !ok || inv.FailureShown() ? kFailed : kDone;
}

int NamesSort(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("names sort takes no arguments");
    StationContext& station = inv.station;
    if (!LoadEmployeeFile(station.config, station.employees, station.ui, station.clock)) return kFailed;
    const SortedEmployees sorted = SortEmployeeFile(station.config, station.employees, station.ui, false);
    if (!sorted) return kFailed;
    inv.PrintLine("Employees=" + std::to_string(sorted.kept) + " Moved=" + std::to_string(sorted.moved) +
                  " Dropped=" + std::to_string(sorted.dropped));
    return inv.FailureShown() ? kFailed : kDone;
}

int NamesSend(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("names send takes no arguments");
    const SentEmployees sent = DistributeEmployeeFile(inv.station.config.AppDir, inv.station.ui);
    if (sent.Attempted()) {
        inv.PrintLine("Employees=" + std::to_string(sent.employees) + " Stations=" + std::to_string(sent.stations) +
                      " NotServed=" + std::to_string(sent.notServed));
    }
    return !sent || inv.FailureShown() ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("merge-logs", "merge-logs [/i] [/c] [/?] [FileIn1 FileIn2 FileOut [DoneFile]]", MergeLogs);
TRIBOLOG_CLI_COMMAND("merge-names", "merge-names [/i]", MergeNames);
TRIBOLOG_CLI_COMMAND("names sort", "names sort", NamesSort);
TRIBOLOG_CLI_COMMAND("names send", "names send", NamesSend);

}  // namespace tribolog::cli
