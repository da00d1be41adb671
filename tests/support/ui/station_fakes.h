#pragma once
// Stand-ins for the tester port and the printer where a test needs to see what the main window asked of them.

#include <optional>
#include <string>
#include <vector>

#include "base/printer.h"
#include "base/serial_port.h"

namespace tribolog::test {

// Records every call as a short word ("number 3", "settings 9600,N,7,1", "open", "dtr on", ...).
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
    bool WriteByte(unsigned char) override { return open; }
    bool SetDtr(bool on) override {
        calls.push_back(on ? "dtr on" : "dtr off");
        return open;
    }
    void DiscardInput() override { calls.push_back("discard"); }
};

class UsablePrinter : public Printer {
public:
    int infoAsked = 0;
    std::optional<PrinterInfo> Info() override {
        ++infoAsked;
        return PrinterInfo{"Office", "Courier", 10};
    }
    bool SetFontName(const std::string&) override { return true; }
    bool SetFontSize(float) override { return true; }
    bool SetLandscape(bool) override { return true; }
    bool PrintLine(const std::string&) override { return true; }
    bool EndDocument() override { return true; }
};

}  // namespace tribolog::test
