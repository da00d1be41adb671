// Names: merges the employees added and changed at the stations of NetList.txt into the central Names.txt of the
// station folder (--dir, --user-station, or the current directory). With a display it shows its window; without
// one (a server's cron job) it prints the same status and messages to the terminal.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/console_user_interface.h"
#include "base/file_util.h"
#include "base/large_page_heap.h"
#include "base/standard_options.h"
#include "base/text_codec.h"
#include "namesmerge/names_merge.h"
#include "namesmerge/names_merge_status.h"
#include "namesmerge/ui/modeless_message_interface.h"
#include "namesmerge/ui/names_merge_window.h"
#include "station/companion_command_line.h"
#include "station/employee_change_log.h"
#include "station/program_start.h"
#include "station/site_settings.h"
#include "station/ui/qt_user_interface.h"

namespace {

using namespace tribolog;

// The window's labels as lines on standard output.
class ConsoleNamesStatus final : public NamesMergeStatus {
public:
    void ShowStatus(const std::string& text) override { Print(text); }
    void ShowInputFile(const std::string& path) override { Print("Input file: " + path); }
    void ShowInputLines(long) override {}
    void ShowOutputFile(const std::string& path) override { Print("Output file: " + path); }
    void ShowOutputLines(long records) override { Print("Records written: " + std::to_string(records)); }

private:
    static void Print(const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

constexpr FolderOptions kFolderOptions = FolderOptions::DirOrUserStation;

std::string HelpText() {
    return "usage: tribolog-names [--dir DIR | --user-station] [/i] [/c] [/?]\n"
           "Merges the employees added or changed at the stations listed in NetList.txt into the central\n"
           "Names.txt of the station folder. Shows its window when a display is available, otherwise prints its\n"
           "status and messages on the terminal (exit status 1 when the merge failed).\n"
           "  /i              ignore errors: skip stations that cannot be reached, and a missing NetList.txt\n"
           "  /c              close when done (the window always does)\n"
           "  /?              show the program's own short help\n"
           "options:\n" +
           StandardOptionsHelp(kFolderOptions);
}

// The merge in the station folder; with [database] in its SITE.INI the merge's changes are queued there.
NamesMergeOptions OptionsOfTheFolder() {
    NamesMergeOptions options;
    const std::string folder = CurrentDirectory() + "/";
    options.changeLog = MakeEmployeeChangeLog(SiteSettings::Load(folder), folder, "tribolog-names");
    return options;
}

int RunWithoutWindow(const std::string& commandLine) {
    ConsoleUserInterface console;
    console.SetUtf8Output(LocaleUsesUtf8());
    UserInterface& ui = console;
    const NamesCommandLine parsed = ParseNamesCommandLine(commandLine);
    if (parsed.help) {
        ui.ShowMessageBox(NamesHelpText());
        return 0;
    }
    NamesMergeOptions options = OptionsOfTheFolder();
    options.ignoreErrors = parsed.ignoreErrors;
    ConsoleNamesStatus status;
    const bool ok = RunNamesMerge(options, ui, status);
    return ok && console.MessagesShown() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    tribolog::UseLargePageHeap();
    const StandardOptions options = ParseLeadingStandardOptions(ProgramArguments(argc, argv), kFolderOptions);
    if (int status = 0; AnswerStandardOptions("tribolog-names", options, HelpText(), status)) return status;
    const std::string commandLine = CommandLineText(options.rest);
    if (!DisplayAvailable()) return RunWithoutWindow(commandLine);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Names");
    // Desktops find the menu entry, and with it the icon, by this name.
    QApplication::setDesktopFileName("tribolog-names");
    QtUserInterface qtUi;
    ModelessMessageInterface ui(qtUi);
    NamesMergeWindow form(NamesMergeWindow::Variant::Standalone, ui, OptionsOfTheFolder());
    qtUi.SetParentWindow(&form);
    form.SetCommandLine(commandLine);
    form.show();
    // The program ends when its window and the message windows it left open have closed.
    return app.exec();
}
