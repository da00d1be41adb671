/*
 * Asks in a modal dialog which employee a report covers and writes the answer straight into the
 * caller's report request. The constructor fills a sorted list and wires the buttons, and each
 * button ends in Answer, which stores name and row before the dialog closes. UseForAttendance is
 * an optional call between construction and exec().
 */
#include "reports/ui/individual_employee_selection_form.h"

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

IndividualEmployeeSelectionForm::IndividualEmployeeSelectionForm(const EmployeeTable& table, ReportRequest& request,
                                                                 QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName("IndividualEmployeeSelectionForm");
    setWindowTitle("Individual Employee Selection Window");
    setModal(true);
    EmployeeSelectionCombo_ = new QComboBox(this);
    EmployeeSelectionCombo_->setObjectName("EmployeeSelectionCombo");
    // Alphabetical order; each item remembers its row.
    std::vector<std::pair<QString, int>> items;
    for (int row = 0; row < table.EmployeeCount(); ++row)
        items.emplace_back(QString::fromStdString(Cp1252ToUtf8(table.rows[row].FullName)), row);
    // Sorting the pairs keeps each name with its table row. With row 0 "Young" and row 1 "adams",
    // the first item is "adams" with data 1, so choosing it answers 1, not its list position 0.
    // Equal names stay in table order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, row] : items) EmployeeSelectionCombo_->addItem(name, row);
    // Adding the first item to an empty combo box selects it. Without this reset, OK with nothing
    // chosen would report on that employee instead of all.
    EmployeeSelectionCombo_->setCurrentIndex(-1);

    CancelBut_ = new QPushButton("Cancel", this);
    CancelBut_->setObjectName("CancelBut");
    AllBut_ = new QPushButton("All", this);
    AllBut_->setObjectName("AllBut");
    OKBut_ = new QPushButton("OK", this);
    OKBut_->setObjectName("OKBut");
    OKBut_->setDefault(true);
    HelpLab_ = new QLabel(
        "If a report is desired for a single employee then click the arrow in the selection box, "
        "choose the emplyee, and press the OK button.  If all employees are desired, then either "
        "click the All button or do not select any employee and click the OK button.  To cancel "
        "the report press the Cancel button.",
        this);
    HelpLab_->setObjectName("HelpLab");
    HelpLab_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelBut_);
    buttons->addWidget(AllBut_);
    buttons->addWidget(OKBut_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EmployeeSelectionCombo_);
    layout->addLayout(buttons);
    layout->addWidget(HelpLab_);

    connect(OKBut_, &QPushButton::clicked, this, [this] {
        const int i = EmployeeSelectionCombo_->currentIndex();
        if (i >= 0)
            Answer(Utf8ToCp1252(EmployeeSelectionCombo_->itemText(i).toStdString()),
                   EmployeeSelectionCombo_->itemData(i).toInt());
        else
            Answer(" ", -1);
    });
    connect(AllBut_, &QPushButton::clicked, this, [this] { Answer(" ", -1); });
    // Cancel also ends in accept(), so the result of exec() does not tell it from OK; the empty
    // name does.
    connect(CancelBut_, &QPushButton::clicked, this, [this] { Answer("", -1); });
    // The window's own close box counts as Cancel, so a name from an earlier report never carries over.
    connect(this, &QDialog::rejected, this, [this] {
        request_.ReportEmployeeName.clear();
        request_.ReportEmployeeIndex = -1;
    });
}

void IndividualEmployeeSelectionForm::UseForAttendance() {
    AllBut_->setEnabled(false);
    HelpLab_->setText("Click on the arrow and select an Employee.");
    // With an empty table the index stays -1, and OK then still answers " ".
    if (EmployeeSelectionCombo_->count() > 0) EmployeeSelectionCombo_->setCurrentIndex(0);
}

void IndividualEmployeeSelectionForm::Answer(const std::string& name, int index) {
    // Both fields are set before accept(), so they are ready when exec() returns.
    request_.ReportEmployeeName = name;
    request_.ReportEmployeeIndex = index;
    accept();
}

}  // namespace tribolog
