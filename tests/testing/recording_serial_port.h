#pragma once
// A SerialPort that records what the station does to it, for checking the result signal step by step.

#include <string>
#include <vector>

#include "base/serial_port.h"
#include "testing/event_waiter.h"

namespace tribolog::test {

class RecordingSerialPort : public SerialPort {
public:
    bool open = true;
    std::vector<std::string> log;  // "byte FF", "dtr 1", "discard", "read", "wait 40"
    void SetPortNumber(int n) override { number_ = n; }
    int PortNumber() const override { return number_; }
    bool SetSettings(const std::string&) override { return true; }
    void SetDiscardNulls(bool) override {}
    bool Open() override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    std::string ReadAll() override {
        log.push_back("read");
        return {};
    }
    bool WriteByte(unsigned char b) override {
        static const char* hex = "0123456789ABCDEF";
        // High half first: 0xC0 gives index 12 and then 0, logged as "byte C0".
        log.push_back(std::string("byte ") + hex[b >> 4] + hex[b & 15]);
        return true;
    }
    bool SetDtr(bool on) override {
        log.push_back(on ? "dtr 1" : "dtr 0");
        return true;
    }
    void DiscardInput() override { log.push_back("discard"); }

private:
    int number_ = 1;
};

class RecordingWaiter : public EventWaiter {
public:
    explicit RecordingWaiter(std::vector<std::string>& log) : log_(log) {}
    // Returns at once, so a test with long waits costs no time.
    void WaitMilliseconds(int ms) override { log_.push_back("wait " + std::to_string(ms)); }

private:
    // Belongs to the port, which must outlive the waiter.
    std::vector<std::string>& log_;
};

}  // namespace tribolog::test
