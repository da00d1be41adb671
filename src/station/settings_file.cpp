/*
 * Converts the station's settings between the StationConfig record and a positional text file,
 * with one table driving both directions. Reading resets the record, derives the file's path,
 * splits the text into pairs of value and comment, stores each value through the table's member
 * pointers and then normalises the result, even after a failed read. Writing walks the same table,
 * turns each member into text in its fixed form and appends the comment. No name is looked up in
 * the file, so the order of the table is the file format. Writing needs IniPath, which
 * ComputeDerivedPaths must have set before.
 */
#include "station/settings_file.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "station/passwords.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// Reader and Mode: the reader kind and the identification mode, stored as their numbers.
enum class Kind { Integer, Boolean, Single, Text, Password, Reader, Mode };
// How a value is written: sign-space (" 2", "-1"), padded (sign-space and one blank), bare ("10"; booleans as
// 1 or 0), text (unchanged).
enum class Form { SignSpace, Padded, Bare, Text };

// The kind decides which member pointer may be used: whole for Integer and Boolean, single for
// Single, text for Text and Password. The others are null and must not be followed. Reader and
// Mode rows leave all three null because those values are enums; StoreValue and SettingValueText
// reach them by member name instead.
struct SettingDef {
    // Never compared with the file while reading: renaming a row leaves the format as it is, while
    // moving a row changes it.
    const char* name;
    Kind kind;
    Form form;
    // Starts with the comma that ends the value, so "1" joined with ", ShowLastPerson(0=no 1=yes)"
    // is a line of exactly two fields.
    const char* comment;
    // Booleans live here as int, so a stored -1 or 1 keeps its number until Normalize or the
    // writing code maps it.
    int StationConfig::*whole;
    float StationConfig::*single;
    std::string StationConfig::*text;
};

// The 49 settings in file order. No comment holds a comma: the reader relies on it.
const SettingDef kSettings[kSettingCount] = {
    {"ComboComport", Kind::Integer, Form::SignSpace, ", #ComboComport number(1-4)", &StationConfig::ComboComport,
     nullptr, nullptr},
    {"PrinterFontSize", Kind::Single, Form::SignSpace, ", PrinterFontSize (7.5)", nullptr,
     &StationConfig::PrinterFontSize, nullptr},
    {"PrinterFontName", Kind::Text, Form::Text, ", PrinterFontName (Courier)", nullptr, nullptr,
     &StationConfig::PrinterFontName},
    {"CompanyName", Kind::Text, Form::Text, ", Company Name (Acme Inc.)", nullptr, nullptr,
     &StationConfig::CompanyName},
    {"Simulation", Kind::Boolean, Form::SignSpace, ", Simulation (-1=True  0=False)", &StationConfig::Simulation,
     nullptr, nullptr},
    {"AdminPassword", Kind::Password, Form::Text, ", Password for administrator (main password)", nullptr, nullptr,
     &StationConfig::AdminPassword},
    {"BarCodeFlag", Kind::Reader, Form::SignSpace, ", BarCodeFlag (0=keybd 1=barcd 2=HID 3=Casi 4=GeneralRS232)",
     nullptr, nullptr, nullptr},
    {"NoMonitorFlag", Kind::Boolean, Form::SignSpace, ", NoMonitorFlag (-1=True  0=False)",
     &StationConfig::NoMonitorFlag, nullptr, nullptr},
    {"DontShowNamesFlag", Kind::Boolean, Form::SignSpace, ", DontShowNamesFlag (-1=True  0=False)",
     &StationConfig::DontShowNamesFlag, nullptr, nullptr},
    {"UseBadgeToIdentifyFlag", Kind::Boolean, Form::SignSpace, ", UseBadgeToIdentifyFlag (-1=True  0=False)",
     &StationConfig::UseBadgeToIdentifyFlag, nullptr, nullptr},
    {"IgnoreWorkGroup", Kind::Text, Form::Text, ", Workgroup to ignore in exception report (!M!)", nullptr, nullptr,
     &StationConfig::IgnoreWorkGroup},
    {"BarcodeUseLastChars", Kind::Integer, Form::Padded, ", Use the last n characters of a barcode(0 = all)",
     &StationConfig::BarcodeUseLastChars, nullptr, nullptr},
    {"BarcodeSkipChars", Kind::Integer, Form::Padded, ", Skip n characters of a barcode(0 = none  neg = skip last n)",
     &StationConfig::BarcodeSkipChars, nullptr, nullptr},
    {"AddUnknownId", Kind::Integer, Form::Padded,
     ", Add unknown id to the name.txt file (0 = no  1 = yes  3 = ask for name)", &StationConfig::AddUnknownId, nullptr,
     nullptr},
    {"DefaultWorkGroup", Kind::Text, Form::Text, ", Work group default id", nullptr, nullptr,
     &StationConfig::DefaultWorkGroup},
    {"WristRMinDefault", Kind::Single, Form::Padded, ", Wrist RMin default (-1 = automatic)", nullptr,
     &StationConfig::WristRMinDefault, nullptr},
    {"FootRMinDefault", Kind::Single, Form::Padded, ", Foot RMin default (-1 = automatic)", nullptr,
     &StationConfig::FootRMinDefault, nullptr},
    {"WristRMaxDefault", Kind::Single, Form::Padded, ", Wrist RMax default (-1 = automatic)", nullptr,
     &StationConfig::WristRMaxDefault, nullptr},
    {"FootRMaxDefault", Kind::Single, Form::Padded, ", Foot RMax default (-1 = automatic)", nullptr,
     &StationConfig::FootRMaxDefault, nullptr},
    {"WristRequiredDefault", Kind::Boolean, Form::Padded, ", Wrist strap required setting default (0 = no  -1 = yes)",
     &StationConfig::WristRequiredDefault, nullptr, nullptr},
    {"FootRequiredDefault", Kind::Boolean, Form::Padded, ", Foot strap required setting default (0 = no  -1 = yes)",
     &StationConfig::FootRequiredDefault, nullptr, nullptr},
    {"CertWarnDays", Kind::Integer, Form::Padded, ", Certification expiration advanced warning in days.",
     &StationConfig::CertWarnDays, nullptr, nullptr},
    {"CertWarnIntervalDays", Kind::Integer, Form::Padded, ", Certification expiration warning interval in days.",
     &StationConfig::CertWarnIntervalDays, nullptr, nullptr},
    {"CertExpiredAccess", Kind::Integer, Form::Padded,
     ", Certification expiration access (0=always  1=never  2=with password)", &StationConfig::CertExpiredAccess,
     nullptr, nullptr},
    {"CertExpiredPassword", Kind::Password, Form::Text, ", Certification expiration access password.", nullptr, nullptr,
     &StationConfig::CertExpiredPassword},
    {"ProximityComport", Kind::Integer, Form::SignSpace, ", ProximityComport number(1-4)",
     &StationConfig::ProximityComport, nullptr, nullptr},
    {"SkipProxBits", Kind::Integer, Form::SignSpace, ", #SkipProxBits", &StationConfig::SkipProxBits, nullptr, nullptr},
    {"UseProxMiddleBits", Kind::Integer, Form::SignSpace, ", #UseProxMiddleBits", &StationConfig::UseProxMiddleBits,
     nullptr, nullptr},
    {"TagType", Kind::Integer, Form::SignSpace, ", TagType(0=none 1=ZebraS600 2=generic)", &StationConfig::TagType,
     nullptr, nullptr},
    {"ShowNonRequiredStrapResults", Kind::Boolean, Form::Bare, ", ShowNonRequiredStrapResults(0=no 1=yes)",
     &StationConfig::ShowNonRequiredStrapResults, nullptr, nullptr},
    {"ShowLastPerson", Kind::Boolean, Form::Bare, ", ShowLastPerson(0=no 1=yes)", &StationConfig::ShowLastPerson,
     nullptr, nullptr},
    {"VacationPassword", Kind::Password, Form::Text, ", Password to allow employees to modify vacation schedule",
     nullptr, nullptr, &StationConfig::VacationPassword},
    {"AllowEmployeeVacationChange", Kind::Boolean, Form::Bare,
     ", Allow employee to change vacation schedule(0=no 1=yes)", &StationConfig::AllowEmployeeVacationChange, nullptr,
     nullptr},
    {"DontShowCardNumbers", Kind::Boolean, Form::Bare, ", Do not show card entry numbers(0=no 1=yes)",
     &StationConfig::DontShowCardNumbers, nullptr, nullptr},
    {"PasswordMinutes", Kind::Integer, Form::Bare, ", Minutes to use password(0=infinite)",
     &StationConfig::PasswordMinutes, nullptr, nullptr},
    {"AltViewerPath", Kind::Text, Form::Text, ", Alternative text file viewer path(normally set to Wordpad)", nullptr,
     nullptr, &StationConfig::AltViewerPath},
    {"RetestSeconds", Kind::Integer, Form::Bare, ", Seconds to retest(1-30 0=infinite)", &StationConfig::RetestSeconds,
     nullptr, nullptr},
    {"AskPasswordEachTest", Kind::Boolean, Form::Bare, ", Ask for password before each test (0=no 1=yes)",
     &StationConfig::AskPasswordEachTest, nullptr, nullptr},
    {"WelcomeMessage", Kind::Text, Form::Text,
     ", Welcome message that is displayed in the Scan your badge window. Do not use commas.", nullptr, nullptr,
     &StationConfig::WelcomeMessage},
    {"ScanBadgeMessage", Kind::Text, Form::Text,
     ", 2nd message that is displayed in the Scan your badge window. Do not use commas.", nullptr, nullptr,
     &StationConfig::ScanBadgeMessage},
    {"UnknownIdMessage", Kind::Text, Form::Text,
     ", Message that is displayed if a scanned ID can not be found.  Do not use commas.", nullptr, nullptr,
     &StationConfig::UnknownIdMessage},
    {"EmployeeSelectionType", Kind::Mode, Form::Bare,
     ", EmployeeSelectionType (0=select name  1=type name  2= type badge#  3 = type id#  4 = name id or badge)",
     nullptr, nullptr, nullptr},
    {"AutoStartEmail", Kind::Boolean, Form::Bare, ", Auto start the email server(0=no 1=yes)",
     &StationConfig::AutoStartEmail, nullptr, nullptr},
    {"EmailAttachments", Kind::Integer, Form::Bare, ", Attachments email server(1=body 2=.csv csv 4=.txt)",
     &StationConfig::EmailAttachments, nullptr, nullptr},
    {"NamesDir", Kind::Text, Form::Text, ", Directory to read the Names.txt file - or leave blank for local directory",
     nullptr, nullptr, &StationConfig::NamesDir},
    {"LogDir", Kind::Text, Form::Text, ", Directory to read the Log.txt file - or leave blank for local directory",
     nullptr, nullptr, &StationConfig::LogDir},
    {"ReportTxtDir", Kind::Text, Form::Text,
     ", Directory to write the reports.txt files - or leave blank for local directory", nullptr, nullptr,
     &StationConfig::ReportTxtDir},
    {"ReportCsvDir", Kind::Text, Form::Text,
     ", Directory to write the reports.csv files - or leave blank for local directory", nullptr, nullptr,
     &StationConfig::ReportCsvDir},
    {"AllowOfflineTesting", Kind::Boolean, Form::Bare, ", Allow offline testing (0=no 1=yes) - normally 0",
     &StationConfig::AllowOfflineTesting, nullptr, nullptr},
};

// Up to this number (AdminPassword) one bad setting ends the read with a failure; from BarCodeFlag
// on, a bad value only leaves that setting at its default.
constexpr int kStrictSettings = 6;
// This and the next two numbers are one-based rows of kSettings (9 is kSettings[8]). A row
// inserted or moved before them means changing them too.
constexpr int kDontShowNamesSetting = 9;
constexpr int kUseBadgeSetting = 10;
constexpr int kUnknownIdMessageSetting = 41;

// Takes the one-based setting number without a range check, so n must be 1 to kSettingCount. The
// public functions that accept a number from outside test it first.
const SettingDef& Def(int n) {
    return kSettings[n - 1];
}

// The file read as the old reader took it: fields separated by commas and line ends, blanks in front of a field
// not part of it. Quotes have no special meaning, so every text written comes back as it was written.
class FieldStream {
public:
    // Keeps a view and no copy: the text must stay alive and unchanged for as long as the stream
    // is used. Here it is the string held by ReadSettings.
    explicit FieldStream(std::string_view text) : text_(text) {}

    void SkipLine() {
        size_t end = text_.find('\n', pos_);
        // Without a line feed the whole text counts as the header; the first Next then returns
        // false and setting 1 is missing.
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    // False once the data is used up.
    bool Next(std::string& field) {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        // Blanks alone at the end are no field, but an empty field before a separator is one: ",
        // Company Name (Acme Inc.)" yields "" and then "Company Name (Acme Inc.)", both with true.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find_first_of(",\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        // Only leading blanks were skipped; trailing ones stay in the field, so the padded " 0 ,"
        // yields "0 ".
        field.assign(text_.substr(pos_, end - pos_));
        pos_ = end;
        if (pos_ < text_.size()) {
            // Exactly one separator is consumed per call. A comma inside a value or a comment
            // would therefore produce an extra field and push the following values out of step
            // with their settings.
            if (text_[pos_] == ',') {
                ++pos_;
            } else {
                // Carriage return plus line feed, or either one alone, passes as a single line
                // end. If the line feed of a pair were left behind, the next call would return an
                // empty field and the value and comment pairs would shift.
                if (text_[pos_] == '\r') ++pos_;
                if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            }
        }
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Stores `field` into setting n when it converts; integers are 16-bit, singles 32-bit.
bool StoreValue(StationConfig& config, int n, const std::string& field) {
    const SettingDef& def = Def(n);
    switch (def.kind) {
        case Kind::Integer:
        case Kind::Boolean:
        case Kind::Reader:
        case Kind::Mode: {
            long value = 0;
            // Refused before anything is assigned, so the member keeps its earlier value. 40000 is
            // rejected, neither clipped nor wrapped.
            if (!ParseWholeNumber(field, -32768, 32767, value)) return false;
            const int number = static_cast<int>(value);
            if (def.kind == Kind::Reader) {
                config.BarCodeFlag = ReaderKindFromNumber(number);
            } else if (def.kind == Kind::Mode) {
                config.EmployeeSelectionType = IdentificationModeFromNumber(number);
            } else {
                // Stored as read: a flag given as 1 is still 1 here, and Normalize later makes it
                // -1 for the flags it covers.
                config.*def.whole = number;
            }
            return true;
        }
        case Kind::Single: {
            // The whole field has to pass as a number before LeadingNumber converts it.
            if (!IsNumberText(field)) return false;
            double value = LeadingNumber(field);
            // Casting a double beyond the float range is undefined in C++, so a value such as 1e39
            // (FLT_MAX is about 3.4e38) is refused before the cast.
            if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
            config.*def.single = static_cast<float>(value);
            return true;
        }
        case Kind::Text:
        case Kind::Password:
            // Text cannot fail to convert, and an empty field replaces the default. Normalize
            // relies on this when it fills empty directories and an empty UnknownIdMessage.
            config.*def.text = field;
            return true;
    }
    return false;
}

// Reads the settings after the header line. False when a strict setting (1 to 6) or its comment is missing or
// does not convert; the settings read before the failure keep their values.
bool ReadFields(StationConfig& config, std::string_view contents) {
    FieldStream fields(contents);
    fields.SkipLine();
    std::string value, comment;
    for (int n = 1; n <= kSettingCount; ++n) {
        bool haveValue = fields.Next(value);
        if (n <= kStrictSettings) {
            // The order of the tests matters: the value is stored before its comment is looked
            // for. If the text ends right after the AdminPassword value, the password is kept
            // although the read reports failure.
            if (!haveValue || !StoreValue(config, n, value) || !fields.Next(comment)) return false;
            continue;
        }
        if (!haveValue) break;  // past the end: a shorter file from an earlier version keeps the defaults
        bool stored = StoreValue(config, n, value);
        // The comment is consumed whether or not the value converted, which keeps the pairs
        // aligned. With "abc" for RetestSeconds only that default stays, and WelcomeMessage is
        // still read from its own line.
        fields.Next(comment);
        // Files from before setting 42 existed carry the identification mode in settings 9 and 10.
        if (stored && n == kDontShowNamesSetting && config.DontShowNamesFlag != 0)
            config.EmployeeSelectionType = IdentificationMode::TypeName;
        // Comes after setting 9, so the badge mode wins when both flags are set. Setting 42 is
        // read later in the same loop and, when it converts, overrides either choice.
        if (stored && n == kUseBadgeSetting && config.UseBadgeToIdentifyFlag != 0)
            config.EmployeeSelectionType = IdentificationMode::TypeBadge;
    }
    return true;
}

// Brings values from the file, or defaults after a failure, into the form the station uses. AppDir
// must already be set, and the directories must be filled before the paths are derived from them.
void Normalize(StationConfig& config) {
    // These are the booleans of the Bare form, which the file holds as 1 or 0. Turning any nonzero
    // value into -1 gives them the same true value that ApplyIdentificationMode uses.
    for (int* flag : {&config.ShowNonRequiredStrapResults, &config.ShowLastPerson, &config.AllowEmployeeVacationChange,
                      &config.DontShowCardNumbers, &config.AskPasswordEachTest, &config.AutoStartEmail,
                      &config.AllowOfflineTesting}) {
        if (*flag != 0) *flag = -1;
    }
    // A directory left empty or blank in the file means the program directory; from here on the
    // member holds that path itself.
    for (std::string* dir : {&config.NamesDir, &config.LogDir, &config.ReportTxtDir, &config.ReportCsvDir}) {
        if (TrimView(*dir).empty()) *dir = config.AppDir;
    }
    ComputeDerivedPaths(config);
    // Keeps the three lowest bits: 13 becomes 5, while 8 becomes 0 and then falls back to 3, so at
    // least one bit is set afterwards.
    config.EmailAttachments &= 7;
    if (config.EmailAttachments == 0) config.EmailAttachments = 3;
    // Limits the value to 0 to 30: -5 becomes 0, which the file's comment calls infinite, and 45
    // becomes 30.
    if (config.RetestSeconds < 0) config.RetestSeconds = 0;
    if (config.RetestSeconds > 30) config.RetestSeconds = 30;
    // Counterpart of SettingValueText, which writes the default message as an empty value; without
    // this line the message would be empty after the next read.
    if (config.UnknownIdMessage.empty()) config.UnknownIdMessage = kDefaultUnknownIdMessage;
    ApplyIdentificationMode(config);
}

// Bare and Text both end in the default branch. For the value 2 the results are " 2", " 2 " and
// "2".
std::string NumberText(long value, Form form) {
    switch (form) {
        case Form::SignSpace:
            return SignSpace(value);
        case Form::Padded:
            return SignSpace(value) + " ";
        default:
            return FormatWhole(value);
    }
}

}  // namespace

// Plain joining without adding a separator, so the directories must already end in one: "/data/"
// gives "/data/NAMES.TXT". Call it again after changing AppDir, NamesDir or LogDir, since the
// paths do not follow by themselves.
void ComputeDerivedPaths(StationConfig& config) {
    config.IniPath = config.AppDir + "TRIBOLOG.INI";
    config.NamesPath = config.NamesDir + "NAMES.TXT";
    config.LogPath = config.LogDir + "LOG.TXT";
    config.ScheduleFilePath = config.AppDir + "GENREPORTS.TXT";
}

// The mode is the source and the four flags are derived from it, so a flag changed by hand is lost
// at the next call. Change EmployeeSelectionType and then call this.
void ApplyIdentificationMode(StationConfig& config) {
    config.EmployeeSelectionType = KnownIdentificationMode(config.EmployeeSelectionType);
    // The pointer is followed without a null test; this depends on the line above having replaced
    // an unknown mode with one that has a row.
    const IdentificationModeRow& row = *FindIdentificationMode(config.EmployeeSelectionType);
    auto flag = [](bool on) { return on ? -1 : 0; };
    config.DontShowNamesFlag = flag(row.dontShowNames);
    config.UseBadgeToIdentifyFlag = flag(row.useBadge);
    config.UseIdToIdentifyFlag = flag(row.useId);
    config.UseNameToIdentifyFlag = flag(row.useName);
}

// The record is reset before currentDirectory is used, so the argument must not refer to a string
// inside config, such as its own AppDir, which would be cleared by then.
bool ReadSettings(StationConfig& config, const std::string& currentDirectory, UserInterface& ui) {
    // Every setting back to its default; the caption suffix is not a setting and survives a re-read.
    std::string titleSuffix = config.TitleSuffix;
    config = StationConfig{};
    config.TitleSuffix = titleSuffix;
    config.AppDir = Trim(currentDirectory);
    // "/opt/station" becomes "/opt/station/" and an existing final "/" is not doubled. The empty
    // test must come first because back() on an empty string is undefined; an empty directory ends
    // up as "/".
    if (config.AppDir.empty() || config.AppDir.back() != '/') config.AppDir += '/';
    // Needed now because IniPath names the file to read. NamesPath and LogPath still rest on the
    // default directories here and are computed again in Normalize.
    ComputeDerivedPaths(config);

    std::string contents;
    // The fields are parsed only when the file could be read. If parsing stops early, the settings
    // stored up to that point stay, and the rest are defaults.
    bool ok = ReadWholeFile(ResolvePath(config.IniPath), contents) && ReadFields(config, contents);
    if (!ok) {
        ui.ShowMessageBox("Error opening " + config.IniPath + ".  Will use default values", "", BoxIcon::Warning);
    }
    // Runs after a failure as well, so a caller that gets false still has complete paths, flags
    // and limits.
    Normalize(config);
    return ok;
}

bool ReadStationSettings(StationContext& station, const std::string& currentDirectory,
                         const std::vector<SettingsReadObserver*>& observers) {
    // The employee table counts as empty until the next load; forgetting its stamp makes the next change check
    // load it again.
    station.employees.rows.clear();
    station.employees.NamesFileStamp.clear();
    station.employees.NamesOpenErrorShown = false;
    station.EnteredPassword.clear();
    station.LastTestedEmployee = {};
    // Observers run before the new settings are read and whatever the outcome of that read, so in
    // OnSettingsRead station.config still holds the old values. Null entries are skipped.
    for (SettingsReadObserver* observer : observers) {
        if (observer) observer->OnSettingsRead();
    }
    return ReadSettings(station.config, currentDirectory, station.ui);
}

std::string SettingName(int n) {
    if (n < 1 || n > kSettingCount) return {};
    return Def(n).name;
}

std::string SettingComment(int n) {
    if (n < 1 || n > kSettingCount) return {};
    return Def(n).comment;
}

// Mirrors StoreValue: each kind is written so that reading it back gives an equivalent setting. A
// number outside 1 to kSettingCount gives an empty text, which looks the same as an empty setting.
std::string SettingValueText(const StationConfig& config, int n) {
    if (n < 1 || n > kSettingCount) return {};
    const SettingDef& def = Def(n);
    switch (def.kind) {
        case Kind::Integer:
            return NumberText(config.*def.whole, def.form);
        case Kind::Reader:
            return NumberText(ReaderKindNumber(config.BarCodeFlag), def.form);
        case Kind::Mode:
            return NumberText(IdentificationModeNumber(config.EmployeeSelectionType), def.form);
        case Kind::Boolean:
            // Any nonzero flag goes out as "1", so the internal -1 is written as 1 and becomes -1
            // again in Normalize. The other forms write the number as held, giving "-1".
            if (def.form == Form::Bare) return config.*def.whole != 0 ? "1" : "0";
            return NumberText(config.*def.whole, def.form);
        case Kind::Single: {
            std::string text = SignSpaceSingle(config.*def.single);
            return def.form == Form::Padded ? text + " " : text;
        }
        case Kind::Password:
            // Never in clear text: a value left by an earlier version is hashed on its way out.
            return StoredPasswordForWriting(config.*def.text);
        case Kind::Text:
            // The default unknown-ID message is written empty, so the file keeps following the default.
            if (n == kUnknownIdMessageSetting && config.UnknownIdMessage == kDefaultUnknownIdMessage) return {};
            return config.*def.text;
    }
    return {};
}

// Element 0 is the header and element n is setting n. The reader skips the first line unseen and
// counts from there, so the header must stay a single line.
std::vector<std::string> FormatSettingsLines(const StationConfig& config) {
    std::vector<std::string> lines;
    lines.reserve(kSettingCount + 1);
    lines.emplace_back(kSettingsHeaderLine);
    // Value and comment are joined without a separator, since the comment brings its own comma:
    // RetestSeconds 10 gives "10, Seconds to retest(1-30 0=infinite)".
    for (int n = 1; n <= kSettingCount; ++n) lines.push_back(SettingValueText(config, n) + Def(n).comment);
    return lines;
}

// The complete text is built in memory first and handed over in one call, so no setting is written
// on its own.
bool WriteSettings(const StationConfig& config, UserInterface& ui) {
    std::string contents;
    for (const std::string& line : FormatSettingsLines(config)) {
        contents += line;
        // The last line gets its line end too; FieldStream takes the pair as one end, so no extra
        // field appears after setting 49.
        contents += "\r\n";
    }
    // An empty IniPath, as in a record whose paths were never derived, counts as a failed write
    // and is reported without calling ReplaceFile.
    if (config.IniPath.empty() || !ReplaceFile(ResolvePath(config.IniPath), contents)) {
        ui.MsgBoxT("Error writing " + config.IniPath, 48);
        return false;
    }
    return true;
}

}  // namespace tribolog
