#pragma once
// SimForm: stands in for the combo tester when the station runs in simulation mode. "Simulate" builds a reading
// in the tester's layout and hands it to the test window; Esc closes the test window.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>

#include "station/employee_record.h"
#include "testing/simulated_reading.h"

namespace tribolog {

class TesterSimulatorWindow : public QWidget {
    Q_OBJECT
public:
    // `rocker` is the switch position last chosen; it is kept there for the next test.
    TesterSimulatorWindow(const EmployeeRecord& employee, RockerSwitch& rocker,
                          std::function<void(const std::string&)> onSimulate, std::function<void()> onEscape,
                          QWidget* parent = nullptr);

    QPushButton* SimulateBut() const { return simulate_; }
    QRadioButton* Option(RockerSwitch position) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Simulate_Click();

    EmployeeRecord employee_;
    RockerSwitch& rocker_;
    std::function<void(const std::string&)> onSimulate_;
    std::function<void()> onEscape_;
    QLineEdit* wrist_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QCheckBox* comFail_ = nullptr;
    QRadioButton* options_[3] = {};
    QPushButton* simulate_ = nullptr;
};

}  // namespace tribolog
