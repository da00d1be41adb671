#pragma once
// The station folder a program works in: the current directory, the folder of --dir, or the user's own station
// folder of --user-station (the desktop menu's choice), tribolog/station under the user's XDG data directory.
// The first start makes the user's folder as a copy of the demo station installed with the programs, so the
// station opens ready to try (simulation on, sample employees, pass tags as PDF files in prints/).

#include <string>

#include "base/result.h"
#include "base/standard_options.h"

namespace tribolog {

// `xdgDataHome` and `home` are the environment's values (nullptr when unset). A relative XDG_DATA_HOME is not
// used, as the XDG base directory rules say. Empty when neither gives a folder.
std::string UserStationFolder(const char* xdgDataHome, const char* home);

// The demo station installed beside the programs: PREFIX/share/tribolog/demo for programs in PREFIX/bin.
std::string InstalledDemoFolder();

// Makes `folder` when it does not exist yet, filled with a copy of every file of `seedFolder` (when that
// exists); the folder appears whole or not at all. A folder that exists is left as it is: the user's station
// is never overwritten. A failure says why.
Result<void> PrepareUserStation(const std::string& folder, const std::string& seedFolder);

// Makes the folder the options choose the current directory, the station folder every path starts from: --dir,
// or --user-station (prepared from the installed demo station); neither leaves the current directory.
// A failure says why.
Result<void> EnterStationFolder(const StandardOptions& options);

}  // namespace tribolog
