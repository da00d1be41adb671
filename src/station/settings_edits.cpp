/*
 * Moves settings between a StationConfig and the boxes of the settings windows. Each From function
 * builds the box contents from a config, and the matching Apply function parses them back into the
 * config it is given, in memory. Where a box does not parse, the field decides whether the old
 * setting stays or a fixed value replaces it. CheckReaderEdits only returns a refusal text, and
 * SettingsDiffer compares two configs.
 */
#include "station/settings_edits.h"

#include <cmath>
#include <cstdlib>

#include "base/number_format.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "station/passwords.h"
#include "station/settings_file.h"

namespace tribolog {
namespace {

// The range of a signed 16-bit integer: RoundedWhole refuses numbers outside it, while
// PasswordMinutes is clamped to it.
constexpr long kIntMin = -32768;
constexpr long kIntMax = 32767;

// The whole number a box holds, rounded; false when it holds none that fits a setting.
bool RoundedWhole(const std::string& text, int& value) {
    long v = 0;
    // On failure `value` keeps what it had, so callers must look at the result before using it.
    if (!ParseWholeNumber(text, kIntMin, kIntMax, v)) return false;
    value = static_cast<int>(v);
    return true;
}

// The whole part (towards minus infinity) of a box's number, limited to [min, max]; 0 when it holds none.
int WholeValueOrZero(const std::string& text, int min, int max) {
    if (!IsNumberText(text)) return 0;
    const double v = std::floor(LeadingNumber(text));
    // The limits come before the cast because converting a double outside int's range is
    // undefined. NaN compares false with both limits, so it needs its own test. With limits 0 and
    // 30, 12.9 gives 12, -0.5 floors to -1 and gives 0, and 45 gives 30.
    if (std::isnan(v) || v < min) return min;
    if (v > max) return max;
    return static_cast<int>(v);
}

// A set flag is written as -1, but the From functions test for nonzero, so a flag held as 1 shows
// as checked and becomes -1 when applied.
int Flag(bool b) {
    return b ? -1 : 0;
}

}  // namespace

// One message covers all the commas in a text, and each becomes a blank: "a,b" comes back as "a
// b". The caller can store the result without a further check.
std::string RefuseCommas(const std::string& text, const std::string& what, UserInterface& ui) {
    if (text.find(',') == std::string::npos) return text;
    ui.ShowMessageBox("Sorry, commas are not allowed in the " + what + ".");
    std::string out = text;
    for (char& c : out)
        if (c == ',') c = ' ';
    return out;
}

GeneralEdits GeneralEditsFrom(const StationConfig& c) {
    GeneralEdits e;
    e.CompanyName = c.CompanyName;
    e.ComPort = FormatWhole(c.ComboComport);
    e.PrinterFontSize = FormatSingle(c.PrinterFontSize);
    e.PrinterFontName = c.PrinterFontName;
    e.IgnoreWorkGroup = c.IgnoreWorkGroup;
    e.TagType = FormatWhole(c.TagType);
    e.PasswordMinutes = FormatWhole(c.PasswordMinutes);
    e.AltViewerPath = c.AltViewerPath;
    e.RetestSeconds = FormatWhole(c.RetestSeconds);
    e.WelcomeMessage = c.WelcomeMessage;
    e.ScanBadgeMessage = c.ScanBadgeMessage;
    e.AllowOfflineTesting = c.AllowOfflineTesting != 0;
    return e;
}

// The fallbacks differ by field: an unusable port or font size and an empty font name leave the
// old setting, an unusable tag type, password time or retest time becomes 0, and the other texts
// may be emptied.
void ApplyGeneralEdits(const GeneralEdits& e, StationConfig& c, UserInterface& ui) {
    c.CompanyName = RefuseCommas(e.CompanyName, "company name", ui);
    int port = 0;
    if (RoundedWhole(e.ComPort, port)) c.ComboComport = port;
    if (IsNumberText(e.PrinterFontSize)) c.PrinterFontSize = ClampToFloat(LeadingNumber(e.PrinterFontSize));
    if (!e.PrinterFontName.empty()) c.PrinterFontName = RefuseCommas(e.PrinterFontName, "printer font name", ui);
    c.IgnoreWorkGroup = RefuseCommas(e.IgnoreWorkGroup, "ignored workgroup", ui);
    int tag = 0;
    c.TagType = RoundedWhole(e.TagType, tag) ? tag : 0;
    c.PasswordMinutes = WholeValueOrZero(e.PasswordMinutes, kIntMin, kIntMax);
    c.AltViewerPath = RefuseCommas(e.AltViewerPath, "alt. viewer program", ui);
    c.RetestSeconds = WholeValueOrZero(e.RetestSeconds, 0, 30);
    c.WelcomeMessage = RefuseCommas(e.WelcomeMessage, "welcome message", ui);
    c.ScanBadgeMessage = RefuseCommas(e.ScanBadgeMessage, "scan badge message", ui);
    c.AllowOfflineTesting = Flag(e.AllowOfflineTesting);
}

SelectionEdits SelectionEditsFrom(const StationConfig& c) {
    SelectionEdits e;
    // A hand-edited 9 opens as the keyboard and is applied as 0 even when the user changes
    // nothing, after which HasBadgeReader is no longer true.
    e.BarCodeFlag = KnownReaderKindOrKeyboard(c.BarCodeFlag);
    e.EmployeeSelectionType = KnownIdentificationMode(c.EmployeeSelectionType);
    e.DontShowCardNumbers = c.DontShowCardNumbers != 0;
    e.NoMonitorFlag = c.NoMonitorFlag != 0;
    e.Simulation = c.Simulation != 0;
    e.AllowEmployeeVacationChange = c.AllowEmployeeVacationChange != 0;
    e.ShowNonRequiredStrapResults = c.ShowNonRequiredStrapResults != 0;
    e.ShowLastPerson = c.ShowLastPerson != 0;
    e.AskPasswordEachTest = c.AskPasswordEachTest != 0;
    return e;
}

void ApplySelectionEdits(const SelectionEdits& e, StationConfig& c) {
    c.BarCodeFlag = KnownReaderKindOrKeyboard(e.BarCodeFlag);
    c.DontShowCardNumbers = Flag(e.DontShowCardNumbers);
    c.NoMonitorFlag = Flag(e.NoMonitorFlag);
    c.Simulation = Flag(e.Simulation);
    c.AllowEmployeeVacationChange = Flag(e.AllowEmployeeVacationChange);
    c.ShowNonRequiredStrapResults = Flag(e.ShowNonRequiredStrapResults);
    c.ShowLastPerson = Flag(e.ShowLastPerson);
    c.AskPasswordEachTest = Flag(e.AskPasswordEachTest);
    c.EmployeeSelectionType = e.EmployeeSelectionType;
    // Comes after the assignments because it gets only the config and would otherwise be handed
    // the old mode and reader kind.
    ApplyIdentificationMode(c);
}

ReaderEdits ReaderEditsFrom(const StationConfig& c) {
    ReaderEdits e;
    const int use = c.BarcodeUseLastChars;
    const int skip = c.BarcodeSkipChars;
    e.UseChars = FormatWhole(std::abs(use));
    e.SkipChars = FormatWhole(std::abs(skip));
    // The signs carry the choice: a negative use count means the first characters, a negative skip
    // count means skipping from the end. So -5 and 0 open as First with 5 in the box, and 6 and -2
    // as Middle with SkipLast checked.
    if (use == 0 && skip == 0)
        e.Option = ReaderCharsOption::All;
    else if (use > 0 && skip == 0)
        e.Option = ReaderCharsOption::Last;
    else if (use < 0 && skip == 0)
        e.Option = ReaderCharsOption::First;
    else
        e.Option = ReaderCharsOption::Middle;
    e.SkipLast = skip < 0;
    e.ProxComPort = FormatWhole(c.ProximityComport);
    e.ProxSkipBits = FormatWhole(std::abs(c.SkipProxBits));
    e.ProxUseMiddleBits = FormatWhole(std::abs(c.UseProxMiddleBits));
    return e;
}

std::string CheckReaderEdits(const ReaderEdits& e) {
    long bits = 0;
    // Text that does not parse passes, since ApplyReaderEdits then keeps the old count. It also
    // ignores a count above the maximum without a message, so this check is what gives the user
    // the reason.
    if (ParseWholeNumber(e.ProxUseMiddleBits, kIntMin, kIntMax, bits) && std::labs(bits) > kMaxProxMiddleBits)
        return kProxMiddleBitsTooMany;
    return {};
}

void ApplyReaderEdits(const ReaderEdits& e, StationConfig& c, UserInterface& ui) {
    // The counts are taken as whole numbers; a box without one counts 0.
    auto count = [](const std::string& text) {
        long v = 0;
        // A typed sign is dropped, because direction comes from the option and SkipLast alone.
        return ParseWholeNumber(text, kIntMin, kIntMax, v) ? std::abs(static_cast<int>(v)) : 0;
    };
    int u = count(e.UseChars);
    int k = count(e.SkipChars);
    // Zeroes the counts the option does not use; a leftover skip count would make Last or First
    // reopen as Middle. With 5 and 2 typed, First stores -5 and 0, Last 5 and 0, Middle 5 and 2.
    switch (e.Option) {
        case ReaderCharsOption::First:
            u = -u;
            k = 0;
            break;
        case ReaderCharsOption::All:
            u = 0;
            k = 0;
            break;
        case ReaderCharsOption::Last:
            k = 0;
            break;
        case ReaderCharsOption::Middle:
            break;
    }
    // Has an effect only for Middle with a nonzero skip count, as the other options have set k to
    // 0.
    if (e.SkipLast) k = -k;
    c.BarcodeUseLastChars = u;
    c.BarcodeSkipChars = k;

    int v = 0;
    if (RoundedWhole(e.ProxComPort, v)) c.ProximityComport = v;
    if (RoundedWhole(e.ProxSkipBits, v)) c.SkipProxBits = std::abs(v);
    if (RoundedWhole(e.ProxUseMiddleBits, v) && std::abs(v) <= kMaxProxMiddleBits) c.UseProxMiddleBits = std::abs(v);
    // Only a warning: the ports are already stored, and a port box that did not parse is compared
    // by its old value.
    if (c.ProximityComport == c.ComboComport) ui.ShowMessageBox(kReaderPortSameAsTester);
}

std::string LimitBoxText(float value) {
    return value > 0 ? FormatSingle(value) : "DipSw";
}

// Text that is no number gives -1, which LimitBoxText shows as "DipSw". A typed 0 is stored as 0
// but also shows as "DipSw" the next time.
float LimitFromBox(const std::string& text) {
    return IsNumberText(text) ? ClampToFloat(LeadingNumber(text)) : -1.0f;
}

UnknownIdEdits UnknownIdEditsFrom(const StationConfig& c) {
    UnknownIdEdits e;
    e.Allow = (c.AddUnknownId & 1) != 0;
    e.AskName = (c.AddUnknownId & 2) != 0;
    e.AllowNameChange = (c.AddUnknownId & 4) != 0;
    e.AllowBadgeChange = (c.AddUnknownId & 8) != 0;
    e.UnknownIdMessage = c.UnknownIdMessage;
    e.WristHi = LimitBoxText(c.WristRMaxDefault);
    e.WristLo = LimitBoxText(c.WristRMinDefault);
    e.FootHi = LimitBoxText(c.FootRMaxDefault);
    e.FootLo = LimitBoxText(c.FootRMinDefault);
    e.WristRequired = c.WristRequiredDefault != 0;
    e.FootRequired = c.FootRequiredDefault != 0;
    e.WorkGroup = c.DefaultWorkGroup;
    return e;
}

void ApplyUnknownIdEdits(const UnknownIdEdits& e, StationConfig& c, UserInterface& ui) {
    int bits = (e.Allow ? 1 : 0) | (e.AskName ? 2 : 0) | (e.AllowNameChange ? 4 : 0) | (e.AllowBadgeChange ? 8 : 0);
    // Allow is bit 1, so without it any other choice makes `bits` at least 2. AskName with
    // AllowBadgeChange gives 10, which brings the message and is stored as 11.
    if (bits > 1 && !e.Allow) {
        ui.ShowMessageBox(" You must have AllowUnrecognizedIDs checked if any others are checked.");
        bits |= 1;
    }
    c.AddUnknownId = bits;
    c.DefaultWorkGroup = RefuseCommas(e.WorkGroup, "work group prefix", ui);
    c.UnknownIdMessage = RefuseCommas(e.UnknownIdMessage, "unknown id message", ui);
    c.WristRMaxDefault = LimitFromBox(e.WristHi);
    c.WristRMinDefault = LimitFromBox(e.WristLo);
    c.FootRMaxDefault = LimitFromBox(e.FootHi);
    c.FootRMinDefault = LimitFromBox(e.FootLo);
    c.WristRequiredDefault = Flag(e.WristRequired);
    c.FootRequiredDefault = Flag(e.FootRequired);
}

CertificationEdits CertificationEditsFrom(const StationConfig& c) {
    CertificationEdits e;
    e.WarnDays = FormatWhole(c.CertWarnDays);
    e.WarnIntervalDays = FormatWhole(c.CertWarnIntervalDays);
    e.ExpiredAccess = (c.CertExpiredAccess == 1 || c.CertExpiredAccess == 2) ? c.CertExpiredAccess : 0;
    return e;  // the password box always opens empty
}

void ApplyCertificationEdits(const CertificationEdits& e, StationConfig& c) {
    int v = 0;
    if (RoundedWhole(e.WarnDays, v)) c.CertWarnDays = v;
    if (RoundedWhole(e.WarnIntervalDays, v)) c.CertWarnIntervalDays = v;
    c.CertExpiredAccess = (e.ExpiredAccess == 1 || e.ExpiredAccess == 2) ? e.ExpiredAccess : 0;
    // The box opens empty, so empty means unchanged; hashing it would give an empty value and wipe
    // the password on each apply.
    if (!e.Password.empty()) c.CertExpiredPassword = HashPassword(e.Password);
}

DirectoryEdits DirectoryEditsFrom(const StationConfig& c) {
    // A directory equal to AppDir opens as an empty box, and applying that box stores an empty
    // string, not AppDir.
    auto shown = [&](const std::string& dir) { return dir == c.AppDir ? std::string() : dir; };
    return {shown(c.NamesDir), shown(c.LogDir), shown(c.ReportTxtDir), shown(c.ReportCsvDir)};
}

std::string NormalizeTypedDirectory(const std::string& typed) {
    std::string dir = Trim(typed);
    // "logs" becomes "logs/", and a path already ending in either slash stays as it is. Empty text
    // gets no slash, which would turn it into the root; a lone slash counts as empty too.
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    if (dir == "/" || dir == "\\") dir.clear();
    return dir;
}

void ApplyDirectoryEdits(const DirectoryEdits& e, StationConfig& c, UserInterface& ui) {
    const std::pair<const std::string*, std::string*> fields[] = {
        {&e.Names, &c.NamesDir}, {&e.Log, &c.LogDir}, {&e.ReportTxt, &c.ReportTxtDir}, {&e.ReportCsv, &c.ReportCsvDir}};
    for (const auto& [typed, dir] : fields) {
        // A comma would split the settings line and shift every later setting; unlike a free text, a directory
        // with a blank in place of its comma would be another directory, so the old one stays.
        if (typed->find(',') != std::string::npos) {
            ui.ShowMessageBox("Sorry, commas are not allowed in the directory " + *typed + ".");
            continue;
        }
        *dir = NormalizeTypedDirectory(*typed);
    }
}

bool SettingsDiffer(const StationConfig& a, const StationConfig& b) {
    // Passwords compare as held: writing hashes a legacy clear text with a fresh salt each time.
    if (a.AdminPassword != b.AdminPassword || a.CertExpiredPassword != b.CertExpiredPassword ||
        a.VacationPassword != b.VacationPassword)
        return true;
    for (int n = 1; n <= kSettingCount; ++n) {
        if (n == 6 || n == 25 || n == 32) continue;
        // Values are compared by their text, so two that are written alike count as equal.
        if (SettingValueText(a, n) != SettingValueText(b, n)) return true;
    }
    // These four are compared directly, so a change in just one of them still counts when the loop
    // found none.
    return a.UseIdToIdentifyFlag != b.UseIdToIdentifyFlag || a.UseNameToIdentifyFlag != b.UseNameToIdentifyFlag ||
           a.NamesPath != b.NamesPath || a.LogPath != b.LogPath;
}

}  // namespace tribolog
