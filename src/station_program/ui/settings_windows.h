#pragma once
// The Setup menu's settings windows, one entry point per menu item. Each opens its window modally over `parent`
// and writes the settings file as the item requires; the caller then re-arranges the identification area and
// reopens the badge reader port where that item calls for it. Each returns whether the settings changed.

#include <vector>

class QWidget;

namespace tribolog {

struct StationConfig;
struct StationContext;
struct SettingsReadObserver;
class PrinterDialogs;
class SerialPort;
class UserInterface;

// The four configuration windows change the settings and nothing else of the station; `ui` says what a window
// refuses and why the file could not be written.

// "General Configuration": GeneralSettingsWindow (with the employee selection and reader windows beneath its
// button), then WriteSettings whether OK or Cancel. OK sets the tester's DTR line at once when `tester` is open.
// The font dialog is the printer's (`dialogs`, starting from the printer font), or Qt's own when there is none.
bool RunGeneralConfiguration(StationConfig& config, UserInterface& ui, SerialPort* tester, PrinterDialogs* dialogs,
                             QWidget* parent);
// "Employee selection Configuration": SelectionSettingsWindow (and the reader window), then WriteSettings.
bool RunEmployeeSelectionConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent);
// "Unknown ID Configuration": UnknownIdSettingsWindow, then WriteSettings.
bool RunUnknownIdConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent);
// "Certification Configuration": CertificationSettingsWindow, then WriteSettings.
bool RunCertificationConfiguration(StationConfig& config, UserInterface& ui, QWidget* parent);
// "Directories": on OK writes the settings, reads them again so the file paths follow the new directories (which
// also locks the administrator again and resets what `observers` hold), then loads the employee file. Cancel
// changes nothing and writes nothing.
bool RunDirectories(StationContext& station, QWidget* parent, const std::vector<SettingsReadObserver*>& observers = {});

}  // namespace tribolog
