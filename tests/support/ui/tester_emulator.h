#pragma once
// The tester emulator (tools/tester-emulator) as a child process: a combo tester on a pseudo-terminal that the
// real serial port code talks to.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>

namespace tribolog::test {

// Lets events run until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

class TesterEmulator {
public:
    TesterEmulator() = default;
    ~TesterEmulator();

    // Starts `program` (TRIBOLOG_BIN_DIR "/tester-emulator") and reads the device path it prints first.
    bool Start(const QString& program, const QStringList& arguments = {});
    const std::string& Device() const { return device_; }
    // One reading, sent the way the emulator's options say (pieces, delay, noise).
    void Send(const std::string& reading);
    // Everything the emulator has printed after the device line ("code FF" for each byte it received).
    QByteArray Output();
    bool WaitForOutput(const QByteArray& text, int ms = 5000);

private:
    QProcess process_;
    QByteArray output_;
    std::string device_;
};

}  // namespace tribolog::test
