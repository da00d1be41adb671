/*
 * Drives a serial line through a file descriptor, where fd_ at -1 means closed. SetSettings checks
 * and stores the settings text, and ApplySettings turns the stored text into termios flags, at
 * once on an open port or else during Open. Reads and writes do not block; a caller that needs to
 * wait uses WaitForInput and then ReadAll. When a device refuses settings or DTR, HasModemLines
 * decides whether that counts as a failure.
 */
#include "station/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "base/text_util.h"

namespace tribolog {
namespace {

speed_t SpeedOf(long baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            // B0 marks a rate that is not in the table, so SetSettings can turn down 14400
            // although it lies within the parsed range.
            return B0;
    }
}

// A device without modem lines (a pseudo-terminal, an adapter that passes bytes only) has no DTR and may refuse a
// framing it has no use for; that is not a fault of the station.
bool HasModemLines(int fd) {
    int lines = 0;
    // Only ENOTTY and EINVAL mean that the lines do not exist. After another error, such as EIO
    // from an unplugged adapter, the device counts as having them and the caller reports its
    // failure.
    return ::ioctl(fd, TIOCMGET, &lines) == 0 || (errno != ENOTTY && errno != EINVAL);
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort() {
    Close();
}

bool TermiosSerialPort::SetSettings(const std::string& settings) {
    std::vector<std::string_view> parts = SplitCommas(settings);
    long baud = 0, bits = 0;
    if (parts.size() != 4 || !ParseWholeNumber(parts[0], 50, 4000000, baud) || SpeedOf(baud) == B0 ||
        !ParseWholeNumber(parts[2], 5, 8, bits)) {
        return false;
    }
    const std::string parity = ToUpper(Trim(parts[1]));
    const std::string stop = Trim(parts[3]);
    if ((parity != "N" && parity != "E" && parity != "O") || (stop != "1" && stop != "2")) return false;
    // Stored only once all four parts are valid, because ApplySettings parses this text again
    // without checking it. On a closed port nothing more happens until Open.
    settings_ = settings;
    return fd_ < 0 || ApplySettings();
}

bool TermiosSerialPort::ApplySettings() {
    std::vector<std::string_view> parts = SplitCommas(settings_);
    long baud = 9600, bits = 8;
    ParseWholeNumber(parts[0], 50, 4000000, baud);
    ParseWholeNumber(parts[2], 5, 8, bits);
    const std::string parity = ToUpper(Trim(parts[1]));
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return !HasModemLines(fd_);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, SpeedOf(baud));
    ::cfsetospeed(&t, SpeedOf(baud));
    // Size, parity and stop bits are cleared first, since the lines below only set bits and would
    // otherwise mix with the device's former framing. Hardware flow control goes off here too.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a device that does not raise it still works; CREAD turns
    // the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
    if (parity != "N") t.c_cflag |= PARENB;
    // Odd parity needs both flags: "9600,O,7,2" sets CS7, PARENB, PARODD and CSTOPB.
    if (parity == "O") t.c_cflag |= PARODD;
    if (Trim(parts[3]) == "2") t.c_cflag |= CSTOPB;
    if (::tcsetattr(fd_, TCSANOW, &t) == 0) return true;
    return !HasModemLines(fd_);
}

bool TermiosSerialPort::Open() {
    if (fd_ >= 0) return false;  // the callers close first
    // O_NONBLOCK keeps the open from waiting for a carrier and lets ReadAll stop when no more
    // bytes are waiting; O_NOCTTY keeps the device from becoming the controlling terminal.
    fd_ = ::open(DeviceName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    if (!ApplySettings()) {
        // Puts fd_ back to -1; otherwise IsOpen would report true and the next Open would be
        // refused.
        Close();
        return false;
    }
    return true;
}

void TermiosSerialPort::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string TermiosSerialPort::ReadAll() {
    std::string data;
    if (fd_ < 0) return data;
    char buffer[512];
    while (true) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Ends on end of input, on an error and on EAGAIN, the usual case of nothing more waiting;
        // what was read so far is still returned.
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    // Nulls go after reading, so the result can be empty even though WaitForInput reported
    // characters.
    if (discardNulls_) std::erase(data, '\0');
    return data;
}

bool TermiosSerialPort::WriteByte(unsigned char byte) {
    if (fd_ < 0) return false;
    while (true) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    // Out at once: the caller's next step is a DTR change timed against this byte.
    ::tcdrain(fd_);
    return true;
}

bool TermiosSerialPort::SetDtr(bool on) {
    if (fd_ < 0) return false;
    int dtr = TIOCM_DTR;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &dtr) == 0) return true;
    return !HasModemLines(fd_);
}

void TermiosSerialPort::DiscardInput() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIFLUSH);
    ReadAll();
}

bool TermiosSerialPort::WaitForInput(int ms) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    while (true) {
        const int n = ::poll(&p, 1, ms);
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or error alone also wakes poll, but without POLLIN it does not count as input.
        return n > 0 && (p.revents & POLLIN);
    }
}

}  // namespace tribolog
