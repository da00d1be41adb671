/*
 * Builds the dialog that sets limits and strap requirements for all employees at once, and moves
 * its values between the widgets and a BulkLimits. Show fills the widgets from such a struct, and
 * Values reads them back together with the six change ticks. OK hands Values to ApplyLimitsToAll,
 * while Cancel goes through reject, which loads the employee file again.
 */
#include "employees/ui/bulk_limits_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "employees/employee_file.h"
#include "station/station_context.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

BulkLimitsWindow::BulkLimitsWindow(StationContext& station, QWidget* parent) : QDialog(parent), station_(station) {
    setObjectName("LimitsForm");
    setWindowTitle("Change all limits");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* const changeNames[6] = {"ChangeWristHiCheck", "ChangeWristLowCheck", "ChangeFootHiCheck",
                                        "ChangeFootLowCheck", "ChangeWristCheck",    "ChangeFootCheck"};
    // These boxes must exist before addField runs, which places change_[row] in the grid. Their
    // order is also the one Values reads: 0 to 3 for the limits, 4 and 5 for the straps.
    for (int i = 0; i < 6; ++i) {
        change_[i] = new QCheckBox("change", this);
        change_[i]->setObjectName(changeNames[i]);
        // OK stays disabled until a change box is clicked once; unticking it again does not
        // disable OK. okBut_ is made further down, which is fine because the lambda first runs on
        // a click.
        connect(change_[i], &QCheckBox::clicked, this, [this] { okBut_->setEnabled(true); });
    }
    // `row` is both the grid row and the index into change_, so a new limit field needs its change
    // box at the same number.
    auto addField = [&](int row, const char* label, const char* name, QLineEdit*& edit) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(change_[row], row, 2);
    };
    addField(0, "Wrist Hi Megs:", "WristHiText", wristHiText_);
    addField(1, "Wrist Low Megs:", "WristLowText", wristLowText_);
    addField(2, "Foot Hi Megs:", "FootHiText", footHiText_);
    addField(3, "Foot Low Megs:", "FootLowText", footLowText_);
    wristCheck_ = new QCheckBox("Wrist strap required", this);
    wristCheck_->setObjectName("WristCheck");
    footCheck_ = new QCheckBox("Foot straps required", this);
    footCheck_->setObjectName("FootCheck");
    grid->addWidget(wristCheck_, 4, 1);
    grid->addWidget(change_[4], 4, 2);
    grid->addWidget(footCheck_, 5, 1);
    grid->addWidget(change_[5], 5, 2);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    defaultBut_ = new QPushButton("Use default combo tester limits", this);
    defaultBut_->setObjectName("DefaultBut");
    // Enter presses this button rather than OK. Auto-default is off on the other two so that focus
    // on them does not take the default role away.
    defaultBut_->setDefault(true);
    okBut_ = new QPushButton("OK", this);
    okBut_->setObjectName("OKBut");
    okBut_->setEnabled(false);
    okBut_->setAutoDefault(false);
    cancelBut_ = new QPushButton("Cancel", this);
    cancelBut_->setObjectName("CancelBut");
    cancelBut_->setAutoDefault(false);
    buttons->addWidget(defaultBut_);
    buttons->addWidget(okBut_);
    buttons->addWidget(cancelBut_);
    layout->addLayout(buttons);

    connect(defaultBut_, &QPushButton::clicked, this, [this] {
        // Starting from the current values keeps whatever UseDefaultComboTesterLimits does not set
        // as the user typed it.
        BulkLimits limits = Values();
        UseDefaultComboTesterLimits(limits);
        Show(limits);
        station_.ui.ShowMessageBox(kDipSwNotice);
    });
    connect(okBut_, &QPushButton::clicked, this, [this] {
        // When ApplyLimitsToAll returns false the window stays open with its entries.
        if (ApplyLimitsToAll(station_, Values())) accept();
    });
    connect(cancelBut_, &QPushButton::clicked, this, &BulkLimitsWindow::reject);
    Show(InitialBulkLimits(station.employees));
}

// Leaves the change boxes and the OK button as they are, so filling in the defaults does not lose
// the user's ticks.
void BulkLimitsWindow::Show(const BulkLimits& limits) {
    wristHiText_->setText(ToQt(limits.WristHiText));
    wristLowText_->setText(ToQt(limits.WristLowText));
    footHiText_->setText(ToQt(limits.FootHiText));
    footLowText_->setText(ToQt(limits.FootLowText));
    wristCheck_->setChecked(limits.WristRequired);
    footCheck_->setChecked(limits.FootRequired);
}

BulkLimits BulkLimitsWindow::Values() const {
    BulkLimits limits;
    limits.WristHiText = FromQt(wristHiText_->text());
    limits.WristLowText = FromQt(wristLowText_->text());
    limits.FootHiText = FromQt(footHiText_->text());
    limits.FootLowText = FromQt(footLowText_->text());
    limits.WristRequired = wristCheck_->isChecked();
    limits.FootRequired = footCheck_->isChecked();
    limits.ChangeWristHi = change_[0]->isChecked();
    limits.ChangeWristLow = change_[1]->isChecked();
    limits.ChangeFootHi = change_[2]->isChecked();
    limits.ChangeFootLow = change_[3]->isChecked();
    limits.ChangeWristRequired = change_[4]->isChecked();
    limits.ChangeFootRequired = change_[5]->isChecked();
    return limits;
}

// accept() does not come through here, so closing with OK does not cause this reload.
void BulkLimitsWindow::reject() {
    LoadEmployeeFile(station_.config, station_.employees, station_.ui, station_.clock);
    QDialog::reject();
}

}  // namespace tribolog
