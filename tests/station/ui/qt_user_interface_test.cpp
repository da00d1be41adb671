// The Qt user interface: boxes and questions answered through their buttons, texts crossing the code page.
#include "station/ui/qt_user_interface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "support/ui/modal_helpers.h"

namespace tribolog {
namespace {

void Press(QWidget* w, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

TEST(QtUserInterface, MessageBoxShowsCodePageTextAndCaption) {
    QtUserInterface ui;
    QString text, caption;
    test::WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        Press(w, QMessageBox::Ok);
    });
    ui.ShowMessageBox("Caf\xe9 \x80 5", "R\xe9sum\xe9", BoxIcon::Warning);
    EXPECT_EQ(text, QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac 5"));
    EXPECT_EQ(caption, QString::fromUtf8("R\xc3\xa9sum\xc3\xa9"));
}

TEST(QtUserInterface, QuestionsAnswerByTheButtonPressed) {
    QtUserInterface ui;
    const struct {
        QMessageBox::StandardButton press;
        bool yesNo;
        bool expected;
    } cases[] = {{QMessageBox::Yes, true, true},
                 {QMessageBox::No, true, false},
                 {QMessageBox::Ok, false, true},
                 {QMessageBox::Cancel, false, false}};
    for (const auto& c : cases) {
        test::WhenModalAppears([&](QWidget* w) { Press(w, c.press); });
        bool answer = c.yesNo ? ui.AskYesNo("Run Combiner?", "") : ui.AskOkCancel("Try again?", "");
        EXPECT_EQ(answer, c.expected) << c.press;
    }
    // Escape on a Yes/No question is No.
    test::WhenModalAppears([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(ui.AskYesNo("Sure?", ""));
    // Enter takes the default answer: Yes, but No where Yes would destroy something.
    test::WhenModalAppears([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_TRUE(ui.AskYesNo("Print the report?", ""));
    test::WhenModalAppears([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_FALSE(ui.AskYesNoDefaultNo("Delete the report?", ""));
}

TEST(QtUserInterface, InputBoxGivesTextOrNothing) {
    QtUserInterface ui;
    test::WhenModalAppears([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), "3/15/2004");
        dialog->setTextValue(QString::fromUtf8("M\xc3\xbcller"));
        dialog->accept();
    });
    EXPECT_EQ(ui.InputBox("Enter the date", "Daily log", "3/15/2004"), std::optional<std::string>("M\xfcller"));
    test::WhenModalAppears([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui.InputBox("Enter the date", "Daily log", ""), std::nullopt);
}

TEST(QtUserInterface, TitledPasswordPrompt) {
    QtUserInterface ui;
    QString caption;
    test::WhenModalAppears([&](QWidget* w) {
        caption = w->windowTitle();
        QTest::keyClick(w->findChild<QLineEdit*>("PassEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(ui.AskPasswordWithCaption("Enter your test password.", "Test password"), "");
    EXPECT_EQ(caption, "Test password");
}

// A scheduled pass: nobody is there, so every box answers itself after the set time; a person can still answer
// sooner. (Should a box stay, the helper closes it after ten seconds and the test fails on the answer.)
TEST(QtUserInterface, UnattendedBoxesTakeTheirDefaultAnswerByThemselves) {
    QtUserInterface qt;
    UserInterface& ui = qt;
    ui.SetUnattended(1);
    bool stayed = false;
    auto rescue = [&stayed](QWidget* w) {
        QTimer::singleShot(10000, w, [w, &stayed] {
            stayed = true;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                box->button(box->buttons().last() == box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
            } else {
                qobject_cast<QDialog*>(w)->reject();
            }
        });
    };
    test::WhenModalAppears(rescue);
    ui.ShowMessageBox("A report of last year");
    test::WhenModalAppears(rescue);
    EXPECT_TRUE(ui.AskYesNo("Go on?"));
    test::WhenModalAppears(rescue);
    EXPECT_EQ(ui.AskPassword("Password?"), std::nullopt);
    EXPECT_FALSE(stayed);

    ui.SetUnattended(0);  // attended again: the box waits for its button
    test::WhenModalAppears([](QWidget* w) { QTimer::singleShot(1500, w, [w] { Press(w, QMessageBox::No); }); });
    EXPECT_FALSE(ui.AskYesNo("Go on?"));
}

}  // namespace
}  // namespace tribolog
