// reader-emulator: a serial badge reader on a pseudo-terminal, for installers and tests. Prints the device path
// of the terminal as its first line, then sends each badge reading (from the command line, then one per line of
// standard input) and prints "sent ..." for each.
//
//   reader-emulator [--hex] [--delay-ms MS] [--help] [--version] [READING...]
//
//   A reading is sent as text followed by a carriage return, as HID Prox (kind 2) and general RS232 (kind 4)
//   readers send their lines: "1A2B3C" or "Doe, Jane".
//   --hex          send each reading as hexadecimal byte pairs exactly as given, with no line end: the bursts of
//                  Casi-Rusco/Wiegand (kind 3) and RW-400 (kind 5) readers, or part of a line ("02123456")
//   --delay-ms MS  pause before each reading (default 0)
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "common/device_program.h"

namespace {

constexpr const char* kUsage = "usage: reader-emulator [--hex] [--delay-ms MS] [READING...]\n";
constexpr const char* kHelp =
    "Plays a serial badge reader on a pseudo-terminal. Prints the terminal's device path (for SITE.INI\n"
    "[serial] com2=), then sends each READING and each line of standard input followed by a carriage\n"
    "return, as HID Prox (kind 2) and general RS232 (kind 4) readers do.\n"
    "options:\n"
    "  --hex           send each reading as hexadecimal byte pairs exactly as given, with no line end\n"
    "                  (Casi-Rusco/Wiegand kind 3 and RW-400 kind 5 bursts)\n"
    "  --delay-ms MS   pause before each reading (default 0)\n";

bool DecodeHex(const std::string& text, std::string& bytes) {
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ' ') {
            return false;
        }
    }
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return true;
}

struct Options {
    bool hex = false;
    int delayMs = 0;
};

void Send(int master, const Options& options, const std::string& reading) {
    std::string bytes = reading + "\r";
    if (options.hex && !DecodeHex(reading, bytes)) {
        std::fprintf(stderr, "reader-emulator: not hexadecimal byte pairs: %s\n", reading.c_str());
        return;
    }
    if (options.delayMs > 0) ::usleep(static_cast<useconds_t>(options.delayMs) * 1000);
    tribolog::WriteAll(master, std::string_view(bytes.data(), bytes.size()));
    std::printf("sent %s\n", reading.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    emulator::DeviceProgram reader{
        "reader-emulator", kUsage, kHelp,
        [&](const std::vector<std::string>& args, size_t i) {
            if (args[i] == "--hex") {
                options.hex = true;
                return 1;
            }
            if (args[i] == "--delay-ms" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 0, options.delayMs) ? 2 : -1;
            }
            return 0;
        },
        [&](int master, const std::string& reading) { Send(master, options, reading); },
        // Whatever the station writes to the reader is read and dropped, so the line never fills up.
        [](int master) {
            char discard[256];
            [[maybe_unused]] const ssize_t dropped = ::read(master, discard, sizeof discard);
        }};
    return emulator::RunDevice(reader, argc, argv);
}
