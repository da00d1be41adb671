#pragma once
// An emulated serial device as a child process: the combo tester (tools/tester-emulator) or a badge reader
// (tools/reader-emulator) on a pseudo-terminal that the real serial port code talks to.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>

namespace tribolog::test {

// Lets events run until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

class DeviceEmulator {
public:
    DeviceEmulator() = default;
    ~DeviceEmulator();

    // Starts `program` (TRIBOLOG_BIN_DIR "/tester-emulator" or "/reader-emulator") and reads the device path it
    // prints first.
    bool Start(const QString& program, const QStringList& arguments = {});
    const std::string& Device() const { return device_; }
    // One reading, sent the way the emulator's options say (pieces, delay, noise; hexadecimal bytes).
    void Send(const std::string& reading);
    // Everything the emulator has printed after the device line ("code FF" for each byte the tester received).
    QByteArray Output();
    bool WaitForOutput(const QByteArray& text, int ms = 5000);
    // Runs `act` once, as soon as the emulator has printed `text`: from whatever event loop runs then, a nested
    // one of the station's included.
    void WhenOutput(const QByteArray& text, std::function<void()> act);

private:
    QProcess process_;
    QByteArray output_;
    std::string device_;
};

}  // namespace tribolog::test
