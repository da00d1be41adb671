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
#include "base/standard_options.h"
#include "common/device_loop.h"
#include "common/pseudo_terminal.h"

namespace {

constexpr const char* kUsage = "usage: reader-emulator [--hex] [--delay-ms MS] [READING...]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

std::string HelpText() {
    return std::string(kUsage) +
           "Plays a serial badge reader on a pseudo-terminal. Prints the terminal's device path (for SITE.INI\n"
           "[serial] com2=), then sends each READING and each line of standard input followed by a carriage\n"
           "return, as HID Prox (kind 2) and general RS232 (kind 4) readers do.\n"
           "options:\n"
           "  --hex           send each reading as hexadecimal byte pairs exactly as given, with no line end\n"
           "                  (Casi-Rusco/Wiegand kind 3 and RW-400 kind 5 bursts)\n"
           "  --delay-ms MS   pause before each reading (default 0)\n" +
           tribolog::StandardOptionsHelp(tribolog::FolderOptions::None);
}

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
    std::vector<std::string> readings;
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
    tribolog::StandardOptions standard;
    const std::vector<std::string> args = tribolog::ProgramArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (size_t used = tribolog::TakeStandardOption(args, i, tribolog::FolderOptions::None, standard)) {
            i += used - 1;
        } else if (a == "--hex") {
            options.hex = true;
        } else if (a == "--delay-ms" && i + 1 < args.size()) {
            if (!emulator::ParseNumber(args[++i].c_str(), 0, options.delayMs)) return Usage();
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            options.readings.push_back(a);
        }
    }
    if (standard.help) return std::fputs(HelpText().c_str(), stdout) < 0 ? 1 : 0;
    if (standard.version) return std::fputs(tribolog::VersionLine("reader-emulator").c_str(), stdout) < 0 ? 1 : 0;

    emulator::PseudoTerminal pty;
    if (!emulator::OpenPseudoTerminal(pty, "reader-emulator")) return 1;
    emulator::StopOnSignals();
    std::printf("%s\n", pty.device.c_str());
    std::fflush(stdout);

    for (const auto& reading : options.readings) {
        if (emulator::stopRequested) break;
        Send(pty.master, options, reading);
    }

    // Whatever the station writes to the reader is read and dropped, so the line never fills up.
    emulator::ServeUntilStopped(
        pty.master,
        [&] {
            char discard[256];
            [[maybe_unused]] const ssize_t dropped = ::read(pty.master, discard, sizeof discard);
        },
        [&](const std::string& line) { Send(pty.master, options, line); });
    return 0;
}
