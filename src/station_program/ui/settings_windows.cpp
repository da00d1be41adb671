/*
 * Lets the administrator edit the station's settings in modal windows and carries the result to
 * the settings file. Four of the entry points build their window on the live config and share one
 * path: copy, run, write, compare. The directories one works on the whole station instead, because
 * new directories also move the files the station reads, so it goes on to refresh the paths and
 * the employee table. The returned flag compares settings in memory and does not tell whether the
 * file was written.
 */
#include "station_program/ui/settings_windows.h"

#include <QFontDialog>

#include "employees/employee_file.h"
#include "station/settings_edits.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station/ui/certification_settings_window.h"
#include "station/ui/directories_window.h"
#include "station/ui/fixed_pitch_font.h"
#include "station/ui/general_settings_window.h"
#include "station/ui/printer_dialogs.h"
#include "station/ui/qt_user_interface.h"
#include "station/ui/selection_settings_window.h"
#include "station/ui/unknown_id_settings_window.h"

namespace tribolog {
namespace {

// Runs a settings window and writes the file afterwards, whether it was confirmed or not.
bool RunThenWrite(StationConfig& config, UserInterface& ui, QDialog& form) {
    // A real copy, since the window edits `config` in place and a reference would always compare
    // equal.
    const StationConfig before = config;
    form.exec();
    WriteSettings(config, ui);
    return SettingsDiffer(before, config);
}

// The directory ReadSettings expects: the program directory without its final separator.
std::string CurrentDirectoryOf(const StationConfig& config) {
    std::string dir = config.AppDir;
    // Only one separator goes: "/opt/station/" becomes "/opt/station", while a bare "/" stays the
    // root.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

bool RunGeneralConfiguration(StationConfig& config, UserInterface& ui, SerialPort* tester, PrinterDialogs* dialogs,
                             QWidget* parent) {
    // Holds `config` by reference, so each call starts from the font set at that moment. Cancel
    // gives nullopt; otherwise only the family name goes back in Qt's dialog, not the size picked.
    auto fontDialog = [dialogs, &config](QWidget* owner) -> std::optional<std::string> {
        if (dialogs) return dialogs->AskFont(owner, config.PrinterFontName, config.PrinterFontSize);
        bool ok = false;
        QFont font =
            QFontDialog::getFont(&ok, FixedPitchFont(ToQt(config.PrinterFontName), config.PrinterFontSize), owner);
        if (!ok) return std::nullopt;
        return FromQt(font.family());
    };
    GeneralSettingsWindow form(config, ui, tester, fontDialog, parent);
    return RunThenWrite(config, ui, form);
}

bool RunEmployeeSelectionConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent) {
    SelectionSettingsWindow form(config, ui, parent);
    return RunThenWrite(config, ui, form);
}

bool RunUnknownIdConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent) {
    UnknownIdSettingsWindow form(config, ui, parent);
    return RunThenWrite(config, ui, form);
}

bool RunCertificationConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent) {
    CertificationSettingsWindow form(config, parent);
    return RunThenWrite(config, ui, form);
}

bool RunDirectories(StationContext& station, QWidget* parent, const std::vector<SettingsReadObserver*>& observers) {
    DirectoriesWindow form(station.config, parent);
    if (form.exec() != QDialog::Accepted) return false;
    // Taken before ApplyTo, or the new directories would not count as a change.
    const StationConfig before = station.config;
    form.ApplyTo(station.config, station.ui);
    if (WriteSettings(station.config, station.ui)) {
        ReadStationSettings(station, CurrentDirectoryOf(before), observers);
    } else {
        // Reading back a file that was not written would throw the new directories away; they stay in force
        // from memory, with the paths following them as a read would set them.
        for (std::string* dir : {&station.config.NamesDir, &station.config.LogDir, &station.config.ReportTxtDir,
                                 &station.config.ReportCsvDir})
            if (dir->empty()) *dir = station.config.AppDir;
        // Must follow the loop, so that no path is built on an empty directory.
        ComputeDerivedPaths(station.config);
    }
    // Comes after both branches, once the employee file's path is settled.
    LoadEmployeeFile(station.config, station.employees, station.ui, station.clock);
    return SettingsDiffer(before, station.config);
}

}  // namespace tribolog
