#include "station_program/ui/station_program.h"

#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <cstdio>

#include "base/text_util.h"
#include "database/database_settings.h"
#include "station/employee_change_log.h"
#include "testing/tester_register.h"
#include "testing/ui/strap_test_window_launcher.h"

namespace tribolog {

StationProgram::StationProgram(Clock& clock, DateFormats& formats, std::string currentDirectory)
    : currentDirectory_(std::move(currentDirectory)), station_(ui_, clock, formats) {
    placement_ = std::make_unique<WindowPlacement>();
    station_.site = SiteSettings::Load(Trim(currentDirectory_) + "/");

    // A PDF folder named in SITE.INI is made on first use rather than failing every print job.
    if (auto pdf = station_.site.Get("printer", "pdf"); pdf && !pdf->empty()) {
        QDir().mkpath(QString::fromStdString(*pdf));
    }

    StartTestSender();
    StartEventSender();

    testerPort_ = std::make_unique<QtSerialPort>(station_.site);
    readerPort_ = std::make_unique<QtSerialPort>(station_.site);
    printer_ = std::make_unique<QtPrinter>(station_.site);
    form_ = std::make_unique<StationWindow>(
        station_, reportRequest_,
        StationDevices{testerPort_.get(), readerPort_.get(), printer_.get(), &launcher_, printer_.get()});
    // The serial badge readers: ProxComm and Timer1 of the main window, opened by start-up for kinds 2 to 5.
    StationWindow* form = form_.get();
    ReaderHooks hooks;
    hooks.showEntry = [form](const std::string& text) { form->NameOrIDText()->setText(ToQt(text)); };
    hooks.readingWanted = [form] {
        StrapTestWindow* window = form->TestWindows()->CurrentTestWindow();
        return window && !window->IsClosed() && window->Input().ReadingWanted;
    };
    hooks.closeTestWindow = [form] {
        if (StrapTestWindow* window = form->TestWindows()->CurrentTestWindow()) window->CloseTestWindow();
    };
    hooks.openTestWindow = [form] { form->TestWindows()->OpenTestWindow(); };
    readerController_ =
        std::make_unique<ReaderPortController>(station_, readerPort_.get(), form->ReaderBurstTimer(), std::move(hooks));
    form_->openReaderPort = [this] { readerController_->OpenReaderPort(); };
    // Where a print job went when it became a PDF file: said on the main window's status line, without a box.
    printer_->onPdfWritten = [form](const QString& file) {
        form->statusBar()->showMessage("Printed to " + QDir::toNativeSeparators(file), 120000);
    };
    ui_.SetParentWindow(form_.get());
    ui_.SetStationConfig(&station_.config);
    form_->TestWindows()->LogWriter().SetQueue(testQueue_.get());
    form_->TestWindows()->LogWriter().SetEventQueue(eventQueue_.get());
}

void StationProgram::StartTestSender() {
    const std::string appDir = Trim(currentDirectory_) + "/";
    DatabaseSettings settings = LoadDatabaseSettings(station_.site, appDir);
    if (!settings.configured) return;
    // Tests and employee changes are queued even while the settings are unusable, so none is missing once they
    // are put right.
    testQueue_ = std::make_unique<RecordQueue>(appDir);
    changeLog_ = MakeEmployeeChangeLog(station_.site, appDir, "tribolog");
    station_.employees.changeLog = changeLog_;
    if (!settings.problem.empty()) {
        std::fprintf(stderr, "tribolog: tests wait in %s: %s\n", kTestQueueName, settings.problem.c_str());
        return;
    }
    testSender_ = std::make_unique<BackgroundSender>(
        std::move(settings), *testQueue_, &changeLog_->queue, std::string(),
        [](const std::string& notice) { std::fprintf(stderr, "tribolog: %s\n", notice.c_str()); });
}

void StationProgram::StartEventSender() {
    const std::string appDir = Trim(currentDirectory_) + "/";
    MqttSettings settings = LoadMqttSettings(station_.site, appDir);
    if (!settings.configured) return;
    // Tests are queued even while the settings are unusable, so none is missing once they are put right.
    eventQueue_ = std::make_unique<RecordQueue>(appDir, kMqttQueueFiles);
    if (!settings.problem.empty()) {
        std::fprintf(stderr, "tribolog: tests wait in %s: %s\n", kMqttQueueFiles.queue, settings.problem.c_str());
        return;
    }
    eventSender_ = std::make_unique<MqttSender>(std::move(settings), *eventQueue_, "station");
}

void StationProgram::Start() {
    form_->Startup(currentDirectory_);
    // The log is the record: the senders also deliver its lines that a lost queue entry left out.
    if (testSender_) {
        testSender_->SetLogPath(station_.config.LogPath);
        testSender_->SetTesterLogPath(TesterLogPath(station_.config));
    }
    if (eventSender_) eventSender_->SetLogPath(station_.config.LogPath);
}

}  // namespace tribolog
