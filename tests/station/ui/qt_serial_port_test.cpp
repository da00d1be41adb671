// The real QtSerialPort on a pseudo-terminal: the test holds the master side, as a tester would hold the line.
#include "station/ui/qt_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QTest>

#include "support/pseudo_terminal.h"

namespace tribolog {
namespace {

using test::PseudoTerminal;

// A serial port is opened on the slave end of a pseudo-terminal while the test sends and receives
// on the other end. Arriving bytes are announced through the receive handler, which appends them
// to one shared string, so the tests wait with the event loop running instead of blocking. The
// port number must be set before opening, as it selects the com3 entry of the settings. The parser
// of the settings text is tested on its own, without a device.
struct QtSerialPortTest : ::testing::Test {
    PseudoTerminal pty;
    std::unique_ptr<QtSerialPort> port;
    int notifications = 0;
    std::string received;

    // The port is made here and not as a plain member because it needs the terminal's name, which
    // is used only after the terminal is known to be good.
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        port = std::make_unique<QtSerialPort>(SiteSettings::FromText("[serial]\ncom3=" + pty.SlaveName() + "\n"));
        port->SetPortNumber(3);
        port->SetReceiveHandler([this] {
            ++notifications;
            received += port->ReadAll();
        });
    }
    bool WaitForReceived(size_t size) {
        return QTest::qWaitFor([&] { return received.size() >= size; }, 3000);
    }
};

TEST_F(QtSerialPortTest, BytesTravelBothWaysUnchanged) {
    ASSERT_TRUE(port->SetSettings("9600,n,8,1"));
    ASSERT_TRUE(port->Open());
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->DeviceName().toStdString(), pty.SlaveName());

    // The length is given because a plain C string would end at the zero byte. The text has 25
    // bytes, and the 26th is the literal's own closing zero, so zeros are sent in two places.
    const std::string reading = std::string("W 1.23E+06 L 9.99E+07\r\x00\xff\x80", 26);
    pty.Send(reading);
    ASSERT_TRUE(WaitForReceived(reading.size()));
    EXPECT_EQ(received, reading);
    // The bytes may arrive in several pieces, so the number of notifications is not fixed.
    EXPECT_GE(notifications, 1);

    for (unsigned char code : {0x41, 0x00, 0xff}) ASSERT_TRUE(port->WriteByte(code));
    EXPECT_EQ(pty.Receive(), std::string("\x41\x00\xff", 3));
    port->Close();
    EXPECT_FALSE(port->IsOpen());
    EXPECT_FALSE(port->WriteByte(0x41));
    EXPECT_EQ(port->ReadAll(), "");
}

TEST_F(QtSerialPortTest, NullBytesAreDroppedWhenAsked) {
    ASSERT_TRUE(port->SetSettings("19200,N,8,1"));
    port->SetDiscardNulls(true);
    ASSERT_TRUE(port->Open());
    // The literal is split so that the digits after \x00 are not read as part of the escape. Of
    // the 9 bytes sent, 2 are zeros, which leaves 7.
    pty.Send(
        std::string("\x00"
                    "1A2B\x00"
                    "3C\r",
                    9));
    ASSERT_TRUE(WaitForReceived(7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == "1A2B3C\r"; }, 500));
    EXPECT_EQ(received, "1A2B3C\r");
}

// The tester's framing (7 data bits) on a pseudo-terminal, which carries plain bytes: the port opens, and opens
// again after a close, and DTR reports success.
TEST_F(QtSerialPortTest, TesterLineOnAPseudoTerminalOpensAndDtrIsASilentSuccess) {
    ASSERT_TRUE(port->SetSettings("9600,N,7,1"));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(port->Open()) << "round " << round;
        EXPECT_TRUE(port->SetDtr(true));
        EXPECT_TRUE(port->SetDtr(false));
        pty.Send("W");
        // The received text is not cleared between rounds, so round 0 waits for one byte and round
        // 1 for two.
        ASSERT_TRUE(WaitForReceived(round + 1));
        port->Close();
    }
    EXPECT_EQ(received, "WW");
    EXPECT_FALSE(port->SetDtr(true));  // a closed port does fail
}

TEST_F(QtSerialPortTest, DiscardDropsWhatArrivedBefore) {
    // Without a handler nobody reads the bytes on arrival, so they are still waiting when the
    // discard comes.
    port->SetReceiveHandler(nullptr);
    ASSERT_TRUE(port->Open());
    pty.Send("stale");
    // Lets "stale" reach the port first; if it came after the discard it would be read as new
    // input.
    QTest::qWait(200);
    port->DiscardInput();
    EXPECT_EQ(port->ReadAll(), "");
    pty.Send("fresh");
    // The condition does the reading itself and adds up the pieces. Any leftover of "stale" would
    // keep the text from ever matching.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (received += port->ReadAll()) == "fresh"; }, 3000)) << received;
}

TEST_F(QtSerialPortTest, OpenFailsForAMissingDeviceAndTwice) {
    QtSerialPort missing(SiteSettings::FromText("[serial]\ncom1=/dev/does-not-exist-tribolog\n"));
    missing.SetPortNumber(1);
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(port->SetSettings("9600,X,8,1"));
    ASSERT_TRUE(port->Open());
    // The second open is refused but must leave the first one standing.
    EXPECT_FALSE(port->Open());
    EXPECT_TRUE(port->IsOpen());
}

TEST(SerialSettings, ParsesTheSettingsText) {
    struct Case {
        const char* text;
        bool valid;
        qint32 baud;
        QSerialPort::Parity parity;
        QSerialPort::DataBits bits;
    };
    // The valid rows cover both letter cases, blanks around the fields and 1.5 stop bits. The
    // refused rows cover a missing field, one bad value for each field in turn, and an empty text.
    const Case cases[] = {
        {"9600,N,7,1", true, 9600, QSerialPort::NoParity, QSerialPort::Data7},
        {"57600,n,8,1", true, 57600, QSerialPort::NoParity, QSerialPort::Data8},
        {"1200,e,7,2", true, 1200, QSerialPort::EvenParity, QSerialPort::Data7},
        {"9600, o , 8 , 1.5", true, 9600, QSerialPort::OddParity, QSerialPort::Data8},
        {"9600,N,7", false, 0, {}, {}},
        {"fast,N,8,1", false, 0, {}, {}},
        {"9600,Q,8,1", false, 0, {}, {}},
        {"9600,N,9,1", false, 0, {}, {}},
        {"9600,N,8,3", false, 0, {}, {}},
        {"", false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        auto parsed = ParseSerialSettings(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        // A refused text has no values to compare, and reading an empty optional is undefined.
        if (!parsed) continue;
        EXPECT_EQ(parsed->baudRate, c.baud) << c.text;
        EXPECT_EQ(parsed->parity, c.parity) << c.text;
        EXPECT_EQ(parsed->dataBits, c.bits) << c.text;
    }
}

}  // namespace
}  // namespace tribolog
