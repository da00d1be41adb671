/*
 * Lets the user pick one employee, all of them or none, and writes the choice into the caller's
 * ReportRequest. The constructor fills a sorted list and connects the buttons, which all finish
 * through Answer. A name with its row means one employee, " " with -1 means all and an empty name
 * means cancelled, which AcceptEmployeeSelection in the report prompts then interprets. The
 * request is held by reference, so it must outlive the window.
 */
#include "reports/ui/employee_picker_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "base/text_codec.h"
#include "reports/report_request.h"
#include "station/employee_table.h"

namespace tribolog {

EmployeePickerWindow::EmployeePickerWindow(const EmployeeTable& table, ReportRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName("IndividualEmployeeSelectionForm");
    setWindowTitle("Individual Employee Selection Window");
    setModal(true);
    employeeSelectionCombo_ = new QComboBox(this);
    employeeSelectionCombo_->setObjectName("EmployeeSelectionCombo");
    // Alphabetical order; each item remembers its row.
    std::vector<std::pair<QString, int>> items;
    // The row is stored with the name because sorting breaks the link between list position and
    // table row. Names are converted from Windows-1252 to UTF-8 for Qt.
    for (int row = 0; row < table.EmployeeCount(); ++row)
        items.emplace_back(QString::fromStdString(Cp1252ToUtf8(table.rows[row].FullName)), row);
    // The stable sort keeps employees whose names differ at most in case in table order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, row] : items) employeeSelectionCombo_->addItem(name, row);
    // Qt selects the first item added to an empty combo box. Undoing that lets OK without a choice
    // mean all employees.
    employeeSelectionCombo_->setCurrentIndex(-1);

    cancelBut_ = new QPushButton("Cancel", this);
    cancelBut_->setObjectName("CancelBut");
    allBut_ = new QPushButton("All", this);
    allBut_->setObjectName("AllBut");
    okBut_ = new QPushButton("OK", this);
    okBut_->setObjectName("OKBut");
    okBut_->setDefault(true);
    helpLabel_ = new QLabel(
        "If a report is desired for a single employee then click the arrow in the selection box, "
        "choose the employee, and press the OK button.  If all employees are desired, then either "
        "click the All button or do not select any employee and click the OK button.  To cancel "
        "the report press the Cancel button.",
        this);
    helpLabel_->setObjectName("HelpLab");
    helpLabel_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancelBut_);
    buttons->addWidget(allBut_);
    buttons->addWidget(okBut_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(employeeSelectionCombo_);
    layout->addLayout(buttons);
    layout->addWidget(helpLabel_);

    connect(okBut_, &QPushButton::clicked, this, [this] {
        const int i = employeeSelectionCombo_->currentIndex();
        if (i >= 0)
            Answer(Utf8ToCp1252(employeeSelectionCombo_->itemText(i).toStdString()),
                   employeeSelectionCombo_->itemData(i).toInt());
        else
            Answer(" ", -1);
    });
    connect(allBut_, &QPushButton::clicked, this, [this] { Answer(" ", -1); });
    // Cancel also closes through accept(), so the dialog's result code does not tell it from OK;
    // the empty name does.
    connect(cancelBut_, &QPushButton::clicked, this, [this] { Answer("", -1); });
    // The window's own close box counts as Cancel, so a name from an earlier report never carries over.
    connect(this, &QDialog::rejected, this, [this] {
        request_.ReportEmployeeName.clear();
        request_.ReportEmployeeIndex = -1;
    });
}

// Call after construction. This report is for one employee, so All is disabled and the first name
// is selected in advance, which makes a plain OK return that employee.
void EmployeePickerWindow::UseForAttendance() {
    allBut_->setEnabled(false);
    helpLabel_->setText("Click on the arrow and select an Employee.");
    if (employeeSelectionCombo_->count() > 0) employeeSelectionCombo_->setCurrentIndex(0);
}

// The request is filled before accept() closes the window, so it is complete when the caller
// continues. Accepting does not emit rejected, so the handler that clears the name does not run.
void EmployeePickerWindow::Answer(const std::string& name, int index) {
    request_.ReportEmployeeName = name;
    request_.ReportEmployeeIndex = index;
    accept();
}

}  // namespace tribolog
