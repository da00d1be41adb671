/*
 * Opens one test window at a time for the selected employee, closing an earlier one first. The log
 * writer and switch position live here and are lent to each window. Log lines still pending after
 * opening or closing start a timer, which retries until RetryPending reports success.
 */
#include "testing/ui/test_window_launcher.h"

#include <QWidget>

#include "station/station_context.h"
#include "testing/ui/rs232_form.h"

namespace tribolog {

namespace {
constexpr int kPendingRetryMs = 5000;
}

TestWindowLauncher::TestWindowLauncher(StationContext& station, SerialPort* tester, Printer* printer,
                                       Launcher* launcher, QWidget* mainWindow, QObject* parent)
    : QObject(parent),
      station_(station),
      tester_(tester),
      printer_(printer),
      launcher_(launcher),
      mainWindow_(mainWindow) {
    pendingTimer_.setInterval(kPendingRetryMs);
    connect(&pendingTimer_, &QTimer::timeout, this, &TestWindowLauncher::RetryPendingRecords);
}

TestWindowLauncher::~TestWindowLauncher() {
    // The window was handed log_ and rocker_, so it goes before these members do; deleting a null
    // current_ does nothing.
    delete current_.data();
}

RS232Form* TestWindowLauncher::OpenTestWindow() {
    int selected = station_.employees.SelectedEmployee;
    if (selected < 0 || selected >= station_.employees.EmployeeCount()) return nullptr;
    if (current_) {
        current_->CloseTestWindow();
        current_->deleteLater();
    }
    RS232Form::Services services;
    services.tester = tester_;
    services.printer = printer_;
    services.launcher = launcher_;
    services.mainWindow = mainWindow_;
    services.rocker = &rocker_;
    // The member is looked up at the click, so it may be set after the window has opened.
    services.modifySickTime = [this] {
        if (modifySickTime) modifySickTime();
    };
    auto* form = new RS232Form(station_, log_, services, mainWindow_);
    current_ = form;
    // The lambda holds form because current_ may name a newer window when the signal comes.
    connect(form, &RS232Form::testWindowClosed, this, [this, form] {
        if (log_.PendingCount() > 0) pendingTimer_.start();
        form->deleteLater();
        if (onTestWindowClosed) onTestWindowClosed();
    });
    // Connected beforehand, so a close during Open is handled too.
    form->Open();
    if (log_.PendingCount() > 0) pendingTimer_.start();
    return form;
}

void TestWindowLauncher::RetryPendingRecords() {
    if (log_.RetryPending(station_.config.LogPath)) pendingTimer_.stop();
}

}  // namespace tribolog
