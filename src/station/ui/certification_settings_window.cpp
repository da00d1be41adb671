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

CertificationSettingsWindow::CertificationSettingsWindow(StationConfig& config, QWidget* parent)
    : QDialog(parent), config_(config) {
    setObjectName("CertExForm");
    setWindowTitle("Certificatiion Expiration Notification Configuration");
    const CertificationEdits e = CertificationEditsFrom(config);

    CertExEdit1 = Edit("CertExEdit1", ToQt(e.WarnDays), this);
    CertExEdit2 = Edit("CertExEdit2", ToQt(e.WarnIntervalDays), this);
    CertExRadio1 = forms::Option("CertExRadio1", "Never allow access to expired certificate users.", this);
    CertExRadio2 = forms::Option("CertExRadio2",
                                 "Allow Expired Certificate users entry with this password (requires keyboard).", this);
    CertExEdit3 = Edit("CertExEdit3", QString(), this);
    CertExEdit3->setEchoMode(QLineEdit::Password);
    CertExRadio3 = forms::Option("CertExRadio3", "Always allow access to expired certificate users (default).", this);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {CertExRadio1, CertExRadio2, CertExRadio3}) group->addButton(r);
    (e.ExpiredAccess == 1 ? CertExRadio1 : e.ExpiredAccess == 2 ? CertExRadio2 : CertExRadio3)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* days = new QLabel(
        "Days before the certification expiration date to give a warning notice . Set to -1 to disable.  Set to 30 "
        "for a 1 month advance notification.",
        this);
    days->setWordWrap(true);
    layout->addWidget(days);
    layout->addWidget(CertExEdit1);
    auto* interval = new QLabel(
        "Interval of days before repeating the warning notice.  Set to 7 to be reminded every week.  Set to 0 to be "
        "reminded each time logged in.",
        this);
    interval->setWordWrap(true);
    layout->addWidget(interval);
    layout->addWidget(CertExEdit2);
    layout->addWidget(CertExRadio1);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(CertExRadio2);
    passwordRow->addWidget(CertExEdit3);
    layout->addLayout(passwordRow);
    layout->addWidget(CertExRadio3);
    layout->addWidget(forms::OkCancelRow(this, &CertificationSettingsWindow::Ok));
}

void CertificationSettingsWindow::Ok() {
    CertificationEdits e;
    e.WarnDays = FromQt(CertExEdit1->text());
    e.WarnIntervalDays = FromQt(CertExEdit2->text());
    e.ExpiredAccess = CertExRadio1->isChecked() ? 1 : CertExRadio2->isChecked() ? 2 : 0;
    e.Password = FromQt(CertExEdit3->text());
    ApplyCertificationEdits(e, config_);
    accept();
}

}  // namespace tribolog
