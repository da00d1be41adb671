// settings show / settings rewrite: the settings file as the station reads and writes it.
#include "cli_command.h"
#include "station/settings_file.h"

namespace tribolog::cli {

namespace {

// Prints the configuration main loaded before the command ran, not a fresh read, so with
// TRIBOLOG.INI missing it lists the defaults in force.
int SettingsShow(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("settings show takes no arguments");
    const StationConfig& config = inv.station.config;
    // Setting numbers start at 1 and include kSettingCount itself.
    for (int n = 1; n <= kSettingCount; ++n) inv.PrintLine(SettingName(n) + "=" + SettingValueText(config, n));
    inv.PrintLine("IniPath=" + config.IniPath);
    inv.PrintLine("NamesPath=" + config.NamesPath);
    inv.PrintLine("LogPath=" + config.LogPath);
    return kDone;
}

// Changes no value itself: what main loaded, defaults included, is what gets written back.
int SettingsRewrite(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("settings rewrite takes no arguments");
    if (!WriteSettings(inv.station.config, inv.station.ui)) return kFailed;
    // Even when the write reports success, a failure shown to the user makes the exit status
    // kFailed.
    return inv.FailureShown() ? kFailed : kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("settings show", "settings show", SettingsShow);
TRIBOLOG_CLI_COMMAND("settings rewrite", "settings rewrite", SettingsRewrite);

}  // namespace tribolog::cli
