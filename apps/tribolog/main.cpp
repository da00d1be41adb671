// The station program: the main window StationWindow over the station's settings, employee file and devices, run in
// the station folder (--dir, --user-station, or the current directory at start-up).
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/large_page_heap.h"
#include "base/standard_options.h"
#include "station/program_start.h"
#include "station_program/ui/station_program.h"

namespace {

using namespace tribolog;

constexpr FolderOptions kFolderOptions = FolderOptions::DirOrUserStation;

std::string HelpText() {
    return "usage: tribolog [--dir DIR | --user-station] [Qt options]\n"
           "Runs the ESD test station: identifies an employee, tests his wrist and heel straps on the combo\n"
           "tester, logs the test and prints the pass tag; on a supervisor's computer also the employee file,\n"
           "reports, scheduled e-mail and the merges. The station folder holds TRIBOLOG.INI, SITE.INI, Names.txt\n"
           "and the test log.\n"
           "options:\n" +
           StandardOptionsHelp(kFolderOptions);
}

}  // namespace

int main(int argc, char** argv) {
    tribolog::UseLargePageHeap();
    // Help, version and the station folder are answered before Qt starts, so they work without a display. Qt's
    // own options (-platform, -style ...) may stand anywhere among them.
    const StandardOptions options = ParseStandardOptionsAnywhere(ProgramArguments(argc, argv), kFolderOptions);
    if (int status = 0; AnswerStandardOptions("tribolog", options, HelpText(), status)) return status;

    std::vector<std::string> qtWords{argv[0]};
    qtWords.insert(qtWords.end(), options.rest.begin(), options.rest.end());
    std::vector<char*> qtArgv;
    for (auto& word : qtWords) qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());

    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName("Tribolog");
    // Desktops find the menu entry, and with it the icon, by this name.
    QApplication::setDesktopFileName("tribolog");
    // Qt took its own options out; anything left is a mistake the user should hear of, not a silent start.
    if (qtArgc > 1) {
        std::fprintf(stderr, "tribolog: unknown option %s\nTry 'tribolog --help'.\n", qtArgv[1]);
        return 2;
    }
    // Dates and times follow the user's locale; numbers in files never go through it.
    std::setlocale(LC_ALL, "");

    SystemClock clock;
    std::unique_ptr<DateFormats> formats = MakeLocaleDateFormats();
    StationProgram program(clock, *formats, std::filesystem::current_path().string());
    program.Start();
    return app.exec();
}
