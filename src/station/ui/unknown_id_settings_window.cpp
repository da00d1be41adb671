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

UnknownIdSettingsWindow::UnknownIdSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent)
    : QDialog(parent), config_(config), ui_(ui) {
    setObjectName("UnKnowFo");
    setWindowTitle("UnRecognized Employee Configuration Window");
    const UnknownIdEdits e = UnknownIdEditsFrom(config);

    EnableUnkownCheck = Check("EnableUnkownCheck", "Allow unrecognized employee IDs to be added", e.Allow, this);
    AskNameCheck = Check("AskNameCheck", "Ask for new name on new Badges", e.AskName, this);
    AllowNameChangeCheck =
        Check("AllowNameChangeCheck", "Allow for name change on old Badges", e.AllowNameChange, this);
    AllowIdChangeOnNameCheck =
        Check("AllowIdChangeOnNameCheck", "Allow for new Badge# change on old name", e.AllowBadgeChange, this);
    UnknownIDmessageText = Edit("UnknownIDmessageText", ToQt(e.UnknownIdMessage), this);

    auto* defaults = new QGroupBox("Default values", this);
    WristHiText = Edit("WristHiText", ToQt(e.WristHi), defaults);
    WristLoText = Edit("WristLoText", ToQt(e.WristLo), defaults);
    FootHiText = Edit("FootHiText", ToQt(e.FootHi), defaults);
    FootLoText = Edit("FootLoText", ToQt(e.FootLo), defaults);
    WristCheck = Check("WristCheck", "Wrist strap required?", e.WristRequired, defaults);
    FootCheck = Check("FootCheck", "Foot straps required?", e.FootRequired, defaults);
    WorkGroupText = Edit("WorkGroupText", ToQt(e.WorkGroup), defaults);
    auto* form = new QFormLayout(defaults);
    form->addRow(new QLabel("(Set limits to DIP to automatically read test box settings.)", defaults));
    form->addRow("Wrist Hi Megs:", WristHiText);
    form->addRow("Wrist Low Megs:", WristLoText);
    form->addRow("Foot Hi Megs:", FootHiText);
    form->addRow("Foot Low Megs:", FootLoText);
    form->addRow(WristCheck);
    form->addRow(FootCheck);
    form->addRow("Work group prefix", WorkGroupText);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* c : {EnableUnkownCheck, AskNameCheck, AllowNameChangeCheck, AllowIdChangeOnNameCheck})
        layout->addWidget(c);
    layout->addWidget(new QLabel("Unknown ID message", this));
    layout->addWidget(UnknownIDmessageText);
    layout->addWidget(defaults);
    layout->addWidget(forms::OkCancelRow(this, &UnknownIdSettingsWindow::Ok));
}

void UnknownIdSettingsWindow::Ok() {
    UnknownIdEdits e;
    e.Allow = EnableUnkownCheck->isChecked();
    e.AskName = AskNameCheck->isChecked();
    e.AllowNameChange = AllowNameChangeCheck->isChecked();
    e.AllowBadgeChange = AllowIdChangeOnNameCheck->isChecked();
    e.UnknownIdMessage = FromQt(UnknownIDmessageText->text());
    e.WristHi = FromQt(WristHiText->text());
    e.WristLo = FromQt(WristLoText->text());
    e.FootHi = FromQt(FootHiText->text());
    e.FootLo = FromQt(FootLoText->text());
    e.WristRequired = WristCheck->isChecked();
    e.FootRequired = FootCheck->isChecked();
    e.WorkGroup = FromQt(WorkGroupText->text());
    ApplyUnknownIdEdits(e, config_, ui_);
    accept();
}

}  // namespace tribolog
