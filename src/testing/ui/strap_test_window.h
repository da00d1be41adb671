#pragma once
// RS232Form: the test window. Shows who is testing and with which limits, collects the tester's reading, shows
// the judgement, signals it back to the tester, logs it, prints the pass tag, and re-arms for a retest or closes.

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "station/employee_identity.h"
#include "testing/reading_evaluation.h"
#include "testing/simulated_reading.h"
#include "testing/tester_input.h"
#include "testing/ui/qt_event_waiter.h"

namespace tribolog {

class ResultCartoonWindow;
class Launcher;
class PressButtonWindow;
class Printer;
class SerialPort;
class TesterSimulatorWindow;
class TestLogWriter;
struct StationContext;

class StrapTestWindow : public QDialog {
    Q_OBJECT
public:
    struct Services {
        SerialPort* tester = nullptr;    // the combo tester port (owned by the main window)
        Printer* printer = nullptr;      // for the pass tag
        Launcher* launcher = nullptr;    // for the clock synchronisation
        RockerSwitch* rocker = nullptr;  // the simulation window's last switch position
        // The leave editor for this employee, behind the employee password; `parent` is the test window.
        std::function<void(const EmployeeIdentity& employee, QWidget* parent)> modifySickTime;
    };

    // The window is for the employee selected when it is made; it keeps his identity, not his row, so a reload of
    // the employee file while it is open (another station's save) never turns the test into someone else's.
    StrapTestWindow(StationContext& station, TestLogWriter& log, Services services, QWidget* parent = nullptr);
    ~StrapTestWindow() override;

    // The opening of a test: load steps, re-arm, the prompt, the simulation window when simulating.
    void Open();
    // The tester port has data (the test window launcher forwards the port's receive event).
    void TesterDataArrived();
    // Judges one reading text (from the tester or the simulation window).
    void EvaluateReading(const std::string& text);
    void CloseTestWindow();
    // Another test window has taken over the tester: this one, still finishing, leaves the port alone.
    void Detach() { detached_ = true; }
    // Deletes the window as soon as none of its own handlers is running (they wait with events running, during
    // which a badge hand-over or a timer may close it).
    void DeleteWhenIdle();

    // The link state and the windows around the test, for the station's own checks and for tests.
    const TesterInput& Input() const { return input_; }
    const TestResult& LastResult() const { return result_; }
    PressButtonWindow* Prompt() const;
    ResultCartoonWindow* Cartoon() const;
    TesterSimulatorWindow* Simulator() const;
    QTimer& LeaveFormTimer() { return leaveFormTimer_; }
    QPushButton* CancelBut() const { return cancel_; }
    QLabel* Field(const char* objectName) const;
    bool IsClosed() const { return closed_; }

signals:
    void testWindowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void BuildWindow();
    void FillOperatorFields();
    void OpenTesterPort();
    void ReadingTimer_Timer();
    void LeaveFormTimer_Timer();
    void ResetTesterInput();
    void Rearm();
    void ShowPrompt();
    void ShowSimulator();
    void UnloadHelpers();
    void CloseMessageWindow();
    void RestartLeaveTimer(int seconds);
    void StopLeaveTimer();
    void CountdownTimer_Timer();
    void ShowSecondsLeft();
    void FixSize();
    QSize SizeWithin(int widest);
    QSize FittedSize();
    void SetTypeSizes(int typeHeight);
    int HelperRoom() const;
    void ShowResultMessage(const TestResult& r);
    void ShowFailure(const std::string& title, const std::string& text);
    void SetText(QLabel* label, const std::string& text);
    void Password_Click();
    void SickTime_Click();
    // A copy of the tested employee's record as the table holds it now; none when he has left the file.
    std::optional<EmployeeRecord> CurrentEmployee() const;
    // Selects the tested employee for the employee services; false (the test ended) when he has left the file.
    bool SelectTestedEmployee();
    void EndTestEmployeeGone();

    // Counts this window's handlers on the call stack; the window is deleted only when none is.
    class InUse {
    public:
        explicit InUse(StrapTestWindow& form);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        StrapTestWindow& form_;
    };

    StationContext& station_;
    EmployeeIdentity employee_;
    EmployeeRecord opened_;  // his record when the window opened, for a reading taken after he left the file
    TestLogWriter& log_;
    Services services_;
    QtEventWaiter waiter_;
    TesterInput input_;
    TestResult result_;
    RockerSwitch ownRocker_ = RockerSwitch::Wrist;

    QTimer readingTimer_;    // Timer1: a reading has 2 seconds from its first character
    QTimer leaveFormTimer_;  // LeaveFormTimer
    QTimer countdownTimer_;  // once a second: the seconds left until the leave timer closes the window
    int secondsLeftCount_ = 0;
    QPointer<PressButtonWindow> pressButtonWindow_;
    QPointer<ResultCartoonWindow> resultCartoonWindow_;
    QPointer<TesterSimulatorWindow> testerSimulatorWindow_;

    QLabel* name_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* wristUsage_ = nullptr;
    QLabel* footUsage_ = nullptr;
    QLabel* wristLow_ = nullptr;
    QLabel* wristHigh_ = nullptr;
    QLabel* footLow_ = nullptr;
    QLabel* footHigh_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* instruction_ = nullptr;
    QLabel* received_ = nullptr;
    QLabel* secondsLeft_ = nullptr;
    QLabel* wristResult_ = nullptr;
    QLabel* leftResult_ = nullptr;
    QLabel* rightResult_ = nullptr;
    QLabel* alsoGood_ = nullptr;
    QList<QLabel*> captions_;  // "Wrist:", "Left foot:", "Right foot:" beside the results
    QPushButton* cancel_ = nullptr;
    QPushButton* sickTime_ = nullptr;
    QPushButton* password_ = nullptr;

    bool evaluating_ = false;      // inside EvaluateReading (its pauses let clicks and timers run)
    bool closeRequested_ = false;  // a close that came during the evaluation, done when it ends
    bool closed_ = false;
    bool detached_ = false;
    int inUse_ = 0;
    QList<QPointer<QWidget>> unloadedHelpers_;  // hidden, deleted when no handler of this window runs
    bool deleteWhenIdle_ = false;
};

}  // namespace tribolog
