/*
 * Builds a small tool window with three reading fields, a failure check box and the switch
 * options, and turns them into a reading text for the onSimulate callback. Clicking the button and
 * pressing Enter both end in Simulate_Click; Esc runs onEscape instead, from the window or from
 * the focused button. The chosen switch position is written straight to the caller's variable.
 */
#include "testing/ui/tester_simulator_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "station/ui/qt_user_interface.h"

namespace tribolog {

// The employee's record is copied, but rocker is kept by reference, so the caller's variable must
// outlive this window.
TesterSimulatorWindow::TesterSimulatorWindow(const EmployeeRecord& employee, RockerSwitch& rocker,
                                             std::function<void(const std::string&)> onSimulate,
                                             std::function<void()> onEscape, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool),
      employee_(employee),
      rocker_(rocker),
      onSimulate_(std::move(onSimulate)),
      onEscape_(std::move(onEscape)) {
    setObjectName("SimForm");
    setWindowTitle("Simulate Test Button Press");
    wrist_ = new QLineEdit("5.67", this);
    wrist_->setObjectName("WristText");
    left_ = new QLineEdit("30.12", this);
    left_->setObjectName("LeftText");
    right_ = new QLineEdit("50.45", this);
    right_->setObjectName("RightText");
    comFail_ = new QCheckBox("Communications failure", this);
    comFail_->setObjectName("ComFailCheck");
    auto* values = new QFormLayout;
    values->addRow("Wrist :", wrist_);
    values->addRow("Left:", left_);
    values->addRow("Right:", right_);

    auto* switchBox = new QGroupBox("Rocker switch", this);
    auto* switchLayout = new QVBoxLayout(switchBox);
    const char* captions[] = {"Wrist", "Middle", "Foot"};
    const char* names[] = {"WristOption", "MiddleOption", "FootOption"};
    // The index i is cast to RockerSwitch and back, so captions and names must stand in the order
    // of the enum's values.
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(captions[i], switchBox);
        options_[i]->setObjectName(names[i]);
        switchLayout->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // One choice fires toggled twice, off for the old option and on for the new; only the
            // second may set the position.
            if (on) rocker_ = static_cast<RockerSwitch>(i);
        });
    }
    // The value must be 0 to 2 to stay inside options_; 2 checks FootOption. The handlers are
    // already connected, so this writes the same position back to rocker_.
    options_[static_cast<int>(rocker_)]->setChecked(true);

    simulate_ = new QPushButton("Simulate", this);
    simulate_->setObjectName("SimulateBut");
    simulate_->setDefault(true);
    // A focused button gets its keys before the window does, so the filter is what catches Esc
    // there.
    simulate_->installEventFilter(this);
    connect(simulate_, &QPushButton::clicked, this, &TesterSimulatorWindow::Simulate_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    layout->addWidget(comFail_);
    layout->addWidget(switchBox);
    layout->addWidget(simulate_);
}

QRadioButton* TesterSimulatorWindow::Option(RockerSwitch position) const {
    return options_[static_cast<int>(position)];
}

void TesterSimulatorWindow::Simulate_Click() {
    SimulatedInput input;
    // The fields go on as typed, without a number check here.
    input.wrist = FromQt(wrist_->text());
    input.left = FromQt(left_->text());
    input.right = FromQt(right_->text());
    input.comFail = comFail_->isChecked();
    input.rocker = rocker_;
    if (onSimulate_) onSimulate_(BuildSimulatedReading(input, employee_));
}

// "Simulate" is the default and the cancel button: Enter simulates, Esc leaves the test.
void TesterSimulatorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onEscape_) onEscape_();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter pressed in a value field arrives here, because QLineEdit passes it on to its
        // parent.
        Simulate_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TesterSimulatorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == simulate_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (onEscape_) onEscape_();
        // Returning true stops the key here, so keyPressEvent does not run onEscape_ a second
        // time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tribolog
