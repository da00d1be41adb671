#pragma once
// The serial line of an emulated device: a pseudo-terminal whose other end a station opens as its serial port.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace emulator {

struct PseudoTerminal {
    int master = -1;
    int slave = -1;  // held open so the line stays usable between the station's opens
    std::string device;

    ~PseudoTerminal() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
};

// Opens a pseudo-terminal in raw mode, which passes every byte unchanged until the station applies its own
// settings. Prints the reason and returns false on failure.
inline bool OpenPseudoTerminal(PseudoTerminal& pty, const char* program) {
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0) {
        std::fprintf(stderr, "%s: pseudo-terminal: %s\n", program, std::strerror(errno));
        return false;
    }
    const char* device = ::ptsname(pty.master);
    if (device == nullptr) {
        std::fprintf(stderr, "%s: ptsname: %s\n", program, std::strerror(errno));
        return false;
    }
    pty.device = device;
    pty.slave = ::open(device, O_RDWR | O_NOCTTY);
    if (pty.slave >= 0) {
        termios t{};
        if (::tcgetattr(pty.slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(pty.slave, TCSANOW, &t);
        }
    }
    return true;
}

// A whole number option between `min` and 1,000,000.
inline bool ParseNumber(const char* text, int min, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

// Set by SIGINT or SIGTERM: the emulator finishes what it sends and ends.
inline volatile std::sig_atomic_t stopRequested = 0;

inline void StopOnSignals() {
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace emulator
