// The start-up printer check: a printer that cannot say what it is gets the one problem box.
#include "station/ui/printer_check_window.h"

#include <gtest/gtest.h>

#include "base/printer.h"
#include "support/scripted_user_interface.h"

namespace tribolog {
namespace {

// The start-up check is run against a stub printer that describes itself as the current case
// dictates, while a scripted interface records the boxes. The stub accepts every call and counts
// only ended documents, so the count tells whether the check went as far as ending a job. Verdict,
// count and boxes are compared together for each case.
struct AnsweringPrinter : Printer {
    std::optional<PrinterInfo> info;
    int endDocuments = 0;
    std::optional<PrinterInfo> Info() override { return info; }
    bool SetFontName(const std::string&) override { return true; }
    bool SetFontSize(float) override { return true; }
    bool SetLandscape(bool) override { return true; }
    bool PrintLine(const std::string&) override { return true; }
    bool EndDocument() override {
        ++endDocuments;
        return true;
    }
};

TEST(PrinterCheck, ProblemBoxUnlessDeviceFontAndSizeAreKnown) {
    struct Case {
        const char* name;
        std::optional<PrinterInfo> info;
        bool usable;
    };
    // Apart from the failed query, each refused row spoils one field of the usable row, so a wrong
    // verdict points at that field.
    const Case cases[] = {
        {"usable", PrinterInfo{"Office", "Courier", 10}, true},    {"asking fails", std::nullopt, false},
        {"no device", PrinterInfo{"", "Courier", 10}, false},      {"no font", PrinterInfo{"Office", "", 10}, false},
        {"size zero", PrinterInfo{"Office", "Courier", 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringPrinter printer;
        printer.info = c.info;
        test::ScriptedUserInterface ui;
        EXPECT_EQ(CheckPrinter(printer, ui), c.usable);
        EXPECT_EQ(printer.endDocuments, c.usable ? 1 : 0);
        if (c.usable) {
            EXPECT_TRUE(ui.shown.empty());
        } else {
            // Stops here on an empty list, because the next lines read its first entry.
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].kind, "box");
            EXPECT_EQ(ui.shown[0].text, "Printer problem - Make sure a printer is selected and has the proper driver");
        }
    }
}

}  // namespace
}  // namespace tribolog
