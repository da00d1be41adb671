#pragma once
// SerialPort over a termios device, for the programs without windows (tribolog-cli's tester verification). Port n
// is the device SITE.INI names in [serial] comN= (else /dev/ttyS<n-1>), as for the station's Qt port. There is no
// event loop: the caller waits for characters with WaitForInput.

#include <string>

#include "base/serial_port.h"
#include "station/site_settings.h"

namespace tribolog {

class TermiosSerialPort final : public SerialPort {
public:
    explicit TermiosSerialPort(SiteSettings site) : site_(std::move(site)) {}
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    void SetPortNumber(int number) override { portNumber_ = number; }
    int PortNumber() const override { return portNumber_; }
    bool SetSettings(const std::string& settings) override;
    void SetDiscardNulls(bool discard) override { discardNulls_ = discard; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    std::string ReadAll() override;
    bool WriteByte(unsigned char byte) override;
    bool SetDtr(bool on) override;
    void DiscardInput() override;

    // Waits up to `ms` for characters; true when some are waiting.
    bool WaitForInput(int ms);
    std::string DeviceName() const { return site_.SerialDevice(portNumber_); }

private:
    bool ApplySettings();

    SiteSettings site_;
    int portNumber_ = 1;
    std::string settings_ = "9600,N,8,1";
    bool discardNulls_ = false;
    int fd_ = -1;
};

}  // namespace tribolog
