/*
 * Opens the merge window for the station program, after a question or directly, and hands back
 * whether its run succeeded.
 */
#include "logmerge/ui/combiner_menu.h"

#include "logmerge/ui/log_merge_window.h"
#include "station/station_context.h"

namespace tribolog {

void RunCombinerMenu(const StationContext& station, QWidget* parent) {
    if (station.ui.AskYesNo("Run Combiner to combine and sort all the log.txt files?")) {
        RunCombinerWindow(station, parent);
    }
}

bool RunCombinerWindow(const StationContext& station, QWidget* parent) {
    CombinerOptions options;
    options.workDir = station.config.AppDir;
    options.order = LogMergeOrder::YearThenKey;
    LogMergeWindow form(LogMergeWindow::Variant::Station, station.ui, options, parent);
    // Blocks until the window has closed, so the result read next is that of a finished run.
    form.exec();
    return form.Succeeded();
}

}  // namespace tribolog
