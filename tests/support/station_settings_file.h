#pragma once
// A station folder's settings file for tests that start a program on the folder: the settings a new station
// has in `folder` (every file in the folder itself), changed by `edit`, written as TRIBOLOG.INI.

#include <functional>
#include <string>

#include "station/station_config.h"

namespace tribolog::test {

// The settings a new station in `folder` (ending in "/") starts from.
StationConfig FolderSettings(const std::string& folder);
// Writes them, changed by `edit`, to folder + "TRIBOLOG.INI"; false (with the reason as a test failure) when
// the file cannot be written.
bool WriteFolderSettings(const std::string& folder, const std::function<void(StationConfig&)>& edit = {});

}  // namespace tribolog::test
