#pragma once
// Stand-ins for the tester port and the printer where a test needs to see what the main window asked of them.

#include <optional>
#include <string>
#include <vector>

#include "base/printer.h"
#include "support/recording_serial_port.h"

namespace tribolog::test {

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
