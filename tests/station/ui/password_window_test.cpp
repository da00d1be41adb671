// The password window through the user interface: typed text, OK without typing, cancel, and the code page.
#include "station/ui/password_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "station/ui/qt_user_interface.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// The expected value keeps two outcomes apart: an empty string means OK with nothing typed, while
// nullopt means the window was cancelled.
struct PasswordCase {
    const char* name;
    std::function<void(PasswordWindow*)> act;
    std::optional<std::string> expected;
};

class AskPasswordCases : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(AskPasswordCases, GivesTheEntry) {
    QtUserInterface ui;
    QString prompt;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // Has to be set up before AskPassword, which does not return until the window closes. The
    // timer fires inside the window's own event loop and runs this code there.
    test::WhenModalAppears([&](QWidget* w) {
        auto* form = qobject_cast<PasswordWindow*>(w);
        ASSERT_NE(form, nullptr);
        // Prompt and echo mode are copied out while the window is up, and checked after the call
        // has returned. The action comes last because it closes the window.
        prompt = test::Control<QLabel>(form, "PasswordWindowLabel")->text();
        echo = test::Control<QLineEdit>(form, "PassEdit")->echoMode();
        GetParam().act(form);
    });
    EXPECT_EQ(ui.AskPassword("Please enter the Administrator password."), GetParam().expected);
    EXPECT_EQ(prompt, "Please enter the Administrator password.");
    EXPECT_EQ(echo, QLineEdit::Password);
}

// The last argument turns each row's name into the test name, so the names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, AskPasswordCases,
    ::testing::Values(
        PasswordCase{
            "OkWithoutTypingIsEmpty",
            [](PasswordWindow* f) { QTest::mouseClick(test::Control<QPushButton>(f, "PassOKBut"), Qt::LeftButton); },
            ""},
        PasswordCase{"EnterActsAsOk",
                     [](PasswordWindow* f) {
                         QTest::keyClicks(test::Control<QLineEdit>(f, "PassEdit"), "s3cret");
                         QTest::keyClick(test::Control<QLineEdit>(f, "PassEdit"), Qt::Key_Return);
                     },
                     "s3cret"},
        PasswordCase{"TypedAndErasedIsEmpty",
                     [](PasswordWindow* f) {
                         QTest::keyClicks(test::Control<QLineEdit>(f, "PassEdit"), "ab");
                         // Two backspaces undo the two typed letters; a box that was edited and
                         // emptied must give the same result as one left alone.
                         QTest::keyClick(test::Control<QLineEdit>(f, "PassEdit"), Qt::Key_Backspace);
                         QTest::keyClick(test::Control<QLineEdit>(f, "PassEdit"), Qt::Key_Backspace);
                         QTest::mouseClick(test::Control<QPushButton>(f, "PassOKBut"), Qt::LeftButton);
                     },
                     ""},
        PasswordCase{"CancelAfterTyping",
                     [](PasswordWindow* f) {
                         // Text is typed first to show that cancelling discards it and does not
                         // hand it back.
                         QTest::keyClicks(test::Control<QLineEdit>(f, "PassEdit"), "abc");
                         QTest::mouseClick(test::Control<QPushButton>(f, "PassCancelBut"), Qt::LeftButton);
                     },
                     std::nullopt},
        PasswordCase{
            "EscapeCancels",
            [](PasswordWindow* f) { QTest::keyClick(test::Control<QLineEdit>(f, "PassEdit"), Qt::Key_Escape); },
            std::nullopt},
        PasswordCase{"AccentsArriveInTheCodePage",
                     [](PasswordWindow* f) {
                         // The two UTF-8 bytes C3 A9 are one accented letter, which must come back
                         // as the single byte E9 of the Windows code page. The text is set
                         // directly, so the test needs no accented key.
                         test::Control<QLineEdit>(f, "PassEdit")->setText(QString::fromUtf8("caf\xc3\xa9"));
                         QTest::mouseClick(test::Control<QPushButton>(f, "PassOKBut"), Qt::LeftButton);
                     },
                     "caf\xe9"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Looks at a window that was built but not run: it has a general prompt of its own, which
// AskPassword replaces with the caller's. The "&" marks the shortcut letter of a button.
TEST(PasswordWindow, Layout) {
    PasswordWindow form;
    EXPECT_EQ(form.windowTitle(), "Password");
    EXPECT_EQ(test::Control<QLabel>(form, "PasswordWindowLabel")->text(), "Please enter the password.");
    EXPECT_EQ(test::Control<QPushButton>(form, "PassOKBut")->text(), "&OK");
    EXPECT_EQ(test::Control<QPushButton>(form, "PassCancelBut")->text(), "&Cancel");
}

}  // namespace
}  // namespace tribolog
