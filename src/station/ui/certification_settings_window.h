#pragma once
// CertExForm (certification settings), "Certification Expiration Notification Configuration": warning days,
// repeat interval and what an expired certification allows. The password box always opens empty; an empty box keeps the
// stored password.

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace tribolog {

struct StationConfig;

class CertificationSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CertificationSettingsWindow(StationConfig& config, QWidget* parent = nullptr);

private:
    void Ok();

    StationConfig& config_;
    QLineEdit* warnDaysEdit_;
    QLineEdit* warnIntervalEdit_;
    QRadioButton* refuseExpiredOption_;
    QRadioButton* expiredPasswordOption_;
    QLineEdit* expiredPasswordEdit_;
    QRadioButton* admitExpiredOption_;
};

}  // namespace tribolog
