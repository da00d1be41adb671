#include "employees/employee_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "base/byte_search.h"
#include "base/clock.h"
#include "base/date_text_cache.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_lines.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "employees/employee_changes.h"
#include "station/employee_change_log.h"
#include "station/passwords.h"
#include "station/station_config.h"

namespace tribolog {

const char* const kNamesCommentLine1 =
    "# On the following lines put last name, first name, ID, wrist min, wrist max, foot min, foot max, wrist enable "
    "(-1=enable 0=disable), foot enable, status (Aok Sick Training Vacation), Status start date (mm/dd/yyyy), Status "
    "stop date (mm/dd/yyyy), Certification Type, Certification expiration date (mm/dd/yyyy), string of 367 "
    "attendance chars, certification warning, password, updateflag";
const char* const kNamesCommentLine2 =
    "# Example:  Brandt, Ola, 123-456:78, .075, 10.12, .05, 50.0, -1, 0, V 10/14/1997, 10/20/1997, 1, 10/20/2001, "
    "367AAAA, 0, pass, 0";

namespace {

constexpr int kLoadAttempts = 11;
constexpr int kLoadEventRounds = 1000;
constexpr int kSaveAttempts = 11;
constexpr int kSaveEventRounds = 100;

// Record fields in file order (0-based positions of the comma-separated line).
enum Field {
    kLastName,
    kFirstName,
    kId,
    kWristMin,
    kWristMax,
    kFootMin,
    kFootMax,
    kWristRequired,
    kFootRequired,
    kLeaveStatus,
    kStatusStart,
    kStatusStop,
    kCertType,
    kCertExpiration,
    kAttendance,
    kCertWarning,
    kPassword,
    kUpdateFlag,
    kFieldCount
};

// Whole numbers in the file are 16-bit; halves round to even like the old conversion.
int WholeNumber(std::string_view text) {
    double v = std::nearbyint(LeadingNumber(text));
    if (!(v >= -32768.0)) return -32768;  // also catches NaN
    if (v > 32767.0) return 32767;
    return static_cast<int>(v);
}

// The comma-separated fields of a line as views into it. Only whether there are more than kFieldCount + 1 fields
// matters to the reader, so the split stops there and `count` is at most kMaxCounted.
struct LineFields {
    static constexpr size_t kMaxCounted = kFieldCount + 2;
    std::array<std::string_view, kMaxCounted> field;
    size_t count = 0;

    explicit LineFields(std::string_view line) {
        size_t start = 0, scanned = 0;
        auto add = [&](size_t comma) {
            field[count++] = line.substr(start, comma - start);
            start = comma + 1;
        };
        // A row is some 500 bytes, most of them the attendance letters: its commas are found 64 bytes at a look.
        while (scanned + 64 <= line.size() && count + 1 < kMaxCounted) {
            for (auto commas = ByteMask64(line.data() + scanned, line.data() + scanned + 64, ',');
                 commas != 0 && count + 1 < kMaxCounted; commas &= commas - 1)
                add(scanned + static_cast<size_t>(__builtin_ctzll(commas)));
            scanned += 64;
        }
        while (count + 1 < kMaxCounted) {
            const size_t comma = line.find(',', std::max(start, scanned));
            if (comma == std::string_view::npos) break;
            add(comma);
        }
        field[count++] = line.substr(start);  // the last field: the rest of the line
    }
    // The text after the comma that ends field `index` is not empty (blanks count).
    bool TextFollows(size_t index) const {
        return index + 2 < count || (index + 1 < count && !field[index + 1].empty());
    }
};

// A line starts a row when it has a comma and a last name.
bool StartsRow(const LineFields& fields) {
    return fields.count >= 2 && !TrimView(fields.field[0]).empty();
}

// The last text of each date field and its date: the rows of a file mostly repeat them.
struct RowDates {
    explicit RowDates(const Date& today) : start(today.year), stop(today.year), expiration(today.year) {}
    DateTextCache start, stop, expiration;
};

// Reads the fields of a row into `r`, a record with the defaults of a new one.
void ReadEmployeeFields(const LineFields& fields, int rowIndex, const Date& today, RowDates& dates, EmployeeRecord& r) {
    r.LastName.assign(TrimView(fields.field[0]));
    r.StatusStart = r.StatusStop = r.CertExpiration = today;

    const size_t lastField = fields.count - 1;
    for (size_t k = 1; k < kFieldCount && k <= lastField; ++k) {
        const bool inner = k < lastField;
        const std::string_view text = TrimView(fields.field[k]);
        bool taken = false;
        switch (k) {
            case kFirstName:
            case kId:
            case kLeaveStatus:
            case kCertType:
                if ((taken = !text.empty())) {
                    if (k == kFirstName)
                        r.FirstName.assign(text);
                    else if (k == kId)
                        r.Id.assign(text);
                    else if (k == kLeaveStatus)
                        r.LeaveStatus.assign(text);
                    else
                        r.CertType.assign(text);
                }
                break;
            case kWristMin:
            case kWristMax:
            case kFootMin:
            case kFootMax:
            case kWristRequired:
            case kFootRequired:
                taken = inner ? !text.empty() : IsNumberText(text);
                if (taken) {
                    if (k == kWristMin)
                        r.WristMin = ClampToFloat(LeadingNumber(text));
                    else if (k == kWristMax)
                        r.WristMax = ClampToFloat(LeadingNumber(text));
                    else if (k == kFootMin)
                        r.FootMin = ClampToFloat(LeadingNumber(text));
                    else if (k == kFootMax)
                        r.FootMax = ClampToFloat(LeadingNumber(text));
                    else if (k == kWristRequired)
                        r.WristRequired = WholeNumber(text);
                    else
                        r.FootRequired = WholeNumber(text);
                }
                break;
            case kStatusStart:
            case kStatusStop:
            case kCertExpiration:
                if (auto date = (k == kStatusStart  ? dates.start
                                 : k == kStatusStop ? dates.stop
                                                    : dates.expiration)
                                    .Parse(text)) {
                    taken = true;
                    if (k == kStatusStart)
                        r.StatusStart = *date;
                    else if (k == kStatusStop)
                        r.StatusStop = *date;
                    else
                        r.CertExpiration = *date;
                }
                break;
            case kAttendance:
                if ((taken = text.size() == static_cast<size_t>(kAttendanceLength))) r.Attendance.assign(text);
                break;
            case kCertWarning:
                taken = inner ? fields.TextFollows(k) : !text.empty();
                if (taken) r.CertWarning = WholeNumber(text);
                break;
            case kPassword:
                taken = inner ? fields.TextFollows(k) : !text.empty();
                if (taken) r.Password.assign(text);
                break;
            case kUpdateFlag:
                if ((taken = !text.empty())) r.UpdateFlag = LeadingNumber(text) != 0;
                break;
        }
        // The first field that fails ends the line; the last field and the update flag end it anyway.
        if (!taken || !inner || k == kUpdateFlag) break;
    }
    if (r.Id.empty()) r.Id = SignSpace(static_cast<long>(rowIndex));  // a row without an ID is known by its number
    r.FullName.reserve(r.LastName.size() + 2 + r.FirstName.size());
    r.FullName.assign(r.LastName).append(", ").append(r.FirstName);
}

// Marks the table while a load or save waits between attempts, so the change check does not start another.
class FileBusyMark {
public:
    explicit FileBusyMark(EmployeeTable& table) : table_(table), was_(table.FileBusy) { table.FileBusy = true; }
    ~FileBusyMark() { table_.FileBusy = was_; }
    FileBusyMark(const FileBusyMark&) = delete;
    FileBusyMark& operator=(const FileBusyMark&) = delete;

private:
    EmployeeTable& table_;
    bool was_;
};

constexpr const char* kReadError2 =
    "Error reading 2 Names.txt . Make sure there are no extra carrage returns at the end of the file, and that there "
    "are less than the maximim number of names.";

// A failed load: its message, kept in the table for the views that show it elsewhere.
bool LoadFailed(EmployeeTable& table, UserInterface& ui, const std::string& message, int seconds, bool show = true) {
    table.LoadProblem = message;
    if (show) ui.MsgBoxT(message, seconds);
    return false;
}

}  // namespace

std::string FormatLimitValue(float value) {
    if (value < 0) return "-1.00";
    if (!(value > 0)) return "0.00";
    std::string text = FormatFixed(value, 2);
    size_t point = text.find('.');
    if (point != std::string::npos && point < 3) text.insert(0, 3 - point, '0');
    return text;
}

std::string FormatMdyDate(const Date& date) {
    return FormatMmDdYyyy(date);
}

std::string DerivedBadge(std::string_view id) {
    size_t dash = id.find('-');
    return std::string(dash == std::string_view::npos ? id : id.substr(dash + 1));
}

void SplitIdAndBadge(EmployeeRecord& record) {
    size_t colon = record.Id.find(':');
    if (colon != std::string::npos) {
        record.Badge = record.Id.substr(colon + 1);
        record.Id.erase(colon);
    } else {
        record.Badge = DerivedBadge(record.Id);
    }
}

std::optional<EmployeeRecord> ParseEmployeeLine(std::string_view line, int rowIndex, const Date& today) {
    const LineFields fields(line);
    if (!StartsRow(fields)) return std::nullopt;
    EmployeeRecord r;
    RowDates dates(today);
    ReadEmployeeFields(fields, rowIndex, today, dates, r);
    return r;
}

// An empty text field would end the reader's parse of the line and lose every field after it; the reader's own
// default is written instead.
const std::string& OrDefault(const std::string& text, const std::string& fallback) {
    return TrimView(text).empty() ? fallback : text;
}

std::string FormatEmployeeLine(const EmployeeRecord& r) {
    static const EmployeeRecord defaults;
    std::string line = r.LastName + ", " + OrDefault(r.FirstName, defaults.FirstName) + ", ";
    if (line.size() < 21) line.append(21 - line.size(), ' ');
    line += r.Id;
    if (r.Badge != DerivedBadge(r.Id)) line += ":" + r.Badge;
    line += ", ";
    if (line.size() < 43) line.append(43 - line.size(), ' ');
    for (float limit : {r.WristMin, r.WristMax, r.FootMin, r.FootMax}) line += FormatLimitValue(limit) + ", ";
    line += SignSpace(static_cast<long>(r.WristRequired)) + ", ";
    line += SignSpace(static_cast<long>(r.FootRequired)) + ", ";
    line += OrDefault(r.LeaveStatus, defaults.LeaveStatus) + ", " + FormatMdyDate(r.StatusStart) + ", " +
            FormatMdyDate(r.StatusStop) + ", ";
    line += OrDefault(r.CertType, defaults.CertType) + ", " + FormatMdyDate(r.CertExpiration) + ", ";
    line += r.Attendance + ", " + FormatWhole(r.CertWarning) + ", " + StoredPasswordForWriting(r.Password) + ", ";
    line += r.UpdateFlag ? "1" : "0";
    return line;
}

std::string FormatNameListItem(int index, const EmployeeRecord& record) {
    std::string number = FormatWhole(index + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return " " + number + ". " + record.FullName;
}

bool LoadEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, const Clock& clock) {
    const std::string path = ResolvePath(config.NamesPath);
    FileBusyMark busy(table);

    // Read whole, with no limit on a line: every row read is written back by the next save, so a line too long for
    // the log reader (a block of NUL bytes a power loss left before a row) must not drop the row.
    std::unique_ptr<WholeFileLines> lines;
    const bool opened = RetryWithEvents(&ui, kLoadAttempts, kLoadEventRounds, [&] {
        lines = std::make_unique<WholeFileLines>(path);
        return lines->IsOpen();
    });
    if (!opened) {
        const bool show = table.rows.empty() && !table.NamesOpenErrorShown;
        if (show) table.NamesOpenErrorShown = true;
        return LoadFailed(table, ui,
                          "Error opening " + path +
                              ".  Either include the file, check the set directories window, or manually enter "
                              "names in the Setup User information window.",
                          5, show);
    }
    if (lines->Failed()) return LoadFailed(table, ui, kReadError2, 4);

    std::string_view line;
    for (int i = 0; i < 2; ++i) {
        if (!lines->Next(line)) return LoadFailed(table, ui, "Error reading 1 Names.txt", 4);
    }

    const Date today = clock.Today();
    RowDates dates(today);
    std::vector<EmployeeRecord> rows;
    rows.reserve(static_cast<size_t>(kEmployeeCapacity));  // records are large: never moved while the file is read
    while (lines->Next(line)) {
        const LineFields fields(line);
        if (!StartsRow(fields)) continue;
        if (rows.size() >= static_cast<size_t>(kEmployeeCapacity)) return LoadFailed(table, ui, kReadError2, 4);
        // Each record is read in its place in the table: no copy of it is made and moved. The row's index is taken
        // before the row is added (the order of a call's arguments is unspecified).
        const int rowIndex = static_cast<int>(rows.size());
        ReadEmployeeFields(fields, rowIndex, today, dates, rows.emplace_back());
    }

    for (auto& r : rows) SplitIdAndBadge(r);
    table.rows = std::move(rows);
    table.LoadProblem.clear();
    table.SelectedEmployee = 0;
    table.RebuildIndex();
    if (table.onNamesChanged) table.onNamesChanged(table);
    table.NamesFileStamp = FileStamp(path).value_or("");
    return true;
}

std::string NamesFileHeader() {
    return std::string(kNamesCommentLine1) + "\r\n" + kNamesCommentLine2 + "\r\n";
}

bool SaveEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui) {
    std::string contents;
    contents.reserve(64 + table.rows.size() * 480);
    contents += NamesFileHeader();
    for (const auto& r : table.rows) {
        contents += FormatEmployeeLine(r);
        contents += "\r\n";
    }

    // With a database every changed field is queued for it: what the file held just before against what replaces
    // it, so whatever changed it since this program read it is seen too.
    std::string before;
    if (table.changeLog) ReadWholeFile(ResolvePath(config.NamesPath), before);

    FileBusyMark busy(table);
    bool written =
        RetryWithEvents(&ui, kSaveAttempts, kSaveEventRounds, [&] { return ReplaceFile(config.NamesPath, contents); });
    if (!written) {
        ui.MsgBoxT("Error writing Names.txt", 2);
        return false;
    }
    if (table.changeLog) {
        QueueEmployeeChanges(*table.changeLog, EmployeeFileChanges(before, contents, SystemClock().Today()));
    }
    // The stamp stays as it was, so the next change check reloads what was just written.
    table.SelectedEmployee = 0;
    table.RebuildIndex();
    if (table.onNamesChanged) table.onNamesChanged(table);
    return true;
}

bool ReloadEmployeeFileIfChanged(const StationConfig& config, EmployeeTable& table, UserInterface& ui,
                                 const Clock& clock) {
    // A load or save of this station is waiting between its attempts; it finishes the job itself.
    if (table.FileBusy) return false;
    auto stamp = FileStamp(config.NamesPath);
    if (!stamp || *stamp == table.NamesFileStamp) return false;
    return LoadEmployeeFile(config, table, ui, clock);
}

}  // namespace tribolog
