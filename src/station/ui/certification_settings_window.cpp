/*
 * Shows the certification settings in a dialog and writes them back when OK is pressed. The
 * constructor fills the controls from a CertificationEdits made from the configuration; Ok gathers
 * a new one from the controls and hands it to ApplyCertificationEdits. Until then the
 * configuration is untouched, so Cancel has nothing to undo.
 */
#include "station/ui/certification_settings_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station/settings_edits.h"
#include "station/station_config.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

using namespace forms;

// `config` is kept by reference and written in Ok, so it must outlive the window.
CertificationSettingsWindow::CertificationSettingsWindow(StationConfig& config, QWidget* parent)
    : QDialog(parent), config_(config) {
    setObjectName("CertExForm");
    setWindowTitle("Certification Expiration Notification Configuration");
    const CertificationEdits e = CertificationEditsFrom(config);

    warnDaysEdit_ = Edit("CertExEdit1", ToQt(e.WarnDays), this);
    warnIntervalEdit_ = Edit("CertExEdit2", ToQt(e.WarnIntervalDays), this);
    refuseExpiredOption_ = forms::Option("CertExRadio1", "Never allow access to expired certificate users.", this);
    expiredPasswordOption_ = forms::Option(
        "CertExRadio2", "Allow Expired Certificate users entry with this password (requires keyboard).", this);
    expiredPasswordEdit_ = Edit("CertExEdit3", QString(), this);
    expiredPasswordEdit_->setEchoMode(QLineEdit::Password);
    admitExpiredOption_ =
        forms::Option("CertExRadio3", "Always allow access to expired certificate users (default).", this);
    // The group makes the three options exclude each other, which Ok relies on when it tests only
    // two of them.
    auto* group = new QButtonGroup(this);
    // ExpiredAccess 1 checks the refusing option and 2 the password option. Every other value, 0
    // included, checks the admitting one, so one option is checked from the start.
    for (QRadioButton* r : {refuseExpiredOption_, expiredPasswordOption_, admitExpiredOption_}) group->addButton(r);
    (e.ExpiredAccess == 1   ? refuseExpiredOption_
     : e.ExpiredAccess == 2 ? expiredPasswordOption_
                            : admitExpiredOption_)
        ->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* days = new QLabel(
        "Days before the certification expiration date to give a warning notice . Set to -1 to disable.  Set to 30 "
        "for a 1 month advance notification.",
        this);
    // Without wrapping, the long explanation would stretch the window to the width of a single
    // line.
    days->setWordWrap(true);
    layout->addWidget(days);
    layout->addWidget(warnDaysEdit_);
    auto* interval = new QLabel(
        "Interval of days before repeating the warning notice.  Set to 7 to be reminded every week.  Set to 0 to be "
        "reminded each time logged in.",
        this);
    interval->setWordWrap(true);
    layout->addWidget(interval);
    layout->addWidget(warnIntervalEdit_);
    layout->addWidget(refuseExpiredOption_);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(expiredPasswordOption_);
    passwordRow->addWidget(expiredPasswordEdit_);
    layout->addLayout(passwordRow);
    layout->addWidget(admitExpiredOption_);
    // The row connects its OK button to Ok, which has to close the window itself; Cancel goes
    // straight to reject.
    layout->addWidget(forms::OkCancelRow(this, &CertificationSettingsWindow::Ok));
}

// Nothing is checked here: the day counts travel as the typed text, and ApplyCertificationEdits is
// left to interpret them.
void CertificationSettingsWindow::Ok() {
    CertificationEdits e;
    e.WarnDays = FromQt(warnDaysEdit_->text());
    e.WarnIntervalDays = FromQt(warnIntervalEdit_->text());
    // The reverse of the choice in the constructor: refuse is 1, password 2, and admit 0 as what
    // remains. An ExpiredAccess of 5 would therefore show as admit and come back as 0.
    e.ExpiredAccess = refuseExpiredOption_->isChecked() ? 1 : expiredPasswordOption_->isChecked() ? 2 : 0;
    // The password is passed on whichever option is checked, not just with option 2.
    e.Password = FromQt(expiredPasswordEdit_->text());
    // Applied before accept, so whoever sees the window accepted already finds the new settings in
    // the configuration.
    ApplyCertificationEdits(e, config_);
    accept();
}

}  // namespace tribolog
