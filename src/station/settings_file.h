#pragma once
// TRIBOLOG.INI: 50 positional lines, read leniently after the first six settings, written whole.

#include <string>
#include <vector>

#include "station/station_config.h"

namespace tribolog {

class UserInterface;
struct StationContext;

inline constexpr int kSettingCount = 49;
inline constexpr const char* kSettingsHeaderLine = " #TRIBOLOG.INI initialization file";

// Everything ReadSettings resets besides the settings themselves; owners of that state register here (employee
// count, entered password, last tested employee, viewer macro, reading wanted, evaluation limits, merge command
// line) so one read puts the whole station back to its start.
struct SettingsReadObserver {
    virtual ~SettingsReadObserver() = default;
    virtual void OnSettingsRead() = 0;
};

// Fills `config` from AppDir + "TRIBOLOG.INI", where AppDir is `currentDirectory` with surrounding blanks removed
// and "/" appended. Shows "Error opening <IniPath>.  Will use default values" when the file or settings 1 to 6
// cannot be read. Returns false in that case.
bool ReadSettings(StationConfig& config, const std::string& currentDirectory, UserInterface& ui);
// The station's read: first puts back the state a settings read resets (the employee table counts as empty and
// will be reloaded, NamesOpenErrorShown false, EnteredPassword empty, LastTestedEmployee -1), lets every observer
// reset its own, then ReadSettings into station.config with station.ui.
bool ReadStationSettings(StationContext& station, const std::string& currentDirectory,
                         const std::vector<SettingsReadObserver*>& observers = {});
// Writes the whole file; on failure shows "Error writing <IniPath>" for 48 seconds and returns false.
bool WriteSettings(const StationConfig& config, UserInterface& ui);
// The 50 lines WriteSettings writes, without line ends.
std::vector<std::string> FormatSettingsLines(const StationConfig& config);
// Setting number n (1..49): its name and its value text exactly as WriteSettings writes it before the comment.
std::string SettingName(int n);
std::string SettingValueText(const StationConfig& config, int n);
// The comment that follows setting n's value in the file (", #ComboComport number(1-4)").
std::string SettingComment(int n);
// Sets the four identification flags from EmployeeSelectionType (a value outside 0..4 becomes 4).
void ApplyIdentificationMode(StationConfig& config);
// Recomputes IniPath, NamesPath, LogPath, ScheduleFilePath from AppDir and the directories.
void ComputeDerivedPaths(StationConfig& config);

}  // namespace tribolog
