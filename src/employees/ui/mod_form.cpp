/*
 * Shows one employee record in text fields, check boxes and the leave panel, and passes the user's
 * actions to EmployeeEditor. The Append, Insert, Modify and scroll handlers copy the widgets into
 * the editor's fields with TakeFields, run an editor operation and, unless the window closes,
 * refill the widgets with ShowFields; Delete skips the first copy. Two flags steer this: showing_
 * silences the scroll bar while the code moves it, and leaveChecked_ lets closeEvent skip its
 * question about unapplied changes. ShowEmployeeEditor reuses a visible window under the same
 * parent or makes a new one.
 */
#include "employees/ui/mod_form.h"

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

#include "base/text_util.h"
#include "employees/ui/leave_status_panel.h"
#include "station/station_context.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

namespace {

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

ModForm::ModForm(StationContext& station, LeaveTextViewer viewer, QWidget* parent)
    : QWidget(parent, Qt::Window), station_(station), viewer_(std::move(viewer)), editor_(station) {
    setObjectName("ModForm");
    setWindowTitle("Modify Names");
    // Closing destroys the window, through a deferred delete, so a pointer kept elsewhere goes
    // stale after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    LineText_ = Edit("LineText", this);
    VScroll1_ = new QScrollBar(Qt::Vertical, this);
    VScroll1_->setObjectName("VScroll1");
    VScroll1_->setPageStep(10);
    LastNameText_ = Edit("LastNameText", this);
    FirstNameText_ = Edit("FirstNameText", this);
    GrpText_ = Edit("GrpText", this);
    IDText_ = Edit("IDText", this);
    BadgeText_ = Edit("BadgeText", this);
    WristLowText_ = Edit("WristLowText", this);
    WristHiText_ = Edit("WristHiText", this);
    FootLowText_ = Edit("FootLowText", this);
    FootHiText_ = Edit("FootHiText", this);
    WristCheck_ = new QCheckBox("Wrist strap required", this);
    WristCheck_->setObjectName("WristCheck");
    FootCheck_ = new QCheckBox("Foot strap required", this);
    FootCheck_->setObjectName("FootCheck");
    TypeText_ = Edit("TypeText", this);
    ExpirationText_ = Edit("ExpirationText", this);
    // The panel keeps a reference to the Leave block inside the editor's fields, so both sides
    // work on the same copy and the block has to stay in place as long as the panel is used.
    leavePanel_ = new LeaveStatusPanel(
        editor_.Fields().Leave, station.ui, station.clock, station.formats,
        [this] {
            EmployeeRecord record;
            const int row = editor_.Index();
            // An index at or past the end, such as 0 in an empty table, leaves the record
            // default-constructed instead of reading outside the rows.
            if (row < station_.employees.EmployeeCount()) record = station_.employees.rows[static_cast<size_t>(row)];
            if (viewer_) {
                viewer_(editor_.Fields().Leave.YearlySummaryText(record, station_.clock), kLeaveSummaryCaption,
                        kLeaveSummaryPrintMacro);
            }
        },
        this);

    auto* record = new QGridLayout;
    int row = 0;
    // Each logical column takes two grid columns, caption and field: column 1 uses grid columns 2
    // and 3. row is captured by reference, so a ++row moves the following calls down.
    auto add = [&](const char* caption, QWidget* field, int column) {
        record->addWidget(new QLabel(caption, this), row, column * 2);
        record->addWidget(field, row, column * 2 + 1);
    };
    add("Line", LineText_, 0);
    ++row;
    add("Last Name:", LastNameText_, 0);
    add("First Name:", FirstNameText_, 1);
    ++row;
    add("Grp:", GrpText_, 0);
    add("ID:", IDText_, 1);
    ++row;
    add("Badge:", BadgeText_, 0);
    ++row;
    add("Wrist Low Megs:", WristLowText_, 0);
    add("Wrist Hi Megs:", WristHiText_, 1);
    ++row;
    add("Foot Low Megs:", FootLowText_, 0);
    add("Foot Hi Megs:", FootHiText_, 1);
    ++row;
    record->addWidget(WristCheck_, row, 1);
    record->addWidget(FootCheck_, row, 3);
    ++row;
    add("Type", TypeText_, 0);
    add("Expiration Date", ExpirationText_, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(record, 1);
    top->addWidget(VScroll1_);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {{"AppendBut", "Append"},
                                                         {"InsertBut", "Insert"},
                                                         {"ModifyBut", "&Modify"},
                                                         {"DeleteBut", "Delete"},
                                                         {"CancelBut", "&Cancel"}};
    for (const auto& [name, caption] : names) buttons->addWidget(MakeButton(name, caption, this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(leavePanel_);
    layout->addLayout(buttons);

    connect(VScroll1_, &QScrollBar::valueChanged, this, &ModForm::Scrolled);
    // Button() looks the buttons up by object name, so they must already exist under exactly these
    // names; otherwise it returns null and the click is not connected.
    connect(Button("AppendBut"), &QPushButton::clicked, this, &ModForm::Append);
    connect(Button("InsertBut"), &QPushButton::clicked, this, &ModForm::Insert);
    connect(Button("ModifyBut"), &QPushButton::clicked, this, &ModForm::Modify);
    connect(Button("DeleteBut"), &QPushButton::clicked, this, &ModForm::Delete);
    connect(Button("CancelBut"), &QPushButton::clicked, this, &QWidget::close);
    ShowFields();
}

QPushButton* ModForm::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

QLineEdit* ModForm::Text(const char* objectName) const {
    return findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

void ModForm::ShowFields() {
    showing_ = true;
    const EmployeeEditorFields& f = editor_.Fields();
    LineText_->setText(ToQt(f.Line));
    LastNameText_->setText(ToQt(f.LastName));
    FirstNameText_->setText(ToQt(f.FirstName));
    GrpText_->setText(ToQt(f.Group));
    IDText_->setText(ToQt(f.Id));
    BadgeText_->setText(ToQt(f.Badge));
    WristLowText_->setText(ToQt(f.WristLow));
    WristHiText_->setText(ToQt(f.WristHigh));
    FootLowText_->setText(ToQt(f.FootLow));
    FootHiText_->setText(ToQt(f.FootHigh));
    WristCheck_->setChecked(f.WristRequired);
    FootCheck_->setChecked(f.FootRequired);
    TypeText_->setText(ToQt(f.CertType));
    ExpirationText_->setText(ToQt(f.CertExpiration));
    leavePanel_->ShowBlock();
    // Three records give the range 0 to 2; an empty file gives 0 to 0 instead of a negative
    // maximum. Both calls can emit valueChanged, and without showing_ Scrolled would treat that as
    // the user's step.
    VScroll1_->setRange(0, std::max(0, editor_.Count() - 1));
    VScroll1_->setValue(editor_.Index());
    showing_ = false;
}

void ModForm::TakeFields() {
    EmployeeEditorFields& f = editor_.Fields();
    f.Line = FromQt(LineText_->text());
    f.LastName = FromQt(LastNameText_->text());
    f.FirstName = FromQt(FirstNameText_->text());
    f.Group = FromQt(GrpText_->text());
    f.Id = FromQt(IDText_->text());
    f.Badge = FromQt(BadgeText_->text());
    f.WristLow = FromQt(WristLowText_->text());
    f.WristHigh = FromQt(WristHiText_->text());
    f.FootLow = FromQt(FootLowText_->text());
    f.FootHigh = FromQt(FootHiText_->text());
    f.WristRequired = WristCheck_->isChecked();
    f.FootRequired = FootCheck_->isChecked();
    f.CertType = FromQt(TypeText_->text());
    f.CertExpiration = FromQt(ExpirationText_->text());
    leavePanel_->TakeFields();
}

void ModForm::Scrolled(int value) {
    if (showing_) return;
    TakeFields();
    // The fields were taken first so that this check sees the latest typing, and it comes before
    // Show moves the editor to another record. A false result closes the window instead of
    // scrolling.
    if (!editor_.CheckUnappliedChanges()) {
        close();
        return;
    }
    editor_.Show(value);
    ShowFields();
}

void ModForm::Append() {
    TakeFields();
    editor_.Append();
    ShowFields();
}

void ModForm::Insert() {
    TakeFields();
    editor_.Insert();
    ShowFields();
}

void ModForm::Modify() {
    TakeFields();
    if (editor_.Modify() == EmployeeEditor::ModifyOutcome::CloseWindow) {
        // Set before close(), because closeEvent runs inside that call and would otherwise check
        // for unapplied changes again.
        leaveChecked_ = true;
        close();
        return;
    }
    ShowFields();
}

void ModForm::Delete() {
    // The typed fields are not taken: ShowFields replaces them with the editor's state after the
    // deletion.
    editor_.Delete();
    ShowFields();
}

// Cancel and the close box: unapplied changes are offered once more.
void ModForm::closeEvent(QCloseEvent* event) {
    if (!leaveChecked_) {
        // Set before the question, so that another close event arriving while it is open does not
        // ask again.
        leaveChecked_ = true;
        TakeFields();
        editor_.CheckUnappliedChanges();
    }
    QWidget::closeEvent(event);
    // The keyboard goes back to the main window, also where no window manager hands it on.
    if (QWidget* main = parentWidget()) main->activateWindow();
}

ModForm* ShowEmployeeEditor(StationContext& station, LeaveTextViewer viewer, QWidget* parent) {
    if (parent) {
        // A closed window awaiting its deferred delete can still be a child of parent; the
        // visibility test keeps it from being handed out. When an open window is reused, the
        // viewer passed in is not used.
        if (auto* open = parent->findChild<ModForm*>(QString(), Qt::FindDirectChildrenOnly);
            open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto* form = new ModForm(station, std::move(viewer), parent);
    form->show();
    form->raise();
    // After the menu that opened it has closed, which hands the keyboard back to the main window.
    QTimer::singleShot(0, form, [form] {
        // form is also the timer's context object, so this does not run if the window is destroyed
        // first.
        form->activateWindow();
        form->findChild<QLineEdit*>("LastNameText")->setFocus();
    });
    return form;
}

}  // namespace tribolog
