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

class SelectionSettingsWindow : public QDialog {
    Q_OBJECT
public:
    SelectionSettingsWindow(StationConfig& config, UserInterface& ui, QWidget* parent = nullptr);

private:
    void OkBut_Click();

    StationConfig& config_;
    UserInterface& ui_;
    std::array<QRadioButton*, 6> readerOptions_{};  // Option1 .. Option6
    std::array<QRadioButton*, 5> modeOptions_{};    // Identify(0) .. Identify(4)
    QCheckBox* noNumbersCheck_;
    QCheckBox* noMonitorCheck_;
    QCheckBox* simulateCheck_;
    QCheckBox* employeeSelfChangeCheck_;
    QCheckBox* showNonRequiredStrapCheck_;
    QCheckBox* showLastPersonCheck_;
    QCheckBox* testPasswordCheck_;
};

}  // namespace tribolog
