// Where the helper windows of the test window go: the press-the-button prompt and the simulator side by side with
// it where the screen has room, never over each other, and over the test window's corners where it has none.
#include "station/ui/window_placement.h"

#include <gtest/gtest.h>

namespace tribolog {
namespace {

struct Screen {
    const char* name;
    QRect area;
};

// The test window's frame and its two helpers' sizes, as the demo station has them.
constexpr QSize kTestWindow{940, 625};
constexpr QSize kPrompt{360, 140};
constexpr QSize kSimulator{192, 296};

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST(WindowPlacement, TwoHelpersBesideTheTestWindowNeverCoverEachOther) {
    for (const Screen& screen : {Screen{"1366x768", {0, 0, 1366, 768}}, Screen{"1600x900", {0, 0, 1600, 900}},
                                 Screen{"1920x1080", {0, 0, 1920, 1080}}, Screen{"1366x740", {0, 28, 1366, 740}}}) {
        for (bool promptFirst : {true, false}) {
            SCOPED_TRACE(std::string(screen.name) + (promptFirst ? ", prompt first" : ", simulator first"));
            QRect testWindow(QPoint(0, 0), kTestWindow);
            testWindow.moveCenter(screen.area.center());
            const QSize first = promptFirst ? kPrompt : kSimulator;
            const QSize second = promptFirst ? kSimulator : kPrompt;
            // As the station shows them: the test window makes room for each helper as it opens.
            testWindow = RoomBeside(testWindow, first, screen.area);
            const QRect one = PlaceWindow(testWindow, first, screen.area, true);
            testWindow = RoomBeside(testWindow, second, screen.area);
            const QRect two = PlaceWindow(testWindow, second, screen.area, true, {one});
            EXPECT_TRUE(screen.area.contains(one)) << Text(one);
            EXPECT_TRUE(screen.area.contains(two)) << Text(two);
            EXPECT_FALSE(one.intersects(two)) << Text(one) << " and " << Text(two);
            EXPECT_FALSE(one.intersects(testWindow)) << Text(one) << " over " << Text(testWindow);
            EXPECT_FALSE(two.intersects(testWindow)) << Text(two) << " over " << Text(testWindow);
        }
    }
}

TEST(WindowPlacement, WithoutRoomBesideTheHelpersTakeTheTestWindowsRightCorners) {
    const QRect screen(0, 0, 1024, 768);
    QRect testWindow(QPoint(0, 0), kTestWindow);
    testWindow.moveCenter(screen.center());
    EXPECT_EQ(RoomBeside(testWindow, kPrompt, screen), testWindow);
    const QRect prompt = PlaceWindow(testWindow, kPrompt, screen, true);
    const QRect simulator = PlaceWindow(testWindow, kSimulator, screen, true, {prompt});
    EXPECT_EQ(prompt.topRight(), testWindow.topRight());
    EXPECT_EQ(simulator.bottomRight(), testWindow.bottomRight());
    EXPECT_FALSE(prompt.intersects(simulator));
}

}  // namespace
}  // namespace tribolog
