// tester-emulator: a combo tester on a pseudo-terminal, for installers and tests. Prints the device path of the
// terminal as its first line, then writes each reading (from the command line, then one per line of standard
// input) the way the tester sends it, and reports every code byte the station sends back as "code XX".
//
//   tester-emulator [--pieces N] [--delay-ms MS] [--noise] [--help] [--version] [READING...]
//
//   --pieces N     send each reading in N pieces (default 1)
//   --delay-ms MS  pause before each piece (default 100)
//   --noise        send a few characters of line noise before each reading
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/standard_options.h"
#include "common/device_loop.h"
#include "common/pseudo_terminal.h"

namespace {

struct Options {
    int pieces = 1;
    int delayMs = 100;
    bool noise = false;
    std::vector<std::string> readings;
};

constexpr const char* kUsage = "usage: tester-emulator [--pieces N] [--delay-ms MS] [--noise] [READING...]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

std::string HelpText() {
    return std::string(kUsage) +
           "Plays a combo tester on a pseudo-terminal. Prints the terminal's device path (for SITE.INI [serial]\n"
           "com1=), sends each READING and then each line of standard input as the tester does, and prints\n"
           "\"code XX\" for every result code byte the station sends back.\n"
           "options:\n"
           "  --pieces N      send each reading in N pieces (default 1)\n"
           "  --delay-ms MS   pause before each piece (default 100)\n"
           "  --noise         send a few characters of line noise before each reading\n" +
           tribolog::StandardOptionsHelp(tribolog::FolderOptions::None);
}

// Reports the code bytes that have arrived from the station; waits at most `ms` for them.
void ReportCodes(int master, int ms) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return;
    unsigned char buffer[256];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i) std::printf("code %02X\n", buffer[i]);
    if (n > 0) std::fflush(stdout);
}

// Waits `ms` while still reporting code bytes.
void Pause(int master, int ms) {
    for (int left = ms; left > 0 && !emulator::stopRequested; left -= 10) ReportCodes(master, left < 10 ? left : 10);
}

void SendReading(int master, const Options& options, const std::string& reading) {
    if (options.noise) {
        Pause(master, options.delayMs);
        static const char noise[] = "\x13~#z";
        tribolog::WriteAll(master, std::string_view(noise, sizeof noise - 1));
    }
    size_t pieces = static_cast<size_t>(options.pieces);
    size_t size = (reading.size() + pieces - 1) / pieces;
    for (size_t start = 0; start < reading.size(); start += size) {
        Pause(master, options.delayMs);
        tribolog::WriteAll(master, std::string_view(reading.data() + start, std::min(size, reading.size() - start)));
    }
    std::printf("sent %s\n", reading.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    tribolog::StandardOptions standard;
    const std::vector<std::string> args = tribolog::ProgramArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (size_t used = tribolog::TakeStandardOption(args, i, tribolog::FolderOptions::None, standard)) {
            i += used - 1;
        } else if (a == "--pieces" && i + 1 < args.size()) {
            if (!emulator::ParseNumber(args[++i].c_str(), 1, options.pieces)) return Usage();
        } else if (a == "--delay-ms" && i + 1 < args.size()) {
            if (!emulator::ParseNumber(args[++i].c_str(), 0, options.delayMs)) return Usage();
        } else if (a == "--noise") {
            options.noise = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            options.readings.push_back(a);
        }
    }
    if (standard.help) return std::fputs(HelpText().c_str(), stdout) < 0 ? 1 : 0;
    if (standard.version) return std::fputs(tribolog::VersionLine("tester-emulator").c_str(), stdout) < 0 ? 1 : 0;

    emulator::PseudoTerminal pty;
    if (!emulator::OpenPseudoTerminal(pty, "tester-emulator")) return 1;
    const int master = pty.master;
    emulator::StopOnSignals();
    std::printf("%s\n", pty.device.c_str());
    std::fflush(stdout);

    for (const auto& reading : options.readings) {
        if (emulator::stopRequested) break;
        SendReading(master, options, reading);
    }

    emulator::ServeUntilStopped(
        master, [&] { ReportCodes(master, 0); }, [&](const std::string& line) { SendReading(master, options, line); });
    return 0;
}
