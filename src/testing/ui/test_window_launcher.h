#pragma once
// The main window's one door to a test: opens the test window for the selected employee and keeps what outlives
// a single test window (log lines still waiting to be written, the simulation switch position).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "testing/simulated_reading.h"
#include "testing/test_record.h"
#include "testing/ui/rs232_form.h"  // QPointer<RS232Form> needs the whole class

class QWidget;

namespace tribolog {

class Launcher;
class Printer;
class SerialPort;
struct StationContext;

class TestWindowLauncher : public QObject {
    Q_OBJECT
public:
    // The ports, printer and launcher belong to the caller and must outlive this object.
    TestWindowLauncher(StationContext& station, SerialPort* tester, Printer* printer, Launcher* launcher,
                       QWidget* mainWindow, QObject* parent = nullptr);
    ~TestWindowLauncher() override;

    // Opens the test window for station.employees.SelectedEmployee (nothing when none is selected) and returns it.
    RS232Form* OpenTestWindow();
    RS232Form* CurrentTestWindow() const { return current_; }
    TestLogWriter& LogWriter() { return log_; }

    // Called when a test window has closed (the main window then ignores the Enter key that closed it).
    std::function<void()> onTestWindowClosed;
    // The test window's "Modify &Sick time": the employee password check and the leave editor.
    std::function<void()> modifySickTime;

private:
    void RetryPendingRecords();

    StationContext& station_;
    SerialPort* tester_;
    Printer* printer_;
    Launcher* launcher_;
    QWidget* mainWindow_;
    TestLogWriter log_;
    RockerSwitch rocker_ = RockerSwitch::Wrist;
    QPointer<RS232Form> current_;
    QTimer pendingTimer_;  // writes log lines that could not be appended, while there are any
};

}  // namespace tribolog
