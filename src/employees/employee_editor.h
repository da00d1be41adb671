#pragma once
// EmployeeEditorWindow, the "Modify Names" window, without its window: one record shown in the editor's fields, the
// fields applied to a record, and Append, Insert, Modify and Delete, each a reload, change, save and reload of the
// employee file. Modify and Delete act on the employee whose record is shown (found again by his identity when
// another station changed the file meanwhile); a new record starts blank.

#include <string>

#include "employees/leave_status.h"
#include "station/employee_identity.h"

namespace tribolog {

class DateFormats;
struct StationContext;

// The most records this window lets the file have.
inline constexpr int kEditorCapacity = 5000;

struct EmployeeEditorFields {
    std::string Line;  // record number, from 1
    std::string LastName, FirstName;
    std::string Group, Id, Badge;  // "Grp:" (Id before its first "-"), "ID:" (the rest), "Badge:"
    std::string WristLow, WristHigh, FootLow, FootHigh;
    bool WristRequired = true, FootRequired = true;
    LeaveStatusBlock Leave;  // "Status =", the leave dates, the working attendance copy
    std::string CertType, CertExpiration;
};

// A limit as the editor shows it: a plain decimal number ("0.75", "10"), "DipSw" when automatic.
std::string EditorLimitText(float limit);
// ShowEmployeeRecord: the fields of row `index`. Dates are numeric and Gregorian in the locale's order.
EmployeeEditorFields EditorFieldsFor(const EmployeeRecord& record, int index, const DateFormats& formats);
// ApplyEmployeeRecord on `target` (its values are the fallbacks of empty name and ID fields).
void ApplyEmployeeFields(const EmployeeEditorFields& fields, EmployeeRecord& target, const Date& today,
                         const DateFormats& formats);
// Whether the fields hold a change not yet applied to `record` (dates are not compared).
bool FieldsDifferFromRecord(const EmployeeEditorFields& fields, const EmployeeRecord& record);
// Why the fields cannot be stored (a comma anywhere, a colon in Grp, ID or Badge, a dash in Grp, which would shift
// or split fields of the file on the next read); empty when they can.
std::string RefusedFieldsMessage(const EmployeeEditorFields& fields);

class EmployeeEditor {
public:
    // Opens on SelectedEmployee (the first record when none), reloading the table when it has records.
    explicit EmployeeEditor(StationContext& station);

    int Index() const { return index_; }
    int Count() const;
    EmployeeEditorFields& Fields() { return fields_; }
    // Shows record `index` (limited to the table) in the fields.
    void Show(int index);
    // The stored record of the employee the fields show, found by identity wherever a reload has put him; a blank
    // record when he is gone or the table is empty.
    EmployeeRecord ShownRecord() const;

    // Before leaving a record: when the fields hold an unapplied change, asks "Apply data modifications? ..." and
    // on Yes modifies. False when the window is to close (Modify's question was answered No).
    bool CheckUnappliedChanges();
    void Append();
    void Insert();
    enum class ModifyOutcome { Applied, CloseWindow, NotApplied };
    ModifyOutcome Modify();
    void Delete();

private:
    void ReloadWhenItHasRecords();
    bool Refused();
    bool AddRecord(bool atEnd);
    bool SaveAndReload();

    StationContext& station_;
    int index_ = 0;
    EmployeeIdentity shown_;  // whose record the fields show
    EmployeeEditorFields fields_;
};

}  // namespace tribolog
