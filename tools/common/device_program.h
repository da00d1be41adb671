#pragma once
// What every emulated device program does around its own sending: its command line (its options, the standard
// options, the readings to send first), --help and --version, the pseudo-terminal whose path it prints as its
// first line, and the loop that sends each line typed on standard input and hands what the station writes to
// the device, until SIGINT or SIGTERM. Standard input may end early; the device stays on the line.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/standard_options.h"
#include "common/pseudo_terminal.h"

namespace emulator {

struct DeviceProgram {
    const char* name;
    const char* usage;  // the usage line, with its line end
    std::string help;   // what follows the usage line in --help, without the standard options
    // Takes the device's own option at args[i]: the number of words it used, 0 when it is not one of the
    // device's options, -1 when its value is wrong.
    std::function<int(const std::vector<std::string>& args, size_t i)> takeOption;
    std::function<void(int master, const std::string& reading)> send;
    // The station has written to the device: a tester answers, a reader drops it.
    std::function<void(int master)> stationWrote;
};

inline int UsageError(const DeviceProgram& device) {
    std::fputs(device.usage, stderr);
    return 2;
}

inline void ServeUntilStopped(const DeviceProgram& device, int master) {
    std::string line;
    bool inputOpen = true;
    while (!stopRequested) {
        pollfd fds[2] = {{master, POLLIN, 0}, {inputOpen ? 0 : -1, POLLIN, 0}};
        if (::poll(fds, 2, 200) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) device.stationWrote(master);
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[512];
            const ssize_t got = ::read(0, buffer, sizeof buffer);
            if (got <= 0) {
                inputOpen = false;
                continue;
            }
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') {
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (!line.empty()) device.send(master, line);
                    line.clear();
                } else {
                    line += buffer[i];
                }
            }
        }
    }
}

// The whole program; its exit status.
inline int RunDevice(const DeviceProgram& device, int argc, char** argv) {
    tribolog::StandardOptions standard;
    std::vector<std::string> readings;
    const std::vector<std::string> args = tribolog::ProgramArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        if (size_t used = tribolog::TakeStandardOption(args, i, tribolog::FolderOptions::None, standard)) {
            i += used - 1;
        } else if (const int own = device.takeOption(args, i); own > 0) {
            i += static_cast<size_t>(own) - 1;
        } else if (own < 0 || args[i].rfind("--", 0) == 0) {
            return UsageError(device);
        } else {
            readings.push_back(args[i]);
        }
    }
    if (standard.help) {
        const std::string text =
            std::string(device.usage) + device.help + tribolog::StandardOptionsHelp(tribolog::FolderOptions::None);
        return std::fputs(text.c_str(), stdout) < 0 ? 1 : 0;
    }
    if (standard.version) return std::fputs(tribolog::VersionLine(device.name).c_str(), stdout) < 0 ? 1 : 0;

    PseudoTerminal pty;
    if (!OpenPseudoTerminal(pty, device.name)) return 1;
    StopOnSignals();
    std::printf("%s\n", pty.device.c_str());
    std::fflush(stdout);
    for (const std::string& reading : readings) {
        if (stopRequested) break;
        device.send(pty.master, reading);
    }
    ServeUntilStopped(device, pty.master);
    return 0;
}

}  // namespace emulator
