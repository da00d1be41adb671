// The station program: the main window NameForm over the station's settings, employee file and devices, run in
// the program directory (the current directory at start-up).
#include <QApplication>
#include <QDir>
#include <clocale>
#include <filesystem>
#include <memory>

#include "station/clock.h"
#include "station/date_formats.h"
#include "station/site_settings.h"
#include "station/station_context.h"
#include "station/text_util.h"
#include "station/ui/main/name_form.h"
#include "station/ui/qt_launcher.h"
#include "station/ui/qt_printer.h"
#include "station/ui/qt_serial_port.h"
#include "station/ui/qt_user_interface.h"

int main(int argc, char** argv) {
    using namespace tribolog;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tribolog");
    // Dates and times follow the user's locale; numbers in files never go through it.
    std::setlocale(LC_ALL, "");

    const std::string currentDirectory = std::filesystem::current_path().string();
    SystemClock clock;
    std::unique_ptr<DateFormats> formats = MakeLocaleDateFormats();
    QtUserInterface ui;
    StationContext station(ui, clock, *formats);
    station.site = SiteSettings::Load(Trim(currentDirectory) + "/");

    // A PDF folder named in SITE.INI is made on first use rather than failing every print job.
    if (auto pdf = station.site.Get("printer", "pdf"); pdf && !pdf->empty()) {
        QDir().mkpath(QString::fromStdString(*pdf));
    }

    QtSerialPort testerPort(station.site);
    QtSerialPort readerPort(station.site);
    QtPrinter printer(station.site);
    QtLauncher launcher;

    NameForm form(station, StationDevices{&testerPort, &readerPort, &printer, &launcher});
    ui.SetParentWindow(&form);
    ui.SetStationConfig(&station.config);
    form.Startup(currentDirectory);
    return app.exec();
}
