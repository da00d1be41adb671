#pragma once
// The leave-status block as widgets: "Status =", the thirteen status buttons, the two date fields, "&Update" and
// "&Yearly summary". It edits a LeaveStatusBlock (the editor's working copy) and shows nothing else.

#include <QWidget>
#include <functional>

#include "employees/leave_status.h"

class QLineEdit;
class QPushButton;

namespace tribolog {

class Clock;
class DateFormats;
class UserInterface;

class LeaveStatusPanel : public QWidget {
    Q_OBJECT
public:
    // `showSummary` runs for "&Yearly summary" after the fields have been taken into the block.
    LeaveStatusPanel(LeaveStatusBlock& block, UserInterface& ui, const Clock& clock, const DateFormats& formats,
                     std::function<void()> showSummary, QWidget* parent = nullptr);

    // Copies the fields into the block (before the block is used).
    void TakeFields();
    // Shows the block in the fields.
    void ShowBlock();

    // The status button of `code`, nullptr for a letter that has none.
    QPushButton* StatusBut(char code) const;

private:
    LeaveStatusBlock& block_;
    UserInterface& ui_;
    const Clock& clock_;
    const DateFormats& formats_;
    QLineEdit* statusText_;
    QLineEdit* startText_;
    QLineEdit* stopText_;
    QPushButton* updateBut_;
    QPushButton* summaryBut_;
};

}  // namespace tribolog
