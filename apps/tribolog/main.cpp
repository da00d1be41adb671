// The station program: the main window NameForm over the station's settings, employee file and devices, run in
// the program directory (the current directory at start-up).
#include <QApplication>
#include <clocale>
#include <filesystem>
#include <memory>

#include "base/clock.h"
#include "base/date_formats.h"
#include "app/station_program.h"

int main(int argc, char** argv) {
    using namespace tribolog;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tribolog");
    // Dates and times follow the user's locale; numbers in files never go through it.
    std::setlocale(LC_ALL, "");

    SystemClock clock;
    std::unique_ptr<DateFormats> formats = MakeLocaleDateFormats();
    StationProgram program(clock, *formats, std::filesystem::current_path().string());
    program.Start();
    return app.exec();
}
