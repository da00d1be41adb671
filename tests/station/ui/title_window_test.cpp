// The title window closes on a click, any key, its button, or after five seconds.
#include "station/ui/title_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// The title window is checked for its text and default button and then closed in each way it
// offers. Clicks and keys are sent straight to a shown window, which must be hidden at once.
// Closing by time is tested in the real modal loop, with a much shorter delay than the standard
// one.
TEST(TitleWindow, ShowsTheVersionLine) {
    TitleWindow form;
    EXPECT_EQ(form.TitleLabel()->text(), "ISO-9000 ESD Protection Test Log Ver 7.12s");
    EXPECT_TRUE(test::Control<QPushButton>(form, "OkBut")->isDefault());
    EXPECT_EQ(test::Control<QPushButton>(form, "OkBut")->text(), "Ok");
}

TEST(TitleWindow, ClosesOnClickKeyOrButton) {
    // Keys go to the button as well as to the window, and clicks to the picture too, because a
    // child widget receives such events before its parent does.
    const std::vector<std::pair<const char*, std::function<void(TitleWindow&)>>> ways = {
        {"click on the window", [](TitleWindow& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"click on the picture",
         [](TitleWindow& f) {
             QWidget* picture = f.findChild<QWidget*>("TitlePicture");
             QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
         }},
        {"a letter key", [](TitleWindow& f) { QTest::keyClick(&f, Qt::Key_Q); }},
        {"escape", [](TitleWindow& f) { QTest::keyClick(test::Control<QPushButton>(f, "OkBut"), Qt::Key_Escape); }},
        {"a letter on the button",
         [](TitleWindow& f) { QTest::keyClick(test::Control<QPushButton>(f, "OkBut"), Qt::Key_X); }},
        {"the Ok button",
         [](TitleWindow& f) { QTest::mouseClick(test::Control<QPushButton>(f, "OkBut"), Qt::LeftButton); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        // Each way needs a new window, since the one before has been closed.
        TitleWindow form;
        form.show();
        ASSERT_TRUE(form.isVisible());
        act(form);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(TitleWindow, ClosesByItselfAfterItsTime) {
    // 20 milliseconds replace the standard 5000, which the last line checks on a window built
    // without arguments.
    TitleWindow form(nullptr, 20);
    EXPECT_FALSE(form.CloseTimer()->isActive());  // counts from the showing
    // A zero timer fires only once an event loop runs, here inside exec, when the window is
    // already showing.
    QTimer::singleShot(0, &form, [&] { EXPECT_TRUE(form.CloseTimer()->isActive()); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(TitleWindow().CloseTimer()->interval(), 5000);
}

}  // namespace
}  // namespace tribolog
