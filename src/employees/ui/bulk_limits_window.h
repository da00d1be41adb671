#pragma once
// The "Change all limits" window (BulkLimitsWindow): new limits and required straps for every employee, applied only
// where a "change" box is ticked.

#include <QDialog>

#include "employees/bulk_limits.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tribolog {

struct StationContext;

class BulkLimitsWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the first employee's values; the table is not reloaded.
    explicit BulkLimitsWindow(StationContext& station, QWidget* parent = nullptr);

    // The window's values as they stand.
    BulkLimits Values() const;

    QCheckBox* ChangeCheck(int i) const { return change_[i]; }  // wrist hi, wrist low, foot hi, foot low, wrist, foot
    QPushButton* OKBut() const { return okBut_; }
    QPushButton* CancelBut() const { return cancelBut_; }

    // Cancel, Escape and the close box: the employee file is read again, dropping nothing but this window.
    void reject() override;

private:
    void Show(const BulkLimits& limits);

    StationContext& station_;
    QLineEdit* wristHiText_;
    QLineEdit* wristLowText_;
    QLineEdit* footHiText_;
    QLineEdit* footLowText_;
    QCheckBox* wristCheck_;
    QCheckBox* footCheck_;
    QCheckBox* change_[6];
    QPushButton* defaultBut_;
    QPushButton* okBut_;
    QPushButton* cancelBut_;
};

}  // namespace tribolog
