#pragma once
// What the settings windows show and how their texts become settings, without any window: every conversion and
// check of the general, employee selection, reader, unrecognised badge, certification and directories windows.
// A window fills the edit record from the settings, lets the person change the texts and, on OK, applies it.

#include <string>

#include "station/station_config.h"

namespace tribolog {

class UserInterface;

// A free text as the settings file can hold it: each comma becomes a blank (the file separates value and comment
// by a comma). When the text held a comma, shows "Sorry, commas are not allowed in the <what>." first.
std::string RefuseCommas(const std::string& text, const std::string& what, UserInterface& ui);

struct GeneralEdits {
    std::string CompanyName;
    std::string ComPort;
    std::string PrinterFontSize;
    std::string PrinterFontName;
    std::string IgnoreWorkGroup;
    std::string TagType;
    std::string PasswordMinutes;
    std::string AltViewerPath;
    std::string RetestSeconds;
    std::string WelcomeMessage;
    std::string ScanBadgeMessage;
    bool AllowOfflineTesting = false;
};
GeneralEdits GeneralEditsFrom(const StationConfig& config);
// OK of the general window, field by field in the window's order, with the comma boxes.
void ApplyGeneralEdits(const GeneralEdits& edits, StationConfig& config, UserInterface& ui);

struct SelectionEdits {
    ReaderKind BarCodeFlag = ReaderKind::Keyboard;                            // the reader option that is set
    IdentificationMode EmployeeSelectionType = IdentificationMode::NameList;  // the Identify option that is set
    bool DontShowCardNumbers = false;
    bool NoMonitorFlag = false;
    bool Simulation = false;
    bool AllowEmployeeVacationChange = false;
    bool ShowNonRequiredStrapResults = false;
    bool ShowLastPerson = false;
    bool AskPasswordEachTest = false;
};
SelectionEdits SelectionEditsFrom(const StationConfig& config);
// Also sets the four identification flags from the chosen mode.
void ApplySelectionEdits(const SelectionEdits& edits, StationConfig& config);

enum class ReaderCharsOption { All, First, Middle, Last };

struct ReaderEdits {
    ReaderCharsOption Option = ReaderCharsOption::All;
    std::string UseChars;   // the count box
    std::string SkipChars;  // the skip box
    bool SkipLast = false;  // the skip option "last" (else "first")
    std::string ProxComPort;
    std::string ProxSkipBits;
    std::string ProxUseMiddleBits;
};
inline constexpr int kMaxProxMiddleBits = 28;
inline constexpr const char* kProxMiddleBitsTooMany = "Use middle bits can not be more than 28.";
inline constexpr const char* kReaderPortSameAsTester =
    "The proximity reader com port must be different than the combo meter com port.";

ReaderEdits ReaderEditsFrom(const StationConfig& config);
// The refusal of the window's entries, empty when OK may go on: more than 28 middle bits are refused.
std::string CheckReaderEdits(const ReaderEdits& edits);
// OK of the reader window: BarcodeUseLastChars and BarcodeSkipChars from the option, the counts and the skip
// side; the reader port and the two bit counts when they hold whole numbers (otherwise unchanged). Equal reader
// and tester ports are reported and kept.
void ApplyReaderEdits(const ReaderEdits& edits, StationConfig& config, UserInterface& ui);

struct UnknownIdEdits {
    bool Allow = false;             // bit 1
    bool AskName = false;           // bit 2
    bool AllowNameChange = false;   // bit 4
    bool AllowBadgeChange = false;  // bit 8
    std::string UnknownIdMessage;
    std::string WristHi, WristLo, FootHi, FootLo;
    bool WristRequired = false;
    bool FootRequired = false;
    std::string WorkGroup;
};
UnknownIdEdits UnknownIdEditsFrom(const StationConfig& config);
void ApplyUnknownIdEdits(const UnknownIdEdits& edits, StationConfig& config, UserInterface& ui);
// A limit box: the value when above 0, else "DipSw"; and back: a number, or -1 (automatic) for anything else.
std::string LimitBoxText(float value);
float LimitFromBox(const std::string& text);

struct CertificationEdits {
    std::string WarnDays;
    std::string WarnIntervalDays;
    int ExpiredAccess = 0;  // 0 always, 1 never, 2 with password
    std::string Password;   // typed; empty keeps the stored password
};
CertificationEdits CertificationEditsFrom(const StationConfig& config);
void ApplyCertificationEdits(const CertificationEdits& edits, StationConfig& config);

struct DirectoryEdits {
    std::string Names, Log, ReportTxt, ReportCsv;
};
// Each box is empty when its directory is the program directory.
DirectoryEdits DirectoryEditsFrom(const StationConfig& config);
// A typed directory as it is kept: without surrounding blanks, with "/" appended when it ends in neither "/" nor
// "\", and empty (the program directory) when that leaves a lone separator.
std::string NormalizeTypedDirectory(const std::string& typed);
// A directory with a comma is refused with a box and keeps its old value.
void ApplyDirectoryEdits(const DirectoryEdits& edits, StationConfig& config, UserInterface& ui);

// True when two settings records differ in anything the settings file holds or the station derives from it.
bool SettingsDiffer(const StationConfig& a, const StationConfig& b);

}  // namespace tribolog
