#pragma once
// The leave editor window "Modify sick and vacation time" (LeaveEditorWindow): the leave-status block on the selected
// employee's working copy, and OK, Cancel and Help.

#include <QDialog>

#include "employees/leave_editor.h"

class QPushButton;

namespace tribolog {

class LeaveStatusPanel;

class LeaveEditorWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the editor on SelectedEmployee (reloading the table); check HasEmployee() before showing it.
    LeaveEditorWindow(StationContext& station, LeaveTextViewer viewer, QWidget* parent = nullptr);

    bool HasEmployee() const { return editor_.HasEmployee(); }
    LeaveStatusPanel* Panel() const { return panel_; }
    QPushButton* OKBut() const { return okBut_; }
    QPushButton* CancelBut() const { return cancelBut_; }
    QPushButton* HelpBut() const { return helpBut_; }

private:
    LeaveEditor editor_;
    LeaveTextViewer viewer_;
    LeaveStatusPanel* panel_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
    QPushButton* helpBut_;
};

}  // namespace tribolog
