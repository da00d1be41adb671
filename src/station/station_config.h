#pragma once
// The station's settings (TRIBOLOG.INI), the identification flags derived from them and the file paths derived
// from the directories. Filled by ReadSettings, written by WriteSettings (settings_file.h).

#include <string>

#include "base/version.h"
#include "station/identification_mode.h"
#include "station/reader_kind.h"

namespace tribolog {

inline constexpr int kBrandNumber = 1;
inline constexpr const char* kDefaultUnknownIdMessage = "Sorry your ID was not found.  Please contact your supervisor.";

struct StationConfig {
    // The 49 settings, in file order. Booleans are -1 true, 0 false.
    int ComboComport = 1;
    float PrinterFontSize = 7.5f;
    std::string PrinterFontName = "Courier";
    std::string CompanyName;
    int Simulation = 0;
    std::string AdminPassword;  // stored password form
    ReaderKind BarCodeFlag = ReaderKind::Keyboard;
    int NoMonitorFlag = 0;
    int DontShowNamesFlag = 0;
    int UseBadgeToIdentifyFlag = 0;
    std::string IgnoreWorkGroup = "!M!";
    int BarcodeUseLastChars = 0;
    int BarcodeSkipChars = 0;
    int AddUnknownId = 0;
    std::string DefaultWorkGroup;
    float WristRMinDefault = -1;
    float FootRMinDefault = -1;
    float WristRMaxDefault = -1;
    float FootRMaxDefault = -1;
    int WristRequiredDefault = -1;
    int FootRequiredDefault = -1;
    int CertWarnDays = 0;
    int CertWarnIntervalDays = 0;
    int CertExpiredAccess = 0;
    std::string CertExpiredPassword;  // stored password form
    int ProximityComport = 2;
    int SkipProxBits = 0;
    int UseProxMiddleBits = 0;
    int TagType = 0;
    int ShowNonRequiredStrapResults = 0;
    int ShowLastPerson = 0;
    std::string VacationPassword;  // stored password form
    int AllowEmployeeVacationChange = 0;
    int DontShowCardNumbers = 0;
    int PasswordMinutes = 0;
    std::string AltViewerPath = "C:\\Program Files\\Accessories\\Wordpad.exe";
    int RetestSeconds = 10;
    int AskPasswordEachTest = 0;
    std::string WelcomeMessage = "Welcome";
    std::string ScanBadgeMessage = "Please scan your badge";
    std::string UnknownIdMessage = kDefaultUnknownIdMessage;
    IdentificationMode EmployeeSelectionType = IdentificationMode::NameList;
    int AutoStartEmail = 0;
    int EmailAttachments = 3;
    std::string NamesDir;
    std::string LogDir;
    std::string ReportTxtDir;
    std::string ReportCsvDir;
    int AllowOfflineTesting = 0;

    // Identification flags not stored in the file.
    int UseIdToIdentifyFlag = 0;
    int UseNameToIdentifyFlag = 0;

    // Program directory with its separator, and the paths derived from it and from the directories.
    std::string AppDir;
    std::string IniPath;
    std::string NamesPath;
    std::string LogPath;
    std::string ScheduleFilePath;
    std::string TitleSuffix = " ISO-9000 ESD PROTECTION TEST";

    // A report file: `name` is "REPORT", "EXCEPT", "CERTIF", "ATTEND", "VACATION", "DAILY" or "INDIV".
    std::string ReportTxtPath(const std::string& name) const { return ReportTxtDir + name + ".TXT"; }
    std::string ReportCsvPath(const std::string& name) const { return ReportCsvDir + name + ".CSV"; }
    std::string AppFile(const std::string& name) const { return AppDir + name; }
};

}  // namespace tribolog
