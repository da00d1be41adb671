#pragma once
// SelConfigForm, "Employee selection and test configuration window": the badge reader kind, the identification
// mode and the test options. OK changes the settings in memory, including the identification flags.

#include <QDialog>
#include <array>

class QCheckBox;
class QRadioButton;

namespace tribolog {

struct StationConfig;
class UserInterface;

class SelConfigForm : public QDialog {
    Q_OBJECT
public:
    SelConfigForm(StationConfig& config, UserInterface& ui, QWidget* parent = nullptr);

private:
    void Ok();

    StationConfig& config_;
    UserInterface& ui_;
    std::array<QRadioButton*, 6> Option{};    // Option1 .. Option6
    std::array<QRadioButton*, 5> Identify{};  // Identify(0) .. Identify(4)
    QCheckBox* NoNumbersCheck;
    QCheckBox* NoMonitorCheckBox;
    QCheckBox* SimulateModeCheckBox;
    QCheckBox* EmployeeSelfChangeCheck;
    QCheckBox* ShowNonRequiredStrapCheck;
    QCheckBox* ShowLastPersonCheck;
    QCheckBox* TestPasswordCheck;
};

}  // namespace tribolog
