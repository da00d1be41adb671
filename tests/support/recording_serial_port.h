#pragma once
// A tester port that records what the station does to it, for tests of the result signal and of the main window.

#include <string>
#include <vector>

#include "base/serial_port.h"

namespace tribolog::test {

// Records every call as a short word ("number 3", "settings 9600,N,7,1", "open", "byte FF", "dtr on", ...).
class RecordingSerialPort : public SerialPort {
public:
    bool opens = true;
    bool open = false;
    int number = 0;
    std::vector<std::string> calls;

    void SetPortNumber(int n) override {
        number = n;
        calls.push_back("number " + std::to_string(n));
    }
    int PortNumber() const override { return number; }
    bool SetSettings(const std::string& settings) override {
        calls.push_back("settings " + settings);
        return true;
    }
    void SetDiscardNulls(bool) override {}
    bool Open() override {
        calls.push_back("open");
        open = opens;
        return opens;
    }
    void Close() override {
        calls.push_back("close");
        open = false;
    }
    bool IsOpen() const override { return open; }
    std::string ReadAll() override {
        calls.push_back("read");
        return {};
    }
    bool WriteByte(unsigned char b) override {
        static const char* hex = "0123456789ABCDEF";
        calls.push_back(std::string("byte ") + hex[b >> 4] + hex[b & 15]);
        return open;
    }
    bool SetDtr(bool on) override {
        calls.push_back(on ? "dtr on" : "dtr off");
        return open;
    }
    void DiscardInput() override { calls.push_back("discard"); }
};

}  // namespace tribolog::test
