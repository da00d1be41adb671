#pragma once
// One serial port as the station uses it (tester port Comm1, reader port ProxComm). The Qt backend drives a
// real device; tests script one. Every operation reports failure by its result; none retries.

#include <functional>
#include <string>

namespace tribolog {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual void SetPortNumber(int number) = 0;
    virtual int PortNumber() const = 0;
    // "baud,parity,data bits,stop bits", e.g. "9600,N,7,1"; parity letter in either case.
    virtual bool SetSettings(const std::string& settings) = 0;
    virtual void SetDiscardNulls(bool discard) = 0;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Everything received so far, possibly nothing; never blocks.
    virtual std::string ReadAll() = 0;
    virtual bool WriteByte(unsigned char byte) = 0;
    virtual bool SetDtr(bool on) = 0;
    // Drops what has been received and not read.
    virtual void DiscardInput() = 0;
    // Called on the user-interface thread when characters may have arrived.
    void SetReceiveHandler(std::function<void()> handler) { onReceive_ = std::move(handler); }

protected:
    void NotifyReceive() {
        if (onReceive_) onReceive_();
    }

private:
    std::function<void()> onReceive_;
};

}  // namespace tribolog
