/*
 * Builds the settings dialog from a copy of the configuration's selection values and writes the
 * choices back only when OK is clicked. The constructor fills the radio buttons from the two
 * tables kReaderKinds and kIdentificationModes, and the OK handler walks the same tables, so a
 * button's index is also its table row. In between, the widgets alone hold the user's choices.
 * Cancel closes the dialog without applying them.
 */
#include "station/ui/selection_settings_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <iterator>

#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/reader_settings_window.h"

namespace tribolog {

using namespace forms;

// A further check box needs four steps kept together: a member, its creation from e, a place in
// the layout list, and its reading in OkBut_Click.
SelectionSettingsWindow::SelectionSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent)
    : QDialog(parent), config_(config), ui_(ui) {
    setObjectName("SelConfigForm");
    setWindowTitle("Employee selection and test configuration window");
    const SelectionEdits e = SelectionEditsFrom(config);

    auto* readerFrame = new QGroupBox("Enter employee identification via", this);
    auto* readerLayout = new QVBoxLayout(readerFrame);
    static const char* const kReaderNames[] = {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"};
    // Both sides must be six, which is also the size of readerOptions_, so a row added to the
    // table stops the build here instead of running past the arrays.
    static_assert(std::size(kReaderNames) == kReaderKinds.size());
    auto* readerGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kReaderKinds.size(); ++i) {
        readerOptions_[i] = forms::Option(kReaderNames[i], kReaderKinds[i].caption, readerFrame);
        readerGroup->addButton(readerOptions_[i]);
        readerLayout->addWidget(readerOptions_[i]);
        // If no row matches the configured kind, no button is checked, and OK then stores
        // Keyboard.
        if (kReaderKinds[i].kind == e.BarCodeFlag) readerOptions_[i]->setChecked(true);
    }
    auto* editReader = Button("EditReaderBut", "Edit reader params", readerFrame);
    readerLayout->addWidget(editReader);

    auto* identifyFrame = new QGroupBox("Identify  Employee", this);
    auto* identifyLayout = new QVBoxLayout(identifyFrame);
    auto* identifyGroup = new QButtonGroup(this);
    // modeOptions_ has five places, so the table may not have more rows than that.
    for (size_t i = 0; i < kIdentificationModes.size(); ++i) {
        const IdentificationModeRow& row = kIdentificationModes[i];
        modeOptions_[i] = forms::Option("Identify", row.caption, identifyFrame);
        // The number in the object name comes from the mode, not from the row index, and replaces
        // the plain "Identify" given at creation.
        modeOptions_[i]->setObjectName(QString("Identify(%1)").arg(IdentificationModeNumber(row.mode)));
        identifyGroup->addButton(modeOptions_[i]);
        identifyLayout->addWidget(modeOptions_[i]);
        if (row.mode == e.EmployeeSelectionType) modeOptions_[i]->setChecked(true);
    }

    noNumbersCheck_ =
        Check("NoNumbersCheck", "Don't show numbers ( Do not display badge or ID numbers while scanning badges )",
              e.DontShowCardNumbers, this);
    noMonitorCheck_ =
        Check("NoMonitorCheckBox", "No Monitor ( Will cause RS232 window to look for test data after test OK.)",
              e.NoMonitorFlag, this);
    simulateCheck_ = Check("SimulateModeCheckBox", "Simulate Mode:", e.Simulation, this);
    employeeSelfChangeCheck_ = Check("EmployeeSelfChangeCheck", "Allow employee\nto change own sick time",
                                     e.AllowEmployeeVacationChange, this);
    showNonRequiredStrapCheck_ =
        Check("ShowNonRequiredStrapCheck", "Show results\nof non required strap.", e.ShowNonRequiredStrapResults, this);
    showLastPersonCheck_ = Check("ShowLastPersonCheck", "Show last person\nthat tested", e.ShowLastPerson, this);
    testPasswordCheck_ = Check("TestPasswordCheck", "Ask for password\nbefore each test", e.AskPasswordEachTest, this);

    auto* ok = Button("OKBut", "OK", this);
    auto* cancel = Button("CancelBut", "Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    frames->addWidget(readerFrame);
    frames->addWidget(identifyFrame);
    layout->addLayout(frames);
    // A check box left out of this list would still be a child of the window but would get no
    // place in the layout.
    for (QCheckBox* c : {noNumbersCheck_, noMonitorCheck_, simulateCheck_, employeeSelfChangeCheck_,
                         showNonRequiredStrapCheck_, showLastPersonCheck_, testPasswordCheck_})
        layout->addWidget(c);
    layout->addLayout(buttons);

    // The reader window gets config_ itself, not the copied values, so whatever it changes there
    // is not taken back by Cancel in this dialog. It lives on the stack and exec() blocks until it
    // is closed.
    connect(editReader, &QPushButton::clicked, this, [this] {
        ReaderSettingsWindow form(config_, ui_, this);
        form.exec();
    });
    connect(ok, &QPushButton::clicked, this, &SelectionSettingsWindow::OkBut_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectionSettingsWindow::OkBut_Click() {
    // Starts from a fresh set of edits, not from those the constructor read, so each field has to
    // be filled from its widget before it is applied.
    SelectionEdits e;
    e.BarCodeFlag = ReaderKind::Keyboard;
    for (size_t i = 0; i < kReaderKinds.size(); ++i)
        if (readerOptions_[i]->isChecked()) e.BarCodeFlag = kReaderKinds[i].kind;
    // The first mode that is set wins; none of the first four means the last one.
    e.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;
    // Runs downwards and skips the last row: with five rows i takes 3, 2, 1, 0, so the lowest
    // checked row is written last. The decrement sits in the condition because i is unsigned and a
    // test for i >= 0 would never end the loop.
    for (size_t i = kIdentificationModes.size() - 1; i-- > 0;)
        if (modeOptions_[i]->isChecked()) e.EmployeeSelectionType = kIdentificationModes[i].mode;
    e.DontShowCardNumbers = noNumbersCheck_->isChecked();
    e.NoMonitorFlag = noMonitorCheck_->isChecked();
    e.Simulation = simulateCheck_->isChecked();
    e.AllowEmployeeVacationChange = employeeSelfChangeCheck_->isChecked();
    e.ShowNonRequiredStrapResults = showNonRequiredStrapCheck_->isChecked();
    e.ShowLastPerson = showLastPersonCheck_->isChecked();
    e.AskPasswordEachTest = testPasswordCheck_->isChecked();
    // Applied before accept(), so a caller that sees the dialog accepted finds the configuration
    // already changed.
    ApplySelectionEdits(e, config_);
    accept();
}

}  // namespace tribolog
