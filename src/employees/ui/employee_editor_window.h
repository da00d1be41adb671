#pragma once
// ModForm, "Modify Names": the supervisor's editor of the employee file, one record at a time, modeless over the
// main window. The window only shows and takes the fields; EmployeeEditor does the rest.

#include <QWidget>

#include "employees/employee_editor.h"
#include "employees/leave_editor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tribolog {

class LeaveStatusPanel;

class EmployeeEditorWindow : public QWidget {
    Q_OBJECT
public:
    // Opens on SelectedEmployee; `viewer` shows the yearly summary.
    EmployeeEditorWindow(StationContext& station, LeaveTextViewer viewer, QWidget* parent = nullptr);

    QPushButton* Button(const char* objectName) const;
    QLineEdit* Text(const char* objectName) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowFields();
    void TakeFields();
    void RecordScroll_Change(int value);
    void AppendBut_Click();
    void InsertBut_Click();
    void ModifyBut_Click();
    void DeleteBut_Click();

    LeaveTextViewer viewer_;
    EmployeeEditor editor_;
    bool showing_ = false;       // the fields are being filled: the scroll bar's signal is not a user's
    bool leaveChecked_ = false;  // Cancel has asked about unapplied changes already
    bool scrolling_ = false;     // a scroll step's question is open

    QLineEdit* lineText_;
    QScrollBar* recordScroll_;
    QLineEdit *lastNameText_, *firstNameText_, *groupText_, *idText_, *badgeText_;
    QLineEdit *wristLowText_, *wristHiText_, *footLowText_, *footHiText_;
    QCheckBox *wristCheck_, *footCheck_;
    LeaveStatusPanel* leavePanel_;
    QLineEdit *typeText_, *expirationText_;
};

// "&User Information": the one "Modify Names" window, made or brought forward (the caller has passed the
// administrator gate).
EmployeeEditorWindow* ShowEmployeeEditor(StationContext& station, LeaveTextViewer viewer, QWidget* parent);

}  // namespace tribolog
