#pragma once
// UnKnowFo (unknown ID settings), "UnRecognized Employee Configuration Window": whether and how badges nobody has
// are added, the message shown for them, and the limits, required straps and work group of the records added for them.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tribolog {

struct StationConfig;
class UserInterface;

class UnknownIdSettingsWindow : public QDialog {
    Q_OBJECT
public:
    UnknownIdSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent = nullptr);

private:
    void Ok();

    StationConfig& config_;
    UserInterface& ui_;
    QCheckBox* allowUnknownCheck_;
    QCheckBox* askNameCheck_;
    QCheckBox* allowNameChangeCheck_;
    QCheckBox* allowIdChangeOnNameCheck_;
    QLineEdit* unknownIdMessageEdit_;
    QLineEdit* wristHighEdit_;
    QLineEdit* wristLowEdit_;
    QLineEdit* footHighEdit_;
    QLineEdit* footLowEdit_;
    QCheckBox* wristRequiredCheck_;
    QCheckBox* footRequiredCheck_;
    QLineEdit* workGroupEdit_;
};

}  // namespace tribolog
