#pragma once
// The loop every emulated device runs once its first readings are sent: when the station writes to the device,
// `stationWrote` takes it (a tester answers, a reader drops it), and each line typed on standard input goes out
// through `sendLine`, until SIGINT or SIGTERM. Standard input may end early; the device stays on the line.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "common/pseudo_terminal.h"

namespace emulator {

inline void ServeUntilStopped(int master, const std::function<void()>& stationWrote,
                              const std::function<void(const std::string&)>& sendLine) {
    std::string line;
    bool inputOpen = true;
    while (!stopRequested) {
        pollfd fds[2] = {{master, POLLIN, 0}, {inputOpen ? 0 : -1, POLLIN, 0}};
        if (::poll(fds, 2, 200) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) stationWrote();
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
                    if (!line.empty()) sendLine(line);
                    line.clear();
                } else {
                    line += buffer[i];
                }
            }
        }
    }
}

}  // namespace emulator
