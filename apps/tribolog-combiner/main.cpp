// Combiner: merges the stations' test logs into the central log.txt of the station folder (--dir,
// --user-station, or the current directory), or two given logs into a third. With a display it shows its window;
// without one (a server's cron job) it prints the same status and messages to the terminal.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/console_user_interface.h"
#include "base/large_page_heap.h"
#include "base/standard_options.h"
#include "base/text_codec.h"
#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"
#include "logmerge/ui/log_merge_window.h"
#include "station/companion_command_line.h"
#include "station/program_start.h"
#include "station/ui/qt_user_interface.h"

namespace {

using namespace tribolog;

// The window's labels as lines on standard output: the files of each merge and its final counts; on a terminal
// the counts also move while the merge runs.
class ConsoleCombinerStatus final : public CombinerStatus {
public:
    ConsoleCombinerStatus() : live_(::isatty(STDOUT_FILENO)) {}
    ~ConsoleCombinerStatus() override { Finish(); }

    void ShowFileNames(const std::string& input1, const std::string& input2, const std::string& output) override {
        Finish();
        std::printf("Input file 1: %s\nInput File 2: %s\nOutput file: %s\n", input1.c_str(), input2.c_str(),
                    output.c_str());
        std::fflush(stdout);
    }
    void ShowCounts(long long read1, long long read2, long long written) override {
        counts_[0] = read1;
        counts_[1] = read2;
        counts_[2] = written;
        pending_ = true;
        if (live_ && written % 100000 == 0) {
            std::printf("\rLines Processed: %lld %lld %lld", read1, read2, written);
            std::fflush(stdout);
        }
    }
    void ShowDuplicatesRemoved() override { duplicates_ = true; }
    void Finish() {
        if (!pending_) return;
        std::printf("%sLines Processed: %lld %lld %lld\n", live_ ? "\r" : "", counts_[0], counts_[1], counts_[2]);
        if (duplicates_) std::printf("*** Duplicate lines were removed ***\n");
        std::fflush(stdout);
        pending_ = duplicates_ = false;
    }

private:
    bool live_;
    bool pending_ = false;
    bool duplicates_ = false;
    long long counts_[3] = {0, 0, 0};
};

constexpr FolderOptions kFolderOptions = FolderOptions::DirOrUserStation;

std::string HelpText() {
    return "usage: tribolog-combiner [--dir DIR | --user-station] [/i] [/c] [/?] [FILEIN1 FILEIN2 FILEOUT [DONE]]\n"
           "Merges the test logs of the stations listed in NetList.txt into the central log.txt of the station\n"
           "folder, or FILEIN1 and FILEIN2 into FILEOUT (then writes the marker DONE, default DONE.TXT). Shows its\n"
           "window when a display is available, otherwise prints its status and messages on the terminal (exit\n"
           "status 1 when the merge failed).\n"
           "  /i              ignore errors: show no error messages (the exit status still says the run failed)\n"
           "  /c              close when done, without waiting for OK and without writing Done.txt\n"
           "  /?              show the program's own short help\n"
           "options:\n" +
           StandardOptionsHelp(kFolderOptions);
}

// The exit status of a command line that asks for no merge (file names beside switches that do not make the
// two-file mode).
constexpr int kUsageStatus = 2;

int RunWithoutWindow(const std::string& commandLine, const CombinerOptions& options) {
    ConsoleUserInterface console;
    console.SetUtf8Output(LocaleUsesUtf8());
    UserInterface& ui = console;
    const CombinerCommandLine parsed = ParseCombinerCommandLine(commandLine);
    if (parsed.help || parsed.mixedWords) {
        ui.ShowMessageBox(CombinerHelpText());
        return parsed.help ? 0 : kUsageStatus;
    }
    CombinerRunResult result;
    {
        ConsoleCombinerStatus status;
        result = RunCombiner(parsed, options, ui, status);
    }
    // Nobody is there to press OK: the run ends as if it had been pressed, unless told to close by itself.
    if (!result.closeWindow && !parsed.closeWhenDone && !WriteDoneMarker(CombinerPath(options, result.doneMarker))) {
        ui.ShowMessageBox("Error writing " + result.doneMarker);
    }
    // Under /i the failures are not shown, but the run still failed.
    return !result.ok || console.MessagesShown() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    tribolog::UseLargePageHeap();
    const StandardOptions standard = ParseLeadingStandardOptions(ProgramArguments(argc, argv), kFolderOptions);
    if (int status = 0; AnswerStandardOptions("tribolog-combiner", standard, HelpText(), status)) return status;
    const std::string commandLine = CommandLineText(standard.rest);
    CombinerOptions options;
    options.order = LogMergeOrder::KeyOnly;
    if (!DisplayAvailable()) return RunWithoutWindow(commandLine, options);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Combiner");
    // Desktops find the menu entry, and with it the icon, by this name.
    QApplication::setDesktopFileName("tribolog-combiner");
    QtUserInterface qtUi;
    UserInterface& ui = qtUi;
    // Help, and a command line that asks for no merge, are answered before the window is visible.
    if (const CombinerCommandLine parsed = ParseCombinerCommandLine(commandLine); parsed.help || parsed.mixedWords) {
        ui.ShowMessageBox(CombinerHelpText());
        return parsed.help ? 0 : kUsageStatus;
    }
    LogMergeWindow form(LogMergeWindow::Variant::Standalone, ui, options);
    qtUi.SetParentWindow(&form);
    form.show();
    QApplication::processEvents();
    if (form.Runit(commandLine)) app.exec();
    return form.Succeeded() ? 0 : 1;
}
