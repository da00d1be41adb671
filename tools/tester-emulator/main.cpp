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
#include "common/device_program.h"

namespace {

struct Options {
    int pieces = 1;
    int delayMs = 100;
    bool noise = false;
};

constexpr const char* kUsage = "usage: tester-emulator [--pieces N] [--delay-ms MS] [--noise] [READING...]\n";
constexpr const char* kHelp =
    "Plays a combo tester on a pseudo-terminal. Prints the terminal's device path (for SITE.INI [serial]\n"
    "com1=), sends each READING and then each line of standard input as the tester does, and prints\n"
    "\"code XX\" for every result code byte the station sends back.\n"
    "options:\n"
    "  --pieces N      send each reading in N pieces (default 1)\n"
    "  --delay-ms MS   pause before each piece (default 100)\n"
    "  --noise         send a few characters of line noise before each reading\n";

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
    emulator::DeviceProgram tester{
        "tester-emulator",
        kUsage,
        kHelp,
        [&](const std::vector<std::string>& args, size_t i) {
            if (args[i] == "--noise") {
                options.noise = true;
                return 1;
            }
            if (args[i] == "--pieces" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 1, options.pieces) ? 2 : -1;
            }
            if (args[i] == "--delay-ms" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 0, options.delayMs) ? 2 : -1;
            }
            return 0;
        },
        [&](int master, const std::string& reading) { SendReading(master, options, reading); },
        [](int master) { ReportCodes(master, 0); }};
    return emulator::RunDevice(tester, argc, argv);
}
