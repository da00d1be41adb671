// alerts run: one pass of the [alerts] rules of SITE.INI at the clock's moment, for a systemd timer each minute.
#include "alerts/folder_alerts.h"
#include "cli_command.h"
#include "employees/employee_file.h"

namespace tribolog::cli {

namespace {

// An empty optional shows the fixed text about the [alerts] section, while a rules result that
// holds an error shows its own message; both end in kFailed before the pass is run.
int AlertsRun(CliInvocation& inv) {
    if (!inv.Positionals({}).empty()) return UsageError("alerts run takes no arguments");
    StationContext& station = inv.station;
    auto rules = FolderAlertRules(station);
    if (!rules) {
        station.ui.ShowMessageBox(kNoAlertsSectionText);
        return kFailed;
    }
    if (!*rules) {
        station.ui.ShowMessageBox(rules->Message());
        return kFailed;
    }
    // Has to come before the pass, which is handed station.employees and would otherwise work from
    // an older reading of the file.
    ReloadEmployeeFileIfChanged(station.config, station.employees, station.ui, station.clock);
    auto pass =
        RunFolderAlertPass(station.config, station.site, station.employees, rules->Value(), station.clock.Now());
    if (!pass) {
        station.ui.ShowMessageBox(pass.Message());
        return kFailed;
    }
    // One pass can both send and fail, so both lists are shown; a single failure is enough for
    // kFailed.
    for (const std::string& line : pass->sent) inv.Write(line + "\n");
    for (const std::string& line : pass->failures) station.ui.ShowMessageBox(line);
    return pass->failures.empty() ? kDone : kFailed;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("alerts run", "alerts run", AlertsRun);

}  // namespace tribolog::cli
