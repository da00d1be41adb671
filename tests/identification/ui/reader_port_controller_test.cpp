// The reader port controller over the real QtSerialPort on a pseudo-terminal: the test holds the master side, as
// the badge reader would hold the line, and the bursts go through the real port, receive events and the burst timer.
#include "identification/ui/reader_port_controller.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>

#include "identification/station_fixture.h"
#include "station/ui/qt_serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/ui/device_emulator.h"

namespace tribolog {
namespace {

using test::PseudoTerminal;

class ReaderPortControllerTest : public test::StationFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        WriteNames({"Roe, Rick, ESD-2:77", "Hex, Hal, ESD-3:1193046", "Doe, Jane, ESD-1:001715004"});
        ui.shown.clear();
        station.config.ProximityComport = 4;
        station.config.UseProxMiddleBits = 24;
        port = std::make_unique<QtSerialPort>(
            SiteSettings::FromText("[serial]\ncom4=" + pty.SlaveName() + "\ncom9=/nonexistent/ttyReader\n"));
        ReaderHooks hooks;
        hooks.showEntry = [this](const std::string& text) { entries.push_back(text); };
        hooks.readingWanted = [] { return false; };
        hooks.closeTestWindow = [] {};
        hooks.openTestWindow = [this] {
            opened.push_back(station.employees.SelectedEmployee);
            ++testsOpened;
        };
        controller = std::make_unique<ReaderPortController>(station, port.get(), &burstTimer, std::move(hooks));
    }
    void TearDown() override { controller.reset(); }

    PseudoTerminal pty;
    QTimer burstTimer;
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<ReaderPortController> controller;
    std::vector<std::string> entries;
    std::vector<int> opened;
};

TEST_F(ReaderPortControllerTest, RW400BurstSelectsTheEmployeeAndHandsOver) {
    station.config.BarCodeFlag = ReaderKind::HidRw400;
    controller->OpenReaderPort();
    ASSERT_TRUE(port->IsOpen());
    EXPECT_EQ(port->DeviceName().toStdString(), pty.SlaveName());

    pty.Send(std::string("\x02\x12\x34\x56", 4));
    ASSERT_TRUE(test::WaitFor([&] { return testsOpened == 1; }));
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(controller->Reader().ReaderBuffer().empty());
    EXPECT_FALSE(burstTimer.isActive());
    // The port was reopened after the burst and still takes the next one.
    EXPECT_TRUE(port->IsOpen());
    pty.Send(std::string("\x00\x01\x00\x4d", 4));
    ASSERT_TRUE(test::WaitFor([&] { return testsOpened == 2; }));
    EXPECT_EQ(opened, (std::vector<int>{1, 0}));
}

TEST_F(ReaderPortControllerTest, ProxLineInPartsSelectsTheEmployee) {
    station.config.BarCodeFlag = ReaderKind::HidProx;
    controller->OpenReaderPort();
    ASSERT_TRUE(port->IsOpen());
    // Null bytes on the line are dropped by the port for this kind.
    pty.Send(std::string("1A2\0B", 5));
    ASSERT_TRUE(test::WaitFor([&] { return !entries.empty() && entries.back() == "1A2B"; }));
    EXPECT_EQ(testsOpened, 0);
    pty.Send("3C\r");
    ASSERT_TRUE(test::WaitFor([&] { return testsOpened == 1; }));
    EXPECT_EQ(opened, std::vector<int>{2});
    EXPECT_EQ(entries.back(), "");
}

TEST_F(ReaderPortControllerTest, KeyboardKindsLeaveThePortClosed) {
    station.config.BarCodeFlag = ReaderKind::HidRw400;
    controller->OpenReaderPort();
    ASSERT_TRUE(port->IsOpen());
    station.config.BarCodeFlag = ReaderKind::Wedge;
    controller->OpenReaderPort();
    EXPECT_FALSE(port->IsOpen());
    // A port that does not exist stays closed without a message.
    station.config.BarCodeFlag = ReaderKind::HidProx;
    station.config.ProximityComport = 9;
    controller->OpenReaderPort();
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace tribolog
