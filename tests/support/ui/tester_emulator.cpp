/*
 * Runs a tester emulator as a child process, sending it readings as lines on standard input and
 * collecting what it prints. WaitFor keeps Qt's events running, so that QProcess can take in
 * output meanwhile.
 */
#include "support/ui/tester_emulator.h"

#include <QTest>

namespace tribolog::test {

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        QTest::qWait(10);
    }
    return done();
}

TesterEmulator::~TesterEmulator() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool TesterEmulator::Start(const QString& program, const QStringList& arguments) {
    process_.start(program, arguments);
    if (!process_.waitForStarted(5000)) return false;
    if (!WaitFor([this] { return process_.canReadLine(); })) return false;
    // The newline that ends the line must go before the path can serve as a device name.
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
    return device_.rfind("/dev/", 0) == 0;
}

void TesterEmulator::Send(const std::string& reading) {
    process_.write(QByteArray::fromStdString(reading + "\n"));
}

QByteArray TesterEmulator::Output() {
    // Reading empties the process's buffer, so output_ keeps the earlier text for later searches.
    output_ += process_.readAllStandardOutput();
    return output_;
}

bool TesterEmulator::WaitForOutput(const QByteArray& text, int ms) {
    return WaitFor([&] { return Output().contains(text); }, ms);
}

}  // namespace tribolog::test
