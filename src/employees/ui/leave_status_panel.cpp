/*
 * Edits one leave-status block through widgets. The panel keeps a reference to a block its owner
 * holds, and text moves only in two bulk copies: TakeFields from the widgets into the block,
 * ShowBlock back again. Every button handler takes the fields first, so the block's methods work
 * on what the user has just typed. An owner must likewise call TakeFields before reading the block
 * and ShowBlock after changing it.
 */
#include "employees/ui/leave_status_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/ui/qt_user_interface.h"

namespace tribolog {

LeaveStatusPanel::LeaveStatusPanel(LeaveStatusBlock& block, UserInterface& ui, const Clock& clock,
                                   const DateFormats& formats, std::function<void()> showSummary, QWidget* parent)
    : QWidget(parent), block_(block), ui_(ui), clock_(clock), formats_(formats) {
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    statusText_ = new QLineEdit(this);
    statusText_->setObjectName("StatusText");
    fields->addRow("Status =", statusText_);
    layout->addLayout(fields);

    auto* buttons = new QGridLayout;
    int i = 0;
    // One button per table entry, four to a row: entry 5 goes to row 1, column 1. The entry's name
    // becomes the object name, which StatusBut searches for.
    for (const LeaveStatusCode& code : kLeaveStatusCodes) {
        auto* button = new QPushButton(code.button, this);
        button->setObjectName(code.name);
        // In a QDialog, push buttons are auto-default, and Enter in a text field would press one
        // of them.
        button->setAutoDefault(false);
        const char letter = code.code;
        connect(button, &QPushButton::clicked, this, [this, letter] {
            TakeFields();
            block_.PressStatusButton(letter, clock_, formats_);
            // Without this the fields would keep the old text, and the next TakeFields would write
            // it over what the press changed.
            ShowBlock();
        });
        buttons->addWidget(button, i / 4, i % 4);
        ++i;
    }
    layout->addLayout(buttons);

    auto* dates = new QFormLayout;
    startText_ = new QLineEdit(this);
    startText_->setObjectName("StartText");
    stopText_ = new QLineEdit(this);
    stopText_->setObjectName("StopText");
    dates->addRow("Leave date from:", startText_);
    dates->addRow("through date:", stopText_);
    layout->addLayout(dates);

    auto* actions = new QHBoxLayout;
    updateBut_ = new QPushButton("&Update", this);
    updateBut_->setObjectName("UpdateBut");
    updateBut_->setAutoDefault(false);
    summaryBut_ = new QPushButton("&Yearly summary", this);
    summaryBut_->setObjectName("SummaryBut");
    summaryBut_->setAutoDefault(false);
    actions->addWidget(updateBut_);
    actions->addWidget(summaryBut_);
    layout->addLayout(actions);

    connect(updateBut_, &QPushButton::clicked, this, [this] {
        TakeFields();
        block_.StampLeaveStatus(ui_, clock_, formats_);
    });
    connect(summaryBut_, &QPushButton::clicked, this, [this, showSummary] {
        TakeFields();
        // An empty function is allowed: the button then only takes the fields.
        if (showSummary) showSummary();
    });
    ShowBlock();
}

void LeaveStatusPanel::TakeFields() {
    block_.Status = FromQt(statusText_->text());
    block_.StartText = FromQt(startText_->text());
    block_.StopText = FromQt(stopText_->text());
}

void LeaveStatusPanel::ShowBlock() {
    statusText_->setText(ToQt(block_.Status));
    startText_->setText(ToQt(block_.StartText));
    stopText_->setText(ToQt(block_.StopText));
}

QPushButton* LeaveStatusPanel::StatusBut(char code) const {
    for (const LeaveStatusCode& c : kLeaveStatusCodes) {
        if (c.code == code) return findChild<QPushButton*>(c.name);
    }
    return nullptr;
}

}  // namespace tribolog
