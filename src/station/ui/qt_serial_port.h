#pragma once
// SerialPort over Qt SerialPort. Port n is the device SITE.INI names in [serial] comN= (else /dev/ttyS<n-1>).
// Receive notifications come from readyRead, on the thread that owns the port: the user-interface thread.

#include <QObject>
#include <QSerialPort>
#include <optional>

#include "base/serial_port.h"
#include "station/site_settings.h"

namespace tribolog {

// "baud,parity,data bits,stop bits" ("9600,N,7,1", "19200,n,8,1"); nullopt when the text is not such settings.
struct SerialLineSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
std::optional<SerialLineSettings> ParseSerialSettings(const std::string& text);

class QtSerialPort final : public QObject, public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(SiteSettings site, QObject* parent = nullptr);
    ~QtSerialPort() override;

    void SetPortNumber(int number) override { portNumber_ = number; }
    int PortNumber() const override { return portNumber_; }
    bool SetSettings(const std::string& settings) override;
    void SetDiscardNulls(bool discard) override { discardNulls_ = discard; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    std::string ReadAll() override;
    bool WriteByte(unsigned char byte) override;
    bool SetDtr(bool on) override;
    void DiscardInput() override;

    // The device the current port number maps to.
    QString DeviceName() const;

private:
    bool ApplyLineSettings();

    SiteSettings site_;
    QSerialPort port_;
    int portNumber_ = 1;
    SerialLineSettings line_;
    bool discardNulls_ = false;
};

}  // namespace tribolog
