/*
 * Edits what happens when an unrecognized employee ID turns up, along with the default limits,
 * strap requirements and work group prefix. The constructor fills the widgets from an
 * UnknownIdEdits copy of the settings, and Ok reads them back into a new one for
 * ApplyUnknownIdEdits. Texts pass through ToQt and FromQt, and the settings object is not handed
 * on for changing before OK.
 */
#include "station/ui/unknown_id_settings_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

using namespace forms;

// config and ui are kept as references for Ok, so they have to live as long as the window. A
// further setting needs a widget filled here, a place in a layout and a line in Ok.
UnknownIdSettingsWindow::UnknownIdSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent)
    : QDialog(parent), config_(config), ui_(ui) {
    setObjectName("UnKnowFo");
    setWindowTitle("UnRecognized Employee Configuration Window");
    const UnknownIdEdits e = UnknownIdEditsFrom(config);

    allowUnknownCheck_ = Check("EnableUnkownCheck", "Allow unrecognized employee IDs to be added", e.Allow, this);
    askNameCheck_ = Check("AskNameCheck", "Ask for new name on new Badges", e.AskName, this);
    allowNameChangeCheck_ =
        Check("AllowNameChangeCheck", "Allow for name change on old Badges", e.AllowNameChange, this);
    allowIdChangeOnNameCheck_ =
        Check("AllowIdChangeOnNameCheck", "Allow for new Badge# change on old name", e.AllowBadgeChange, this);
    unknownIdMessageEdit_ = Edit("UnknownIDmessageText", ToQt(e.UnknownIdMessage), this);

    auto* defaults = new QGroupBox("Default values", this);
    // The limits are edited as plain text, not in number boxes, because the word DIP is a valid
    // entry beside a figure in megohms.
    wristHighEdit_ = Edit("WristHiText", ToQt(e.WristHi), defaults);
    wristLowEdit_ = Edit("WristLoText", ToQt(e.WristLo), defaults);
    footHighEdit_ = Edit("FootHiText", ToQt(e.FootHi), defaults);
    footLowEdit_ = Edit("FootLoText", ToQt(e.FootLo), defaults);
    wristRequiredCheck_ = Check("WristCheck", "Wrist strap required?", e.WristRequired, defaults);
    footRequiredCheck_ = Check("FootCheck", "Foot straps required?", e.FootRequired, defaults);
    workGroupEdit_ = Edit("WorkGroupText", ToQt(e.WorkGroup), defaults);
    auto* form = new QFormLayout(defaults);
    // A row added without a label text spans both columns of the form; the two check boxes below
    // use this as well, since they carry their own captions.
    form->addRow(new QLabel("(Set limits to DIP to automatically read test box settings.)", defaults));
    form->addRow("Wrist Hi Megs:", wristHighEdit_);
    form->addRow("Wrist Low Megs:", wristLowEdit_);
    form->addRow("Foot Hi Megs:", footHighEdit_);
    form->addRow("Foot Low Megs:", footLowEdit_);
    form->addRow(wristRequiredCheck_);
    form->addRow(footRequiredCheck_);
    form->addRow("Work group prefix", workGroupEdit_);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* c : {allowUnknownCheck_, askNameCheck_, allowNameChangeCheck_, allowIdChangeOnNameCheck_})
        layout->addWidget(c);
    layout->addWidget(new QLabel("Unknown ID message", this));
    layout->addWidget(unknownIdMessageEdit_);
    layout->addWidget(defaults);
    layout->addWidget(forms::OkCancelRow(this, &UnknownIdSettingsWindow::Ok));
}

// Starts from a new UnknownIdEdits, so each field has to be copied from its widget; one left out
// would reach the apply step with its initial value instead of the user's.
void UnknownIdSettingsWindow::Ok() {
    UnknownIdEdits e;
    e.Allow = allowUnknownCheck_->isChecked();
    e.AskName = askNameCheck_->isChecked();
    e.AllowNameChange = allowNameChangeCheck_->isChecked();
    e.AllowBadgeChange = allowIdChangeOnNameCheck_->isChecked();
    e.UnknownIdMessage = FromQt(unknownIdMessageEdit_->text());
    e.WristHi = FromQt(wristHighEdit_->text());
    e.WristLo = FromQt(wristLowEdit_->text());
    e.FootHi = FromQt(footHighEdit_->text());
    e.FootLo = FromQt(footLowEdit_->text());
    e.WristRequired = wristRequiredCheck_->isChecked();
    e.FootRequired = footRequiredCheck_->isChecked();
    e.WorkGroup = FromQt(workGroupEdit_->text());
    // The texts go on as typed, with no check in this window. No result is looked at here, so the
    // window closes once the call returns.
    ApplyUnknownIdEdits(e, config_, ui_);
    accept();
}

}  // namespace tribolog
