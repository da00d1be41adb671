/*
 * Puts the station together in its constructor and starts it in Start, which passes the directory
 * on to the name form. Settings come first, then the devices built from them, then the form, which
 * takes raw pointers to those devices.
 */
#include "station/ui/main/station_program.h"

#include <QDir>

#include "station/text_util.h"

namespace tribolog {

StationProgram::StationProgram(Clock& clock, DateFormats& formats, std::string currentDirectory)
    : currentDirectory_(std::move(currentDirectory)), station_(ui_, clock, formats) {
    station_.site = SiteSettings::Load(Trim(currentDirectory_) + "/");

    // A PDF folder named in SITE.INI is made on first use rather than failing every print job.
    if (auto pdf = station_.site.Get("printer", "pdf"); pdf && !pdf->empty()) {
        QDir().mkpath(QString::fromStdString(*pdf));
    }

    // Ports and printer are built from the settings just loaded, so Load must come before them.
    testerPort_ = std::make_unique<QtSerialPort>(station_.site);
    readerPort_ = std::make_unique<QtSerialPort>(station_.site);
    printer_ = std::make_unique<QtPrinter>(station_.site);
    form_ = std::make_unique<NameForm>(
        station_, StationDevices{testerPort_.get(), readerPort_.get(), printer_.get(), &launcher_});
    ui_.SetParentWindow(form_.get());
    ui_.SetStationConfig(&station_.config);
}

void StationProgram::Start() {
    form_->Startup(currentDirectory_);
}

}  // namespace tribolog
