/*
 * Asks before a merge started from the menu, runs the merge in a modal window and hands back what
 * that window recorded.
 */
#include "logmerge/ui/combiner_menu.h"

#include "logmerge/ui/log_merge_window.h"
#include "station/station_context.h"

namespace tribolog {

std::string RunCombinerMenu(const StationContext& station, QWidget* parent) {
    if (!station.ui.AskYesNo("Run Combiner to combine and sort all the log.txt files?")) return {};
    CombinerRunResult run;
    RunCombinerWindow(station, parent, &run);
    return CombinerSummary(run, false);
}

bool RunCombinerWindow(const StationContext& station, QWidget* parent, CombinerRunResult* run) {
    CombinerOptions options;
    options.workDir = station.config.AppDir;
    options.order = LogMergeOrder::YearThenKey;
    LogMergeWindow form(LogMergeWindow::Variant::Station, station.ui, options, parent);
    form.exec();
    // exec blocks until the window has closed; the form is a local and can still be asked for its
    // results here.
    if (run) *run = form.LastRun();
    return form.Succeeded();
}

}  // namespace tribolog
