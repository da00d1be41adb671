#pragma once
// The station program put together: the station's state over the user's clock and date formats, the real tester
// and reader ports, the printer, the program launcher and the main window. main() runs one; tests run one over a
// fixed clock.

#include <memory>
#include <string>

#include "base/process_launcher.h"
#include "database/background_sender.h"
#include "identification/ui/reader_port_controller.h"
#include "mqtt/mqtt_sender.h"
#include "station/record_queue.h"
#include "station/site_settings.h"
#include "station/station_context.h"
#include "station/ui/qt_printer.h"
#include "station/ui/qt_serial_port.h"
#include "station/ui/qt_user_interface.h"
#include "station/ui/window_placement.h"
#include "station_program/ui/station_window.h"

namespace tribolog {

struct EmployeeChangeLog;

class StationProgram {
public:
    // `currentDirectory` is the program directory; SITE.INI is read from it at once.
    StationProgram(Clock& clock, DateFormats& formats, std::string currentDirectory);
    StationProgram(const StationProgram&) = delete;
    StationProgram& operator=(const StationProgram&) = delete;

    // The main window's start-up; the program then runs in the application's event loop.
    void Start();

    QtUserInterface& Ui() { return ui_; }
    const StationContext& Station() const { return station_; }
    QtSerialPort& TesterPort() { return *testerPort_; }
    QtPrinter& StationPrinter() { return *printer_; }
    StationWindow& Form() { return *form_; }

private:
    void StartTestSender();
    void StartEventSender();

    std::string currentDirectory_;
    QtUserInterface ui_;
    StationContext station_;
    std::unique_ptr<WindowPlacement> placement_;  // every window opens over the one it belongs to
    std::unique_ptr<QtSerialPort> testerPort_;
    std::unique_ptr<QtSerialPort> readerPort_;
    std::unique_ptr<QtPrinter> printer_;
    ProcessLauncher launcher_{{kSmtpPasswordVariable}};
    ReportRequest reportRequest_;  // outlives the main window and the report and scheduler windows it owns
    // With [database] in SITE.INI: the queue every logged test joins, the log of the employee file's changes
    // (also set on the station's employee table), and the thread that sends both. All outlive the windows that add
    // to them.
    std::unique_ptr<RecordQueue> testQueue_;
    std::shared_ptr<EmployeeChangeLog> changeLog_;
    std::unique_ptr<BackgroundSender> testSender_;
    // With [mqtt]: the outbox every logged test joins and the thread that publishes it.
    std::unique_ptr<RecordQueue> eventQueue_;
    std::unique_ptr<MqttSender> eventSender_;
    std::unique_ptr<StationWindow> form_;
    std::unique_ptr<ReaderPortController> readerController_;  // ProxComm and Timer1 of the main window
};

}  // namespace tribolog
