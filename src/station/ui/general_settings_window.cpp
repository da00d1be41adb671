/*
 * Shows the general settings in a dialog and applies them together on OK. The constructor fills
 * the controls from a GeneralEdits, and Ok reads them back into another, which ApplyGeneralEdits
 * turns into settings before the tester's DTR line is set to match. Two buttons lead further
 * without closing the window: one picks a printer font, whose name waits in a label until OK, the
 * other opens the employee selection on the same configuration.
 */
#include "station/ui/general_settings_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "base/serial_port.h"
#include "base/user_interface.h"
#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"
#include "station/ui/selection_settings_window.h"

namespace tribolog {

using namespace forms;

// `tester` may be null and `fontDialog` empty; both are tested before use. The configuration, the
// user interface and the tester are not owned and must outlive the window.
GeneralSettingsWindow::GeneralSettingsWindow(StationConfig& config, UserInterface& ui, SerialPort* tester,
                                             FontDialogFn fontDialog, QWidget* parent)
    : QDialog(parent), config_(config), ui_(ui), tester_(tester), fontDialog_(std::move(fontDialog)) {
    setObjectName("Configform");
    setWindowTitle("Configuration Window");
    const GeneralEdits e = GeneralEditsFrom(config);

    companyNameEdit_ = Edit("CompanyNameTextBox", ToQt(e.CompanyName), this);
    testerPortEdit_ = Edit("ComPortTextBox", ToQt(e.ComPort), this);
    printerFontSizeEdit_ = Edit("PrinterFontSizeTextBox", ToQt(e.PrinterFontSize), this);
    // A label rather than a box, so the name changes only through the font dialog. Ok reads it
    // back from here, which makes the label the holder of the pending choice.
    printerFontNameLabel_ = Named(new QLabel(ToQt(e.PrinterFontName), this), "PrinterFontNameLabel");
    auto* changeFont = Button("ChangeFontNameBut", "Change Font Name", this);
    ignoreWorkGroupEdit_ = Edit("IgnoreWorkGroupTextBox", ToQt(e.IgnoreWorkGroup), this);
    tagTypeEdit_ = Edit("TagText", ToQt(e.TagType), this);
    passwordMinutesEdit_ = Edit("PasswordExpirationTimeText", ToQt(e.PasswordMinutes), this);
    altViewerEdit_ = Edit("AltViewerText", ToQt(e.AltViewerPath), this);
    retestSecondsEdit_ = Edit("RetestTimeText", ToQt(e.RetestSeconds), this);
    welcomeEdit_ = Edit("WelcomeText", ToQt(e.WelcomeMessage), this);
    scanBadgeEdit_ = Edit("ScanBadgeText", ToQt(e.ScanBadgeMessage), this);
    allowOfflineTestingCheck_ = Check("AllowOfflineTestingCheck", "Allow offline testing", e.AllowOfflineTesting, this);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one row: caption in column 0, control in column 1. A note goes in column 2, or in
    // column 3 when an extra widget already takes column 2. `row` is captured by reference, so
    // each call moves on to the next line.
    auto add = [&](const char* label, QWidget* w, const char* note = nullptr, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row, 1);
        if (extra) grid->addWidget(extra, row, 2);
        if (note) grid->addWidget(new QLabel(note, this), row, extra ? 3 : 2);
        ++row;
    };
    add("Company Name:", companyNameEdit_);
    add("Comm Port:", testerPortEdit_, "( Usually 1-4 depending on which comm board.)");
    add("Printer Font Size:", printerFontSizeEdit_, "( Typically 7.5 , and set Landscape mode for monthly report.)");
    add("Printer Font Name:", printerFontNameLabel_, nullptr, changeFont);
    add("Ignore workgroup:", ignoreWorkGroupEdit_, "(The workgroup ID that will be ignored by exception reports.)");
    add("Print a tag of type:", tagTypeEdit_,
        "( Prints a tag when an employee passes, 0 for none, 1 for S600,                      2 for generic.)");
    add("Password expire time:", passwordMinutesEdit_, "( minutes.  0 = infinite.)");
    add("Alt. viewer program", altViewerEdit_);
    add("Max retest time:", retestSecondsEdit_, "( seconds.  0 = infinite.)");
    add("Welcome message", welcomeEdit_);
    add("Scan badge message", scanBadgeEdit_);
    // The eleven calls above filled rows 0 to 10, so `row` is 11 here. The check box carries its
    // own caption and leaves column 0 empty, which `add` cannot do.
    grid->addWidget(allowOfflineTestingCheck_, row, 1);
    grid->addWidget(new QLabel("( Will not charge battery and will allow unauthorized door entry)", this), row, 2);

    QDialogButtonBox* buttons = forms::OkCancelRow(this, &GeneralSettingsWindow::Ok);
    auto* employeeSel = Button("EmployeeSelBut", "Employee selection", this);
    // Button() switches autoDefault off, and a button box makes its first accepting button the
    // default when none is set. Setting it here gives the Enter key to the employee selection
    // instead of OK.
    employeeSel->setDefault(true);
    // ActionRole triggers neither accepted nor rejected, so a click leaves this window open.
    buttons->addButton(employeeSel, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(changeFont, &QPushButton::clicked, this, &GeneralSettingsWindow::ChangeFontName);
    connect(employeeSel, &QPushButton::clicked, this, &GeneralSettingsWindow::OpenEmployeeSelection);
}

// Changes just the label. The configuration gets the name in Ok, so Cancel on the main window
// drops it as well.
void GeneralSettingsWindow::ChangeFontName() {
    ui_.ShowMessageBox(
        "Please enter the printer Font Name (Courier or fixed width font) for the report. Setup printer for "
        "landscape mode.");
    // Without a font dialog the answer is nothing, which is then handled like Cancel.
    std::optional<std::string> name = fontDialog_ ? fontDialog_(this) : std::nullopt;
    // An empty name counts as no choice too, so the font shown before stays.
    if (!name || name->empty()) {
        ui_.ShowMessageBox(" Cancel pressed or error");
        return;
    }
    printerFontNameLabel_->setText(ToQt(*name));
}

// The second window is given `config_` itself, not the boxes of this one: texts typed here but not
// yet confirmed are not part of it. exec blocks until it closes, so the local object lives long
// enough.
void GeneralSettingsWindow::OpenEmployeeSelection() {
    SelectionSettingsWindow form(config_, ui_, this);
    form.exec();
}

// Numbers such as the port, font size and times are passed on as typed text; turning them into
// settings is left to ApplyGeneralEdits.
void GeneralSettingsWindow::Ok() {
    GeneralEdits e;
    e.CompanyName = FromQt(companyNameEdit_->text());
    e.ComPort = FromQt(testerPortEdit_->text());
    e.PrinterFontSize = FromQt(printerFontSizeEdit_->text());
    e.PrinterFontName = FromQt(printerFontNameLabel_->text());
    e.IgnoreWorkGroup = FromQt(ignoreWorkGroupEdit_->text());
    e.TagType = FromQt(tagTypeEdit_->text());
    e.PasswordMinutes = FromQt(passwordMinutesEdit_->text());
    e.AltViewerPath = FromQt(altViewerEdit_->text());
    e.RetestSeconds = FromQt(retestSecondsEdit_->text());
    e.WelcomeMessage = FromQt(welcomeEdit_->text());
    e.ScanBadgeMessage = FromQt(scanBadgeEdit_->text());
    e.AllowOfflineTesting = allowOfflineTestingCheck_->isChecked();
    // Must come before the DTR line is set, which reads the new AllowOfflineTesting from
    // `config_`: 0 switches DTR on, any other value off. With no tester or a closed port only the
    // settings change.
    ApplyGeneralEdits(e, config_, ui_);
    // An idle tester works on its own only while DTR is off.
    if (tester_ && tester_->IsOpen()) tester_->SetDtr(config_.AllowOfflineTesting == 0);
    accept();
}

}  // namespace tribolog
