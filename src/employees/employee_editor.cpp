/*
 * Holds the employee editor's logic: it turns a record into field texts, checks and compares those
 * texts, and writes them back into the table and the file. The editor remembers the employee shown
 * by identity and not only by row, because another station can change the file and a reload can
 * move rows. Modify and Delete therefore reload first, find the employee again, change the row,
 * save, and show what the table then holds. Append and Insert share one path that differs only in
 * the position.
 */
#include "employees/employee_editor.h"

#include <algorithm>
#include <charconv>

#include "base/date_formats.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// A limit field: its number when it holds one greater than 0, else the automatic -1.
float LimitFrom(const std::string& text) {
    if (!IsNumberText(text)) return -1;
    const float value = ClampToFloat(LeadingNumber(text));
    // Zero, a negative number and a NaN all fail this test and become -1.
    return value > 0 ? value : -1;
}

// An empty name or ID field keeps the stored value; an empty stored value becomes `fallback`.
std::string TextOr(const std::string& field, const std::string& stored, const char* fallback) {
    const std::string text = Trim(field);
    if (!text.empty()) return text;
    return stored.empty() ? fallback : stored;
}

// The record number in "Line" (1 when it holds none).
int LineNumber(const std::string& text) {
    return IsNumberText(text) ? ClampToInt(LeadingNumber(text)) : 1;
}

// The ID as the fields spell it, with no fallback for an empty one, so clearing the ID field
// counts as a difference from the record. Group "A" and ID "12" give "A-12".
std::string IdOf(const EmployeeEditorFields& f) {
    const std::string group = Trim(f.Group);
    return group.empty() ? Trim(f.Id) : group + "-" + Trim(f.Id);
}

}  // namespace

std::string EditorLimitText(float limit) {
    // Written as a negation so that a NaN also shows as "DipSw".
    if (!(limit > 0)) return "DipSw";
    char buffer[32];
    // Gives the shortest text that reads back as the same float: 0.75 gives "0.75" and 10 gives
    // "10". An untouched field thus does not look edited when it is compared with the record.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, limit);
    return ec == std::errc() ? std::string(buffer, end) : FormatSingle(limit);
}

EmployeeEditorFields EditorFieldsFor(const EmployeeRecord& r, int index, const DateFormats& formats) {
    EmployeeEditorFields f;
    f.Line = std::to_string(index + 1);
    f.LastName = r.LastName;
    f.FirstName = r.FirstName;
    // The first dash separates group and ID: "A-12-3" gives group "A" and ID "12-3", and joining
    // them again restores the same text.
    const size_t dash = r.Id.find('-');
    f.Group = dash == std::string::npos ? std::string() : r.Id.substr(0, dash);
    f.Id = dash == std::string::npos ? r.Id : r.Id.substr(dash + 1);
    f.Badge = r.Badge;
    f.WristLow = EditorLimitText(r.WristMin);
    f.WristHigh = EditorLimitText(r.WristMax);
    f.FootLow = EditorLimitText(r.FootMin);
    f.FootHigh = EditorLimitText(r.FootMax);
    f.WristRequired = r.WristRequired != 0;
    f.FootRequired = r.FootRequired != 0;
    f.Leave = LeaveStatusBlock::FromRecord(r, formats);
    f.CertType = r.CertType;
    f.CertExpiration = formats.NumericDate(r.CertExpiration);
    return f;
}

// Fills the record from the fields and marks it changed. Bad or empty input is replaced rather
// than reported, so texts have to be checked with RefusedFieldsMessage first.
void ApplyEmployeeFields(const EmployeeEditorFields& f, EmployeeRecord& r, const Date& today,
                         const DateFormats& formats) {
    r.LastName = TextOr(f.LastName, r.LastName, "X");
    r.FirstName = TextOr(f.FirstName, r.FirstName, "Y");
    // Read before r.Id is overwritten below, since the fallback is the number within the stored
    // ID.
    const std::string id = TextOr(f.Id, r.IdNumber(), "Z");
    const std::string badge = Trim(f.Badge);
    // An empty badge field does not keep the stored badge; it takes the ID without its group.
    r.Badge = badge.empty() ? id : badge;
    const std::string group = Trim(f.Group);
    r.Id = group.empty() ? id : group + "-" + id;
    r.WristMin = LimitFrom(f.WristLow);
    r.WristMax = LimitFrom(f.WristHigh);
    r.FootMin = LimitFrom(f.FootLow);
    r.FootMax = LimitFrom(f.FootHigh);
    r.WristRequired = f.WristRequired ? -1 : 0;
    r.FootRequired = f.FootRequired ? -1 : 0;
    const std::optional<char> status = StampableStatus(f.Leave.Status);
    // A status that cannot be stamped becomes "A".
    r.LeaveStatus = status ? std::string(1, *status) : std::string("A");
    // A date that cannot be read becomes today; the current year is passed for the parsing.
    r.StatusStart = ParseLeaveDate(f.Leave.StartText, formats, today.year).value_or(today);
    r.StatusStop = ParseLeaveDate(f.Leave.StopText, formats, today.year).value_or(today);
    r.Attendance = f.Leave.Attendance;
    const std::string type = Trim(f.CertType);
    // Only the first character is kept, so "12" is stored as "1"; an empty field also gives "1".
    r.CertType = type.empty() ? std::string("1") : type.substr(0, 1);
    const Date expiration = ParseLeaveDate(f.CertExpiration, formats, today.year).value_or(today);
    // A new expiration date clears the warning state of the old one. The comparison has to come
    // before the assignment below.
    if (expiration != r.CertExpiration) r.CertWarning = 0;
    r.CertExpiration = expiration;
    // The full name is rebuilt from the parts, as employees are found again by it after a reload.
    r.FullName = r.LastName + ", " + r.FirstName;
    r.UpdateFlag = true;
}

bool FieldsDifferFromRecord(const EmployeeEditorFields& f, const EmployeeRecord& r) {
    auto limitDiffers = [](const std::string& field, float stored) {
        const float typed = LimitFrom(field);
        // Automatic limits count as equal whatever number stands for them: "DipSw" against a
        // stored 0 or -1 is no difference, against 0.75 it is one.
        return typed > 0 ? typed != stored : stored > 0;
    };
    const std::string type = Trim(f.CertType);
    return Trim(f.LastName) != r.LastName || Trim(f.FirstName) != r.FirstName || Trim(f.Badge) != r.Badge ||
           Trim(f.Leave.Status) != r.LeaveStatus || IdOf(f) != r.Id || f.WristRequired != (r.WristRequired != 0) ||
           f.FootRequired != (r.FootRequired != 0) || f.Leave.Attendance != r.Attendance ||
           type.substr(0, 1) != r.CertType.substr(0, 1) || limitDiffers(f.WristLow, r.WristMin) ||
           limitDiffers(f.WristHigh, r.WristMax) || limitDiffers(f.FootLow, r.FootMin) ||
           limitDiffers(f.FootHigh, r.FootMax);
}

// Returns the message for the first field refused, or an empty text when all are accepted. Commas
// are looked for in all seven texts before the colons.
std::string RefusedFieldsMessage(const EmployeeEditorFields& f) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"Last Name", &f.LastName}, {"First Name", &f.FirstName}, {"Grp", &f.Group},     {"ID", &f.Id},
        {"Badge", &f.Badge},        {"Status", &f.Leave.Status},  {"Type", &f.CertType},
    };
    for (const auto& [name, text] : texts) {
        if (text->find(',') != std::string::npos)
            return std::string("Sorry, commas are not allowed in the ") + name + ".";
    }
    // Entries 2 to 4 are Grp, ID and Badge; reordering the table above changes which fields are
    // tested for a colon.
    for (const auto& [name, text] : {texts[2], texts[3], texts[4]}) {
        if (text->find(':') != std::string::npos)
            return std::string("Sorry, a colon is not allowed in the ") + name + ".";
    }
    // The stored ID is split at its first dash, so group "A-B" with ID "7" would come back as
    // group "A" and ID "B-7".
    if (f.Group.find('-') != std::string::npos) return "Sorry, a dash is not allowed in the Grp.";
    return {};
}

EmployeeEditor::EmployeeEditor(StationContext& station) : station_(station) {
    const int selected = station.employees.SelectedEmployee;
    // The identity is taken before the reload, because afterwards the same row number may belong
    // to someone else. With nothing selected the first row is used.
    const EmployeeIdentity who = EmployeeIdentity::Of(station.employees, selected < 0 ? 0 : selected);
    ReloadWhenItHasRecords();
    const int row = who.Find(station.employees);
    Show(row < 0 ? 0 : row);
}

int EmployeeEditor::Count() const {
    return station_.employees.EmployeeCount();
}

void EmployeeEditor::ReloadWhenItHasRecords() {
    if (Count() > 0) LoadEmployeeFile(station_.config, station_.employees, station_.ui, station_.clock);
}

void EmployeeEditor::Show(int index) {
    const EmployeeTable& table = station_.employees;
    // An empty table gives index 0, so the line field still reads "1". The index is clamped before
    // the identity is taken from it.
    index_ = std::clamp(index, 0, std::max(0, table.EmployeeCount() - 1));
    shown_ = EmployeeIdentity::Of(table, index_);
    fields_ = EditorFieldsFor(ShownRecord(), index_, station_.formats);
}

// Returns a copy, which stays valid when the table is reloaded. When the employee is not in the
// table it returns a blank record, so the fields can still be filled.
EmployeeRecord EmployeeEditor::ShownRecord() const {
    const EmployeeTable& table = station_.employees;
    const int row = shown_.Find(table);
    if (row >= 0) return table.rows[static_cast<size_t>(row)];
    EmployeeRecord blank;
    blank.FirstName.clear();
    blank.LeaveStatus = "A";
    return blank;
}

bool EmployeeEditor::Refused() {
    const std::string message = RefusedFieldsMessage(fields_);
    if (message.empty()) return false;
    station_.ui.ShowMessageBox(message);
    return true;
}

// The reload follows whether or not the save succeeded. It may replace the rows, so references and
// positions taken before this call must be looked up again.
bool EmployeeEditor::SaveAndReload() {
    const bool saved = SaveEmployeeFile(station_.config, station_.employees, station_.ui);
    LoadEmployeeFile(station_.config, station_.employees, station_.ui, station_.clock);
    return saved;
}

// False only when Modify reports CloseWindow. It is true when no employee is shown, nothing
// differs or the user answers No, and also when Modify applied nothing for another reason.
bool EmployeeEditor::CheckUnappliedChanges() {
    if (shown_.Find(station_.employees) < 0 || !FieldsDifferFromRecord(fields_, ShownRecord())) return true;
    if (!station_.ui.AskYesNo("Apply data modifications? (The Modify button has not been clicked.)")) return true;
    return Modify() != ModifyOutcome::CloseWindow;
}

// Append and Insert: a new record from the fields, starting blank (no password, no certificate warning, nothing
// of the employee shown before).
bool EmployeeEditor::AddRecord(bool atEnd) {
    if (Refused()) return false;
    if (station_.ui.AskYesNo("Do you want to clear the yearly leave status for this person?")) {
        fields_.Leave.Attendance = std::string(kAttendanceLength, 'A');
    }
    ReloadWhenItHasRecords();
    EmployeeTable& table = station_.employees;
    // Checked after the reload, so employees added by other stations count towards the limit.
    if (table.EmployeeCount() >= kEditorCapacity) {
        station_.ui.ShowMessageBox("The employee list is full (" + FormatWhole(kEditorCapacity) +
                                   " names).  Nothing was added.");
        return false;
    }
    // Insert puts the record before the line shown, which is at most the last one: a line beyond it inserts
    // before the last record (Append is for after it).
    const int line = LineNumber(fields_.Line);
    const int last = std::max(table.EmployeeCount() - 1, 0);
    const int position = atEnd ? table.EmployeeCount() : std::clamp(line - 1, 0, last);
    if (!atEnd && line - 1 > position && table.EmployeeCount() > 0) {
        station_.ui.ShowMessageBox("There is no line " + FormatWhole(line) + ": the new record was inserted as line " +
                                   FormatWhole(position + 1) + ", before the last.");
    }
    EmployeeRecord record;
    // Names are emptied so that blank name fields give "X" and "Y" rather than the names a new
    // record starts with.
    record.LastName.clear();
    record.FirstName.clear();
    ApplyEmployeeFields(fields_, record, station_.clock.Today(), station_.formats);
    table.rows.insert(table.rows.begin() + position, record);
    SaveAndReload();
    // The local `record` outlives the reload, so its name can be used to find the new row. If it
    // is not found, Show clamps -1 to the first row.
    Show(EmployeeIdentity{StoredFullName(record), position}.Find(table));
    return true;
}

void EmployeeEditor::Append() {
    AddRecord(true);
}

void EmployeeEditor::Insert() {
    AddRecord(false);
}

EmployeeEditor::ModifyOutcome EmployeeEditor::Modify() {
    if (Count() == 0) {
        station_.ui.ShowMessageBox("There is no record to modify.  Use Append to add one.");
        return ModifyOutcome::NotApplied;
    }
    if (Refused()) return ModifyOutcome::NotApplied;
    // The table is known to have records here, so the reload needs no test. From here on the
    // change is made to the newest stored row, and the typed texts remain in fields_.
    LoadEmployeeFile(station_.config, station_.employees, station_.ui, station_.clock);
    EmployeeTable& table = station_.employees;
    const int row = shown_.Find(table);
    if (row < 0) {
        station_.ui.ShowMessageBox(EmployeeGoneMessage(shown_) + "  Nothing was changed.");
        Show(index_);
        return ModifyOutcome::NotApplied;
    }
    EmployeeRecord& record = table.rows[static_cast<size_t>(row)];
    // A changed name is confirmed under the stored name, so the user sees whose record would be
    // overwritten. No leaves the record unchanged and asks for the window to close.
    if (Trim(fields_.LastName) != record.LastName || Trim(fields_.FirstName) != record.FirstName) {
        if (!station_.ui.AskYesNo("Do you want to modify " + record.FirstName + " " + record.LastName)) {
            return ModifyOutcome::CloseWindow;
        }
    }
    ApplyEmployeeFields(fields_, record, station_.clock.Today(), station_.formats);
    // Taken before the save, because `record` refers into the table that the reload may replace.
    // It holds the new name, as the old one can no longer be found after a rename.
    const EmployeeIdentity changed{StoredFullName(record), row};
    SaveAndReload();
    const int after = changed.Find(table);
    Show(after < 0 ? row : after);
    return ModifyOutcome::Applied;
}

void EmployeeEditor::Delete() {
    ReloadWhenItHasRecords();
    EmployeeTable& table = station_.employees;
    const int row = shown_.Find(table);
    if (row < 0) {
        // No message appears when no employee was shown in the first place.
        if (!shown_.IsNone()) station_.ui.ShowMessageBox(EmployeeGoneMessage(shown_) + "  Nothing was changed.");
        Show(index_);
        return;
    }
    const EmployeeRecord& record = table.rows[static_cast<size_t>(row)];
    // The answer No is preset. `record` is used only up to here, since the erase below makes the
    // reference invalid.
    if (!station_.ui.AskYesNoDefaultNo("Do you want to delete " + record.FirstName + " " + record.LastName)) return;
    table.rows.erase(table.rows.begin() + row);
    const bool remain = table.EmployeeCount() > 0;
    SaveEmployeeFile(station_.config, table, station_.ui);
    // Deleting the last employee leaves the table empty without a reload.
    if (remain) LoadEmployeeFile(station_.config, table, station_.ui, station_.clock);
    // Counted after the reload, which may have brought a different number of rows. Deleting row 2
    // of 3 leaves last = 1, so row 1 is shown; deleting row 0 shows the employee who moved up into
    // it.
    const int last = std::max(0, table.EmployeeCount() - 1);
    table.SelectedEmployee = std::min(std::max(0, table.SelectedEmployee), last);
    Show(std::min(row, last));
}

}  // namespace tribolog
