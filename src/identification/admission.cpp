/*
 * Decides whether an identified employee may go on to the test, and enters unknown badges into the
 * employee table. HandOver is the full path: it selects the row, refuses an employee blocked
 * today, runs CheckCertification, selects him again and ends in StartTest, which may ask for his
 * password before the test window opens. Message windows and prompts let events run, and a reload
 * may then change the rows. Row numbers and record references therefore hold only up to the next
 * prompt; an EmployeeIdentity taken beforehand finds the person afterwards. AddUnrecognisedBadge
 * and CheckVacationPassword stand apart from this path.
 */
#include "identification/admission.h"

#include <algorithm>

#include "base/number_format.h"
#include "base/text_util.h"
#include "employees/attendance.h"
#include "employees/employee_update.h"
#include "station/passwords.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// Day counts are 16-bit in the employee file's world.
int DaysUntil(const Date& today, const Date& day) {
    // Negative once the day has passed and 0 on the day itself, so a certificate still counts on
    // its expiration date. A difference of 40000 days becomes 32767.
    const long days = day.Serial() - today.Serial();
    return static_cast<int>(std::clamp(days, -32768L, 32767L));
}

void ShowRedWindow(UserInterface& ui, const std::string& caption, const std::string& text, int seconds) {
    MessageWindowRequest request;
    request.caption = caption;
    request.text = text;
    request.seconds = seconds;
    ui.ShowMessageWindow(request);
}

// CertExpiredAccess chooses: 1 refuses, 2 admits with the password for expired certificates, and
// any other value admits without a message.
bool AdmitExpired(const StationContext& station) {
    switch (station.config.CertExpiredAccess) {
        case 1:
            ShowRedWindow(station.ui, "Certificate Expired",
                          "Sorry, your training certification has expired.  Please see your supervisor.", 0);
            return false;
        case 2: {
            const std::string entry =
                station.ui
                    .AskPasswordWithCaption(
                        "Sorry, your training certification has expired.  Please see your supervisor for a password.",
                        "Enter password for expired certificates")
                    .value_or("");  // cancelled: as nothing typed
            if (VerifyPassword(entry, station.config.CertExpiredPassword)) return true;
            // When the check fails on an empty entry, whether cancelled or left blank, the refusal
            // comes without a message.
            if (!entry.empty()) ShowRedWindow(station.ui, "Error", "Incorrect password", 2);
            return false;
        }
        default:
            return true;
    }
}

// Writes through the identity, not a row number, since a caller may have shown a window that let
// events run. The result is dropped, so a failed save does not stop the employee.
void SaveWarning(StationContext& station, const EmployeeIdentity& who, int warning) {
    UpdateEmployee(station.config, station.employees, station.ui, station.clock, who,
                   [warning](EmployeeRecord& r) { r.CertWarning = warning; });
}

// A name or badge that would break the comma-separated line of the employee file, or its Id:badge split.
bool HoldsFieldSeparator(const std::string& text, bool colonToo) {
    return text.find(',') != std::string::npos || (colonToo && text.find(':') != std::string::npos);
}

// Selects `who` again after prompts that let events run (a reload resets the selection to row 0). False, with a
// message, when he has left the employee file meanwhile.
bool Reselect(StationContext& station, const EmployeeIdentity& who) {
    const int row = who.Find(station.employees);
    if (row < 0) {
        station.ui.MsgBoxT(EmployeeGoneMessage(who), 2);
        return false;
    }
    station.employees.SelectedEmployee = row;
    return true;
}

}  // namespace

// CertWarning holds the mark of days left below which the next warning is due; 0 means no series
// of warnings is running. With 30 warning days and an interval of 7, a first identification at 25
// days left warns and stores 23; 24 days stay silent, and 22 days warn again and store 16.
bool CheckCertification(StationContext& station, int index) {
    EmployeeTable& table = station.employees;
    if (index < 0 || index >= table.EmployeeCount()) return false;
    // The message windows below let events run; the save finds him again by his identity.
    const EmployeeIdentity who = EmployeeIdentity::Of(table, index);
    EmployeeRecord& record = table.rows[static_cast<size_t>(index)];
    const int days = DaysUntil(station.clock.Today(), record.CertExpiration);
    if (days < 0) return AdmitExpired(station);

    const int warnDays = station.config.CertWarnDays;
    const int interval = station.config.CertWarnIntervalDays;
    int threshold = record.CertWarning;
    if (warnDays > 0 && days < warnDays) {
        if (threshold < 1) {
            threshold = warnDays;
            record.CertWarning = warnDays;
            record.UpdateFlag = true;
        }
        if (days >= threshold) return true;  // warned recently
        const int next = std::max(threshold - interval, 0);
        // The record is changed before the window opens; afterwards the reference may no longer
        // point to this employee.
        record.CertWarning = next;
        record.UpdateFlag = true;
        ShowRedWindow(station.ui, "Certificate Will Expire Soon",
                      "Your training certification will expire in " + SignSpace(static_cast<long>(days)) +
                          " days.  Please see your supervisor for recertification.",
                      0);
        // Without an interval nothing is saved, so the warning comes at every identification.
        if (interval > 0) SaveWarning(station, who, next);
        return true;
    }
    // Outside the warning period, as after a renewal, the mark goes back to 0 so that the next
    // period starts from warnDays.
    if (threshold != 0) SaveWarning(station, who, 0);
    return true;
}

// Returns -1 when the badge is refused or a prompt is declined, otherwise what UpdateEmployee or
// AppendEmployee returned. A nonzero AddUnknownId turns adding on; its bit 2 asks for a name, and
// its bit 8 allows an existing name to take the new badge.
int AddUnrecognisedBadge(StationContext& station, const std::string& number) {
    const int bits = station.config.AddUnknownId;
    if (bits == 0) return -1;
    UserInterface& ui = station.ui;
    if (!ui.AskYesNo("The badge number " + number + " was not found.\nAdd it to the list?")) return -1;
    if (HoldsFieldSeparator(number, true)) {
        ui.ShowMessageBox("Sorry, the badge number " + number + " holds a comma or a colon and cannot be added.");
        return -1;
    }

    // Without bit 2 the badge itself serves as the name: 1234 becomes "1234, Number".
    std::string lastName = number;
    std::string firstName = "Number";
    if (bits & 2) {
        const std::string answer = Trim(
            ui.InputBox("Please enter your name (Ida Brandt).\nThen press the enter key.", "New Name").value_or(""));
        if (answer.empty()) {
            ui.ShowMessageBox("No name was entered.");
            return -1;
        }
        // The last blank parts the name: "Ida May Brandt" gives the first name "Ida May" and the
        // last name "Brandt". A single word has no blank and ends below for want of a first name,
        // so blank + 1 is only reached with a real position.
        const size_t blank = answer.find_last_of(' ');
        firstName = blank == std::string::npos ? "" : Trim(answer.substr(0, blank));
        if (firstName.empty()) {
            ui.ShowMessageBox("No first name found in " + answer);
            return -1;
        }
        lastName = answer.substr(blank + 1);
        if (HoldsFieldSeparator(answer, false)) {
            ui.ShowMessageBox("Sorry, commas are not allowed in the name.");
            return -1;
        }
    }

    const std::string name = lastName + ", " + firstName;
    EmployeeTable& table = station.employees;
    for (int i = 0; i < table.EmployeeCount(); ++i) {
        if (table.rows[static_cast<size_t>(i)].FullName != name) continue;
        // Taken before the question, during which the row may change; the update then finds the
        // holder by identity.
        const EmployeeIdentity holder = EmployeeIdentity::Of(table, i);
        if (!(bits & 8)) {
            ui.ShowMessageBox("The name " + name + " is already in use.");
            return -1;
        }
        if (!ui.AskYesNo("The name " + name +
                         " is already in use.\nDo you want to change the ID number to this new "
                         "badge# of " +
                         number)) {
            return -1;
        }
        return UpdateEmployee(station.config, table, ui, station.clock, holder,
                              [&number](EmployeeRecord& r) { r.Badge = number; });
    }

    const StationConfig& config = station.config;
    const Date today = station.clock.Today();
    EmployeeRecord record;
    record.LastName = lastName;
    record.FirstName = firstName;
    record.Id = config.DefaultWorkGroup + "-" + number;
    record.Badge = number;
    ApplyNewRecordDefaults(record, config, today);
    const int row = AppendEmployee(config, table, ui, station.clock, record);
    if (row == kAppendTableFull) {
        ui.ShowMessageBox("The employee list is full (" + FormatWhole(kEmployeeCapacity) +
                          " names).  The badge number " + number + " was not added.");
        return -1;
    }
    return row;
}

bool StartTest(StationContext& station, const OpenTestWindow& openTestWindow) {
    EmployeeTable& table = station.employees;
    const int index = table.SelectedEmployee;
    if (index < 0 || index >= table.EmployeeCount()) return false;
    // The prompts let events run; a reload meanwhile must not open the window for whoever is in his row then.
    const EmployeeIdentity who = EmployeeIdentity::Of(table, index);
    // A copy, because the record may be reloaded while the prompts below are open.
    const std::string password = table.rows[static_cast<size_t>(index)].Password;
    if (!password.empty() && station.config.AskPasswordEachTest != 0) {
        bool verified = false;
        // Three tries at most; cancelling ends at once, and an employee without a password never
        // gets here.
        for (int attempt = 0; attempt < 3 && !verified; ++attempt) {
            const std::optional<std::string> typed =
                station.ui.AskPassword(attempt == 0 ? "Please enter your employee password."
                                                    : "Sorry, that is not the correct password. Please try again.");
            if (!typed) return false;
            verified = VerifyPassword(*typed, password);
        }
        if (!verified) return false;
    }
    if (!Reselect(station, who)) return false;
    if (openTestWindow) openTestWindow();
    return true;
}

bool CheckVacationPassword(const StationContext& station) {
    if (station.config.VacationPassword.empty()) return true;
    bool allowed = false;
    // There is no limit on tries: the loop ends with the right password, or when the user cancels
    // the prompt or the retry question.
    for (;;) {
        const std::optional<std::string> typed = station.ui.AskPassword("Please enter employee password.");
        if (!typed) break;
        if (VerifyPassword(*typed, station.config.VacationPassword)) {
            allowed = true;
            break;
        }
        if (!station.ui.AskOkCancel("The password is incorrect.  Please try again.")) break;
    }
    return allowed;
}

bool HandOver(StationContext& station, int index, RefusalStyle style, const OpenTestWindow& openTestWindow) {
    EmployeeTable& table = station.employees;
    if (index < 0 || index >= table.EmployeeCount()) return false;
    table.SelectedEmployee = index;
    const EmployeeIdentity who = EmployeeIdentity::Of(table, index);
    if (IsBlockedToday(table.rows[static_cast<size_t>(index)], station.clock.Today())) {
        switch (style) {
            case RefusalStyle::MessageBox:
                station.ui.ShowMessageBox(kBlockedTodayMessage);
                break;
            case RefusalStyle::MessageWindow:
                ShowRedWindow(station.ui, "Error", kBlockedTodayMessage, 0);
                break;
            case RefusalStyle::MsgBoxT:
                station.ui.MsgBoxT(kBlockedTodayMessage, 2);
                break;
        }
        return false;
    }
    // CheckCertification may show windows during which a reload resets the selection. StartTest
    // reads SelectedEmployee, so Reselect has to run between them; index is no longer reliable by
    // then.
    if (!CheckCertification(station, index)) return false;
    if (!Reselect(station, who)) return false;
    return StartTest(station, openTestWindow);
}

}  // namespace tribolog
