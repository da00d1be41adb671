/*
 * Starts up to two programs before a test: the batch file if it exists, then the configured
 * command if either marker file exists. The steps are independent, so a missing batch file doesn't
 * hold back the command.
 */
#include "testing/clock_synchronisation.h"

#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/launcher.h"
#include "base/text_util.h"
#include "station/station_context.h"

namespace tribolog {

void SynchroniseClock(const StationContext& station, Launcher& launcher) {
    const StationConfig& config = station.config;
    const std::string synch = ResolvePath(config.AppFile("SYNCH.BAT"));
    if (FileExists(synch)) launcher.StartBatchFile(synch);
    if (!FileExists(config.AppFile("NET.BAT")) && !FileExists(config.AppFile("NET.PIF"))) return;
    // The command is a program and its arguments, never a shell line.
    std::vector<std::string> words = SplitWords(station.site.GetOr("clock", "command", ""));
    // A missing or blank command yields no words, and front() on an empty vector would be
    // undefined.
    if (words.empty()) return;
    const std::string program = words.front();
    words.erase(words.begin());
    launcher.StartProgram(program, words, true);
}

}  // namespace tribolog
