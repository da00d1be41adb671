/*
 * Puts the employee editor on screen. The editor object holds the record and its field texts;
 * ShowFields copies them into the widgets and TakeFields copies them back, so a handler takes the
 * fields, lets the editor act and shows the result. Three flags keep events apart: one while the
 * widgets are being filled, one while a scroll step is being handled, and one once the question
 * about unapplied changes needs no more asking.
 */
#include "employees/ui/employee_editor_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "employees/ui/leave_status_panel.h"
#include "station/station_context.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

namespace {

// The object name is what findChild looks for, here and in Text(), so it has to stay unique within
// the window.
QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The station is used by reference as long as the window lives, so it must outlive it.
EmployeeEditorWindow::EmployeeEditorWindow(StationContext& station, LeaveTextViewer viewer, QWidget* parent)
    : QWidget(parent, kOwnedWindowFlags | Qt::WindowMaximizeButtonHint), viewer_(std::move(viewer)), editor_(station) {
    setObjectName("ModForm");
    setWindowTitle("Modify Names");
    // The window deletes itself once closed; a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    lineText_ = Edit("LineText", this);
    recordScroll_ = new QScrollBar(Qt::Vertical, this);
    recordScroll_->setObjectName("VScroll1");
    // The bar's value is a record index, so paging moves ten employees.
    recordScroll_->setPageStep(10);
    lastNameText_ = Edit("LastNameText", this);
    firstNameText_ = Edit("FirstNameText", this);
    groupText_ = Edit("GrpText", this);
    idText_ = Edit("IDText", this);
    badgeText_ = Edit("BadgeText", this);
    wristLowText_ = Edit("WristLowText", this);
    wristHiText_ = Edit("WristHiText", this);
    footLowText_ = Edit("FootLowText", this);
    footHiText_ = Edit("FootHiText", this);
    wristCheck_ = new QCheckBox("Wrist strap required", this);
    wristCheck_->setObjectName("WristCheck");
    footCheck_ = new QCheckBox("Foot strap required", this);
    footCheck_->setObjectName("FootCheck");
    typeText_ = Edit("TypeText", this);
    expirationText_ = Edit("ExpirationText", this);
    leavePanel_ = new LeaveStatusPanel(
        editor_.Fields().Leave, station.ui, station.clock, station.formats,
        [this, &clock = station.clock] {
            // The employee shown, wherever a reload has put him since.
            const EmployeeRecord record = editor_.ShownRecord();
            // The summary is made from the block being edited, so days stamped but not yet applied
            // to the file show in it. Without a viewer the button does nothing.
            if (viewer_) {
                viewer_(editor_.Fields().Leave.YearlySummaryText(record, clock), kLeaveSummaryCaption,
                        kLeaveSummaryPrintMacro);
            }
        },
        this);

    auto* record = new QGridLayout;
    int row = 0;
    // Each caption and field pair takes two grid columns: pair 0 uses columns 0 and 1, pair 1 uses
    // 2 and 3. `row` is captured by reference, so each ++row below moves the pairs that follow.
    auto add = [&](const char* caption, QWidget* field, int column) {
        record->addWidget(new QLabel(caption, this), row, column * 2);
        record->addWidget(field, row, column * 2 + 1);
    };
    add("Line", lineText_, 0);
    ++row;
    add("Last Name:", lastNameText_, 0);
    add("First Name:", firstNameText_, 1);
    ++row;
    add("Grp:", groupText_, 0);
    add("ID:", idText_, 1);
    ++row;
    add("Badge:", badgeText_, 0);
    ++row;
    add("Wrist Low Megs:", wristLowText_, 0);
    add("Wrist Hi Megs:", wristHiText_, 1);
    ++row;
    add("Foot Low Megs:", footLowText_, 0);
    add("Foot Hi Megs:", footHiText_, 1);
    ++row;
    // Columns 1 and 3 put the boxes under the edit fields, not under the captions.
    record->addWidget(wristCheck_, row, 1);
    record->addWidget(footCheck_, row, 3);
    ++row;
    add("Type", typeText_, 0);
    add("Expiration Date", expirationText_, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(record, 1);
    top->addWidget(recordScroll_);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {{"AppendBut", "Append"},
                                                         {"InsertBut", "Insert"},
                                                         {"ModifyBut", "&Modify"},
                                                         {"DeleteBut", "Delete"},
                                                         {"CancelBut", "&Cancel"}};
    // The connections below find these buttons by the names in the table, so a name has to be
    // changed in both places.
    for (const auto& [name, caption] : names) buttons->addWidget(MakeButton(name, caption, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(leavePanel_);
    layout->addLayout(buttons);

    connect(recordScroll_, &QScrollBar::valueChanged, this, &EmployeeEditorWindow::RecordScroll_Change);
    connect(Button("AppendBut"), &QPushButton::clicked, this, &EmployeeEditorWindow::AppendBut_Click);
    connect(Button("InsertBut"), &QPushButton::clicked, this, &EmployeeEditorWindow::InsertBut_Click);
    connect(Button("ModifyBut"), &QPushButton::clicked, this, &EmployeeEditorWindow::ModifyBut_Click);
    connect(Button("DeleteBut"), &QPushButton::clicked, this, &EmployeeEditorWindow::DeleteBut_Click);
    // Goes through closeEvent like the close box, so the question about unapplied changes is asked
    // there for both.
    connect(Button("CancelBut"), &QPushButton::clicked, this, &QWidget::close);
    ShowFields();
}

// Gives null when no button has that name.
QPushButton* EmployeeEditorWindow::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

QLineEdit* EmployeeEditorWindow::Text(const char* objectName) const {
    return findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

void EmployeeEditorWindow::ShowFields() {
    // Setting the bar's range or value emits valueChanged, which would otherwise be taken for the
    // user scrolling. If the last of five employees is deleted, the range shrinks to 0..3 and Qt
    // moves the value from 4 to 3 by itself.
    showing_ = true;
    const EmployeeEditorFields& f = editor_.Fields();
    lineText_->setText(ToQt(f.Line));
    lastNameText_->setText(ToQt(f.LastName));
    firstNameText_->setText(ToQt(f.FirstName));
    groupText_->setText(ToQt(f.Group));
    idText_->setText(ToQt(f.Id));
    badgeText_->setText(ToQt(f.Badge));
    wristLowText_->setText(ToQt(f.WristLow));
    wristHiText_->setText(ToQt(f.WristHigh));
    footLowText_->setText(ToQt(f.FootLow));
    footHiText_->setText(ToQt(f.FootHigh));
    wristCheck_->setChecked(f.WristRequired);
    footCheck_->setChecked(f.FootRequired);
    typeText_->setText(ToQt(f.CertType));
    expirationText_->setText(ToQt(f.CertExpiration));
    leavePanel_->ShowBlock();
    // An empty table gives 0..0 instead of an upper end of -1.
    recordScroll_->setRange(0, std::max(0, editor_.Count() - 1));
    recordScroll_->setValue(editor_.Index());
    showing_ = false;
}

// The reverse of ShowFields; a field added to one needs adding to the other, or its typed text is
// lost or never shown. The editor sees nothing typed until this has run. The scroll bar is left
// out, because the editor keeps its own index.
void EmployeeEditorWindow::TakeFields() {
    EmployeeEditorFields& f = editor_.Fields();
    f.Line = FromQt(lineText_->text());
    f.LastName = FromQt(lastNameText_->text());
    f.FirstName = FromQt(firstNameText_->text());
    f.Group = FromQt(groupText_->text());
    f.Id = FromQt(idText_->text());
    f.Badge = FromQt(badgeText_->text());
    f.WristLow = FromQt(wristLowText_->text());
    f.WristHigh = FromQt(wristHiText_->text());
    f.FootLow = FromQt(footLowText_->text());
    f.FootHigh = FromQt(footHiText_->text());
    f.WristRequired = wristCheck_->isChecked();
    f.FootRequired = footCheck_->isChecked();
    f.CertType = FromQt(typeText_->text());
    f.CertExpiration = FromQt(expirationText_->text());
    leavePanel_->TakeFields();
}

// One step of the scroll bar moves one record. The question about unapplied changes opens while the mouse button
// is still down on the arrow; the release then goes to the question, so the bar's own repeat is stopped here (a
// disabled bar stops it), or it would run on to the last record once the question closes, asking again on the way.
void EmployeeEditorWindow::RecordScroll_Change(int value) {
    // The question below lets events run, and a further change of the bar's value meanwhile must
    // not open a second one.
    if (showing_ || scrolling_) return;
    scrolling_ = true;
    // Needed before the comparison, which would otherwise see the texts as they were last shown.
    TakeFields();
    if (FieldsDifferFromRecord(editor_.Fields(), editor_.ShownRecord())) {
        recordScroll_->setEnabled(false);
        recordScroll_->setEnabled(true);
    }
    const bool stay = editor_.CheckUnappliedChanges();
    scrolling_ = false;
    if (!stay) {
        leaveChecked_ = true;  // the answer No to "Do you want to modify" closes without asking again
        close();
        return;
    }
    // Goes to the value this call was given, even if the bar has moved on during the question;
    // ShowFields then sets the bar to the editor's index.
    editor_.Show(value);
    ShowFields();
}

void EmployeeEditorWindow::AppendBut_Click() {
    TakeFields();
    editor_.Append();
    ShowFields();
}

void EmployeeEditorWindow::InsertBut_Click() {
    TakeFields();
    editor_.Insert();
    ShowFields();
}

void EmployeeEditorWindow::ModifyBut_Click() {
    TakeFields();
    // This outcome skips ShowFields, and setting the flag first keeps closeEvent from asking about
    // the same changes again.
    if (editor_.Modify() == EmployeeEditor::ModifyOutcome::CloseWindow) {
        leaveChecked_ = true;
        close();
        return;
    }
    ShowFields();
}

// Unlike the other buttons it takes no fields first; what the editor holds afterwards replaces
// anything typed.
void EmployeeEditorWindow::DeleteBut_Click() {
    editor_.Delete();
    ShowFields();
}

// Cancel and the close box: unapplied changes are offered once more.
void EmployeeEditorWindow::closeEvent(QCloseEvent* event) {
    // The flag is set before the question, so a second close arriving while it is open does not
    // ask again. The answer is not looked at, because the window closes either way.
    if (!leaveChecked_) {
        leaveChecked_ = true;
        TakeFields();
        editor_.CheckUnappliedChanges();
    }
    QWidget::closeEvent(event);
    // The keyboard goes back to the main window, also where no window manager hands it on.
    if (QWidget* main = parentWidget()) main->activateWindow();
}

// Keeps one visible editor per parent: a second call brings the open one forward and does not use
// the new `viewer`. Without a parent each call opens another window.
EmployeeEditorWindow* ShowEmployeeEditor(StationContext& station, LeaveTextViewer viewer, QWidget* parent) {
    if (parent) {
        // A closed window can remain a child until Qt deletes it, so one that is no longer visible
        // is passed over.
        if (auto* open = parent->findChild<EmployeeEditorWindow*>(QString(), Qt::FindDirectChildrenOnly);
            open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto* form = new EmployeeEditorWindow(station, std::move(viewer), parent);
    form->show();
    form->raise();
    // After the menu that opened it has closed, which hands the keyboard back to the main window.
    QTimer::singleShot(0, form, [form] {
        // The window is also the timer's context object, so this does not run if the window has
        // been deleted by then.
        form->activateWindow();
        form->findChild<QLineEdit*>("LastNameText")->setFocus();
    });
    return form;
}

}  // namespace tribolog
