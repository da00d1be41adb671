#include "station/ui/qt_serial_port.h"

#include <sys/ioctl.h>

#include <cerrno>

#include "base/text_util.h"

namespace tribolog {

std::optional<SerialLineSettings> ParseSerialSettings(const std::string& text) {
    std::vector<std::string_view> parts = SplitCommas(text);
    if (parts.size() != 4) return std::nullopt;
    SerialLineSettings s;
    long baud = 0;
    if (!ParseWholeNumber(parts[0], 50, 4000000, baud)) return std::nullopt;
    s.baudRate = static_cast<qint32>(baud);

    std::string parity = ToUpper(Trim(parts[1]));
    if (parity == "N")
        s.parity = QSerialPort::NoParity;
    else if (parity == "E")
        s.parity = QSerialPort::EvenParity;
    else if (parity == "O")
        s.parity = QSerialPort::OddParity;
    else if (parity == "M")
        s.parity = QSerialPort::MarkParity;
    else if (parity == "S")
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    long bits = 0;
    if (!ParseWholeNumber(parts[2], 5, 8, bits)) return std::nullopt;
    s.dataBits = static_cast<QSerialPort::DataBits>(bits);

    std::string stop = Trim(parts[3]);
    if (stop == "1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2")
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

QtSerialPort::QtSerialPort(SiteSettings site, QObject* parent) : QObject(parent), site_(std::move(site)) {
    connect(&port_, &QSerialPort::readyRead, this, [this] { NotifyReceive(); });
}

QtSerialPort::~QtSerialPort() {
    if (port_.isOpen()) port_.close();
}

QString QtSerialPort::DeviceName() const {
    return QString::fromStdString(site_.SerialDevice(portNumber_));
}

bool QtSerialPort::SetSettings(const std::string& settings) {
    auto parsed = ParseSerialSettings(settings);
    if (!parsed) return false;
    line_ = *parsed;
    return !port_.isOpen() || ApplyLineSettings();
}

// A device without modem lines is a pseudo-terminal (or an adapter that passes bytes only): it carries bytes
// without framing, and may refuse a character size or parity it has no use for.
static bool HasModemLines(int fd) {
    int lines = 0;
    return ::ioctl(fd, TIOCMGET, &lines) == 0 || (errno != ENOTTY && errno != EINVAL);
}

bool QtSerialPort::ApplyLineSettings() {
    if (!port_.setBaudRate(line_.baudRate) || !port_.setFlowControl(QSerialPort::NoFlowControl)) return false;
    if (port_.setDataBits(line_.dataBits) && port_.setParity(line_.parity) && port_.setStopBits(line_.stopBits)) {
        return true;
    }
    if (HasModemLines(port_.handle())) return false;
    port_.clearError();
    return true;
}

bool QtSerialPort::Open() {
    if (port_.isOpen()) return false;  // the callers close first
    port_.setPortName(DeviceName());
    // Qt applies the framing it holds while opening; open with plain 8N1 and set the wanted framing afterwards,
    // so that a line that cannot take it is judged by ApplyLineSettings alone.
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    if (!port_.open(QIODevice::ReadWrite)) return false;
    if (!ApplyLineSettings()) {
        port_.close();
        return false;
    }
    return true;
}

void QtSerialPort::Close() {
    if (port_.isOpen()) port_.close();
}

bool QtSerialPort::IsOpen() const {
    return port_.isOpen();
}

std::string QtSerialPort::ReadAll() {
    if (!port_.isOpen()) return {};
    QByteArray bytes = port_.readAll();
    std::string data(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (discardNulls_) std::erase(data, '\0');
    return data;
}

bool QtSerialPort::WriteByte(unsigned char byte) {
    if (!port_.isOpen()) return false;
    char c = static_cast<char>(byte);
    if (port_.write(&c, 1) != 1) return false;
    // Out at once: the caller's next step is a DTR change timed against this byte.
    port_.flush();
    return true;
}

bool QtSerialPort::SetDtr(bool on) {
    if (!port_.isOpen()) return false;
    if (port_.setDataTerminalReady(on)) return true;
    // A device without modem lines has no DTR to switch: not a failure of the station, a tester on such a line is
    // powered otherwise.
    if (!HasModemLines(port_.handle())) {
        port_.clearError();
        return true;
    }
    return false;
}

void QtSerialPort::DiscardInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

}  // namespace tribolog
