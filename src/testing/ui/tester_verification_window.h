#pragma once
// TesterVerifyForm: "Verify Tester", the supervisor's verification of the station's tester on its verification
// unit. A thin window over TesterVerificationRun: it asks who verifies, leads point by point, feeds the tester
// port's characters and the 2-second reading timer to the run, shows each point's result and the outcome large,
// and appends it to TesterLog.txt. Cancelled before the end, nothing is recorded.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "testing/tester_register.h"
#include "testing/tester_verification.h"
#include "testing/ui/qt_event_waiter.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tribolog {

class SerialPort;
struct StationContext;

class TesterVerificationWindow : public QDialog {
    Q_OBJECT
public:
    TesterVerificationWindow(const StationContext& station, TesterSettings tester, SerialPort* port,
                             QWidget* parent = nullptr);
    ~TesterVerificationWindow() override;

    // The tester port has data (forwarded by the test window launcher while this window is open).
    void TesterDataArrived();
    // True once a result was written to TesterLog.txt.
    bool Recorded() const { return recorded_; }

private:
    void StartBut_Click();
    void ReadingTimer_Timer();
    void Take(const TesterVerificationRun::Step& step);
    void AskPoint();
    void Finish();
    void OpenPort();

    const StationContext& station_;
    TesterSettings tester_;
    SerialPort* port_;
    std::unique_ptr<TesterVerificationRun> run_;
    QtEventWaiter waiter_;
    bool recorded_ = false;

    QLineEdit* verifiedByText_ = nullptr;
    QPushButton* startBut_ = nullptr;
    QPushButton* cancelBut_ = nullptr;
    QLabel* promptLabel_ = nullptr;
    QLabel* receivedLabel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QListWidget* pointsList_ = nullptr;
    QTimer readingTimer_;
};

}  // namespace tribolog
