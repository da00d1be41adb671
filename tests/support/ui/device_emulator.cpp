/*
 * Drives an emulator child process through its standard input and output. Start must succeed
 * first: it consumes the first printed line as the device path. What follows gathers in output_,
 * which the later searches share, so text that came early is still found.
 */
#include "support/ui/device_emulator.h"

#include <QTest>
#include <memory>

namespace tribolog::test {

bool WaitFor(const std::function<bool()>& done, int ms) {
    // With ms at 25, done is checked after about 0, 10 and 20 ms and once more at the end; with 0
    // it is checked once.
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        QTest::qWait(10);
    }
    return done();
}

DeviceEmulator::~DeviceEmulator() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool DeviceEmulator::Start(const QString& program, const QStringList& arguments) {
    process_.start(program, arguments);
    if (!process_.waitForStarted(5000)) return false;
    if (!WaitFor([this] { return process_.canReadLine(); })) return false;
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
    return device_.rfind("/dev/", 0) == 0;
}

void DeviceEmulator::Send(const std::string& reading) {
    process_.write(QByteArray::fromStdString(reading + "\n"));
}

QByteArray DeviceEmulator::Output() {
    output_ += process_.readAllStandardOutput();
    return output_;
}

bool DeviceEmulator::WaitForOutput(const QByteArray& text, int ms) {
    return WaitFor([&] { return Output().contains(text); }, ms);
}

void DeviceEmulator::WhenOutput(const QByteArray& text, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this, text, act, done] {
        if (*done || !Output().contains(text)) return;
        *done = true;
        // The flag is already set here because act may run a nested event loop in which more
        // output arrives.
        act();
    });
}

}  // namespace tribolog::test
