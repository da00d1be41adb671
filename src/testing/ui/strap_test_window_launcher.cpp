#include "testing/ui/strap_test_window_launcher.h"

#include <QWidget>

#include "base/serial_port.h"
#include "station/station_context.h"
#include "testing/ui/strap_test_window.h"
#include "testing/ui/tester_verification_window.h"

namespace tribolog {

namespace {
constexpr int kPendingRetryMs = 5000;
}

TestWindowLauncher::TestWindowLauncher(StationContext& station, SerialPort* tester, Printer* printer,
                                       Launcher* launcher, QWidget* mainWindow,
                                       std::function<void(bool)> enableMainWindow, QObject* parent)
    : QObject(parent),
      station_(station),
      tester_(tester),
      printer_(printer),
      launcher_(launcher),
      mainWindow_(mainWindow),
      enableMainWindow_(std::move(enableMainWindow)) {
    pendingTimer_.setInterval(kPendingRetryMs);
    connect(&pendingTimer_, &QTimer::timeout, this, &TestWindowLauncher::RetryPendingRecords);
    // One handler for the life of the station: the current test window reads the tester, no other.
    if (tester_) {
        tester_->SetReceiveHandler([this] {
            if (verification_) {
                verification_->TesterDataArrived();
            } else if (current_) {
                current_->TesterDataArrived();
            }
        });
    }
}

TestWindowLauncher::~TestWindowLauncher() {
    if (tester_) tester_->SetReceiveHandler({});
    delete current_.data();
}

StrapTestWindow* TestWindowLauncher::OpenTestWindow() {
    int selected = station_.employees.SelectedEmployee;
    if (selected < 0 || selected >= station_.employees.EmployeeCount()) return nullptr;
    // policy=block: a tester overdue or failed measures nobody; nothing is logged.
    testerCheck_.Refresh(station_.config, station_.site, station_.clock.Now().date);
    if (testerCheck_.Blocks()) {
        station_.ui.MsgBoxT(kTesterBlockedText, 5);
        return nullptr;
    }
    if (current_) {
        // The earlier window closes now, or when its evaluation has ended; it is deleted once it is closed and
        // none of its handlers runs any more. From here on it leaves the tester to the new window.
        StrapTestWindow* earlier = current_;
        earlier->Detach();
        earlier->CloseTestWindow();
    }
    StrapTestWindow::Services services;
    services.tester = tester_;
    services.printer = printer_;
    services.launcher = launcher_;
    services.rocker = &rocker_;
    services.modifySickTime = [this](const EmployeeIdentity& employee, QWidget* parent) {
        if (modifySickTime) modifySickTime(employee, parent);
    };
    auto* form = new StrapTestWindow(station_, log_, services, mainWindow_);
    current_ = form;
    connect(form, &StrapTestWindow::testWindowClosed, this, [this, form] { TestWindowClosed(form); });
    if (enableMainWindow_) enableMainWindow_(false);
    form->Open();
    if (log_.PendingCount() > 0) pendingTimer_.start();
    return current_;
}

void TestWindowLauncher::RunTesterVerification(QWidget* parent) {
    if (current_ || verification_) return;
    auto tester = ReadTesterSettings(station_.site, station_.config);
    if (!tester || !tester->Registered()) {
        station_.ui.ShowMessageBox(tester ? kNoTesterText : tester.Message());
        return;
    }
    TesterVerificationWindow window(station_, tester.Value(), tester_, parent);
    verification_ = &window;
    window.exec();
    verification_ = nullptr;
    testerCheck_.Invalidate();
}

void TestWindowLauncher::TestWindowClosed(StrapTestWindow* form) {
    if (log_.PendingCount() > 0) pendingTimer_.start();
    form->DeleteWhenIdle();
    // A window that a newer one replaced says nothing to the main window: the newer test is still running.
    if (form != current_) return;
    if (enableMainWindow_) enableMainWindow_(true);
    if (onTestWindowClosed) onTestWindowClosed();
}

void TestWindowLauncher::RetryPendingRecords() {
    if (log_.RetryPending(station_.config.LogPath)) pendingTimer_.stop();
}

}  // namespace tribolog
