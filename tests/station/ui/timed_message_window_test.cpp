// The message window's quarter-second rules, driven tick by tick, and MsgBoxT through the real modal loop.
#include "station/ui/timed_message_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "station/station_config.h"
#include "station/ui/qt_user_interface.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// Checks when a message window closes by itself, how often it beeps and whether it offers OK, with
// the window's timer stopped and its tick handler called directly. The table rows drive a bare
// window through a set number of ticks; the later tests check the look it is constructed with and
// send messages through QtUserInterface. Those calls block in a modal loop, so a hook registered
// beforehand inspects and closes the window from inside it, and copies what it saw into locals
// that are checked after the call returns.
struct CloseCase {
    const char* name;
    bool reader;
    int pendingQuarters;  // 0: the caller sets no duration
    bool beep;
    int closesAtTick;  // 0: stays until OK
    int beeps;
};

class TimedMessageWindowClosing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(TimedMessageWindowClosing, ClosesAtTheRightTick) {
    const CloseCase& c = GetParam();
    TimedMessageWindow window(c.reader);
    int beeps = 0;
    window.SetBeeper([&] { ++beeps; });
    window.CloseTimer()->stop();  // ticks come from the test
    // Zero skips the call, so those rows exercise the window's own standard: no limit without a
    // reader, three seconds with one.
    if (c.pendingQuarters) window.SetPendingDuration(c.pendingQuarters);
    window.SetBeep(c.beep);
    window.show();

    // A window that should stay is given 400 ticks, a hundred seconds. The check inside the loop
    // does not apply to it; the visibility check after the loop decides.
    const int ticks = c.closesAtTick ? c.closesAtTick : 400;
    for (int i = 1; i <= ticks; ++i) {
        window.CloseTimer_Timer();
        if (i < c.closesAtTick) {
            ASSERT_TRUE(window.isVisible()) << "closed early at tick " << i;
        }
    }
    EXPECT_EQ(window.isVisible(), c.closesAtTick == 0);
    EXPECT_EQ(beeps, c.beeps);
    // By now the window may be closed, which makes isVisible false for its children; isVisibleTo
    // asks whether the button would show together with its window.
    EXPECT_EQ(window.OKBut()->isVisibleTo(&window), !c.reader);
    EXPECT_EQ(window.OKBut()->isEnabled(), !c.reader);
}

// The window closes on the tick after its count has run out: 3 s are 12 quarters and close at tick
// 13, 48 s are 192 and close at 193. Beeps stop at eight, or sooner when the count is shorter: two
// quarters give two beeps over three ticks.
INSTANTIATE_TEST_SUITE_P(Timing, TimedMessageWindowClosing,
                         ::testing::Values(CloseCase{"KeyboardStandardWaitsForOk", false, 0, true, 0, 8},
                                           CloseCase{"ReaderStandardClosesAfterThreeSeconds", true, 0, true, 13, 8},
                                           CloseCase{"FourSecondsWithoutReader", false, 16, true, 17, 8},
                                           CloseCase{"FourSecondsWithReader", true, 16, true, 17, 8},
                                           CloseCase{"FortyEightSecondsSilent", false, 192, false, 193, 0},
                                           CloseCase{"HalfSecondStillBeepsOnlyWhileCounting", false, 2, true, 3, 2}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(TimedMessageWindow, LoadsInTheRedFormAndOkCloses) {
    TimedMessageWindow window(false);
    EXPECT_EQ(window.windowTitle(), "Error");
    EXPECT_TRUE(window.CloseTimer()->isActive());
    EXPECT_EQ(window.CloseTimer()->interval(), 250);
    EXPECT_TRUE(test::Control<QLabel>(window, "LabelText")->font().bold());
    EXPECT_EQ(test::Control<QLabel>(window, "LabelText")->font().pointSize(), 12);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(176, 0, 0));  // red, with white legible on it
    EXPECT_EQ(test::Control<QLabel>(window, "LabelText")->palette().color(QPalette::WindowText), QColor(Qt::white));
    window.show();
    QTest::mouseClick(window.OKBut(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.CloseTimer()->isActive());
}

TEST(TimedMessageWindow, MsgBoxTOfFortyEightSecondsClosesAtOk) {
    StationConfig config;
    QtUserInterface ui;
    ui.SetStationConfig(&config);
    QString caption, text;
    QColor background, foreground;
    bool okShown = false;
    int pendingTicksSeen = 0;
    test::WhenModalAppears([&](QWidget* w) {
        auto* window = qobject_cast<TimedMessageWindow*>(w);
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        text = test::Control<QLabel>(window, "LabelText")->text();
        okShown = window->OKBut()->isVisible();
        background = window->palette().color(QPalette::Window);
        foreground = test::Control<QLabel>(window, "LabelText")->palette().color(QPalette::WindowText);
        // A few seconds' worth of ticks leave it open; OK closes it.
        window->CloseTimer()->stop();
        // Forty ticks are ten seconds, so a window asked for 48 is still up and the click has to
        // close it.
        for (; pendingTicksSeen < 40; ++pendingTicksSeen) window->CloseTimer_Timer();
        if (window->isVisible()) QTest::mouseClick(window->OKBut(), Qt::LeftButton);
    });
    ui.MsgBoxT("Error writing /x/TRIBOLOG.INI", 48);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(text, "Error writing /x/TRIBOLOG.INI");
    EXPECT_TRUE(okShown);
    EXPECT_EQ(pendingTicksSeen, 40);
    EXPECT_NE(background, QColor(176, 0, 0));  // the neutral form
    EXPECT_EQ(foreground, QColor(Qt::black));
}

TEST(TimedMessageWindow, ReaderStationGetsNoOkButtonThroughTheUserInterface) {
    StationConfig config;
    config.BarCodeFlag = ReaderKind::HidProx;
    QtUserInterface ui;
    ui.SetStationConfig(&config);
    // Starts as true so that the check below fails if the hook never runs.
    bool okShown = true;
    int ticks = 0;
    test::WhenModalAppears([&](QWidget* w) {
        auto* window = qobject_cast<TimedMessageWindow*>(w);
        ASSERT_NE(window, nullptr);
        okShown = window->OKBut()->isVisible();
        window->CloseTimer()->stop();
        // The bound of 100 keeps a window that stays open from hanging the loop. The closing tick
        // is counted too, so the standard three seconds come to 12 + 1 = 13.
        while (window->isVisible() && ticks < 100) {
            window->CloseTimer_Timer();
            ++ticks;
        }
    });
    MessageWindowRequest r;
    r.caption = "Certificate Expired";
    r.text = "x";
    ui.ShowMessageWindow(r);
    EXPECT_FALSE(okShown);
    EXPECT_EQ(ticks, 13);
}

}  // namespace
}  // namespace tribolog
