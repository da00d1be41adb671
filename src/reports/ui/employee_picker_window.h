#pragma once
// IndividualEmployeeSelectionForm: picks the one employee a report is about, or all of them, or cancels. Its
// answer goes into ReportEmployeeName ("" cancelled, " " all) and ReportEmployeeIndex.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tribolog {

struct EmployeeTable;
struct ReportRequest;

class EmployeePickerWindow : public QDialog {
    Q_OBJECT
public:
    EmployeePickerWindow(const EmployeeTable& table, ReportRequest& request, QWidget* parent = nullptr);
    // The attendance report's variant: one employee only, the first one chosen to start with.
    void UseForAttendance();

    QPushButton* OKBut() const { return okBut_; }
    QPushButton* CancelBut() const { return cancelBut_; }

private:
    void Answer(const std::string& name, int index);

    ReportRequest& request_;
    QComboBox* employeeSelectionCombo_;
    QPushButton* cancelBut_;
    QPushButton* allBut_;
    QPushButton* okBut_;
    QLabel* helpLabel_;
};

}  // namespace tribolog
