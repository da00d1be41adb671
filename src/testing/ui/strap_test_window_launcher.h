#pragma once
// The main window's one door to a test: opens the test window for the selected employee and keeps what outlives
// a single test window (log lines still waiting to be written, the simulation switch position, the tester port's
// receive handler, the main window's disabled state). A badge presented during a test opens a new window while
// the old one may still be finishing its evaluation; only the newest window owns the tester and the main window.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "testing/log_record_writer.h"
#include "testing/simulated_reading.h"
#include "testing/tester_floor_check.h"
#include "testing/ui/strap_test_window.h"  // QPointer<StrapTestWindow> needs the whole class

class QWidget;

namespace tribolog {

class TesterVerificationWindow;
class Launcher;
class Printer;
class SerialPort;
struct StationContext;

class TestWindowLauncher : public QObject {
    Q_OBJECT
public:
    // The ports, printer, launcher and main window belong to the caller and must outlive this object. The test
    // windows are made over `mainWindow`; `enableMainWindow` disables its identification area and menus while a
    // test runs (disabling the whole main window would disable the test window, its child, too).
    TestWindowLauncher(StationContext& station, SerialPort* tester, Printer* printer, Launcher* launcher,
                       QWidget* mainWindow, std::function<void(bool)> enableMainWindow, QObject* parent = nullptr);
    ~TestWindowLauncher() override;

    // Opens the test window for station.employees.SelectedEmployee (nothing when none is selected) and returns it.
    StrapTestWindow* OpenTestWindow();
    StrapTestWindow* CurrentTestWindow() const { return current_; }
    // "Verify Tester": the verification window over `parent`, modal, with the tester port while it is open.
    // Nothing when no tester is registered (the supervisor is told) or a test is running.
    void RunTesterVerification(QWidget* parent);
    // The tester register as the floor sees it (the main window's line, policy=block), read again as it changes.
    TesterFloorCheck& TesterCheck() { return testerCheck_; }
    TestLogWriter& LogWriter() { return log_; }

    // Called when a test window has closed (the main window then ignores the Enter key that closed it).
    std::function<void()> onTestWindowClosed;
    // The test window's "Modify &Sick time": the employee password check and the leave editor for `employee`.
    std::function<void(const EmployeeIdentity& employee, QWidget* parent)> modifySickTime;

private:
    void RetryPendingRecords();
    void TestWindowClosed(StrapTestWindow* form);

    StationContext& station_;
    SerialPort* tester_;
    Printer* printer_;
    Launcher* launcher_;
    QWidget* mainWindow_;
    std::function<void(bool)> enableMainWindow_;
    TestLogWriter log_;
    RockerSwitch rocker_ = RockerSwitch::Wrist;
    QPointer<StrapTestWindow> current_;
    QPointer<TesterVerificationWindow> verification_;
    TesterFloorCheck testerCheck_;
    QTimer pendingTimer_;  // writes log lines that could not be appended, while there are any
};

}  // namespace tribolog
