// The identification controller on a real QListWidget and QLineEdit, driven by QTest keys and mouse.
#include "identification/ui/identification_controller.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "identification/station_fixture.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {
namespace {

class IdentificationControllerTest : public test::StationFixture {
protected:
    void SetUp() override {
        list.resize(800, 300);
        controller = std::make_unique<IdentificationController>(station, &list, &entry, openTest);
        std::vector<std::string> names = {"Doe, Jane, ESD-1234", "Smith, Al, ESD-5"};
        // Adds 23 workers to the two named ones, giving 25 rows, so that a two-digit line number
        // can be typed.
        for (int i = 3; i <= 25; ++i) names.push_back("Worker" + std::to_string(i) + ", Bee, " + std::to_string(i));
        WriteNames(names);
    }
    void Type(const QString& text) {
        QTest::keyClicks(&entry, text);
        QTest::keyClick(&entry, Qt::Key_Return);
    }

    QListWidget list;
    QLineEdit entry;
    // Declared after the widgets so that it is destroyed before them, as it holds pointers to
    // both.
    std::unique_ptr<IdentificationController> controller;
};

TEST_F(IdentificationControllerTest, LoadFillsTheListInFourColumns) {
    ASSERT_EQ(list.count(), 25);
    EXPECT_EQ(list.item(0)->text(), QString("   1. Doe, Jane"));
    EXPECT_EQ(list.item(24)->text(), QString("  25. Worker25, Bee"));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(station.employees.SelectedEmployee, 0);
    // Qt holds back resize events while a widget is hidden, so the list is shown before its column
    // width is checked.
    list.show();
    list.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(list.gridSize().width(), list.viewport()->width() / 4);
    list.hide();
}

TEST_F(IdentificationControllerTest, TypedNameAndIdByMode) {
    SetMode(4);
    Type("doe, jane");
    EXPECT_EQ(testsOpened, 1);
    EXPECT_EQ(station.employees.SelectedEmployee, 0);
    EXPECT_TRUE(entry.text().isEmpty());

    // Mode 3 turns the name flag off and leaves the ID flag on, so "1234" still opens a test but
    // "Smith" is refused and the count stays at 2.
    SetMode(3);
    Type("1234");
    EXPECT_EQ(testsOpened, 2);
    Type("Smith");
    EXPECT_EQ(testsOpened, 2);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().caption, "Incorrect entry");
    EXPECT_EQ(ui.shown.back().text, "Sorry, names are not accepted, please enter your ID#");
    EXPECT_TRUE(entry.text().isEmpty());
    // An empty box ignores Enter.
    ui.shown.clear();
    QTest::keyClick(&entry, Qt::Key_Return);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(IdentificationControllerTest, ListDigitsPickALineAndEnterHandsOver) {
    QTest::keyClick(&list, Qt::Key_2);
    EXPECT_EQ(list.currentRow(), 1);
    // The digits add up to one number: 2 selects row 1, then 5 makes it 25 and selects row 24.
    QTest::keyClick(&list, Qt::Key_5);
    EXPECT_EQ(list.currentRow(), 24);
    EXPECT_EQ(station.employees.SelectedEmployee, 24);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(testsOpened, 1);
    // Enter has cleared the typed number, so the next digit would start a new one.
    EXPECT_EQ(controller->Keys().ListTypedNumber(), 0);

    // Typing a name moves to the first match; the arrow keys move as usual.
    QTest::keyClicks(&list, "smi");
    EXPECT_EQ(list.currentRow(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(station.employees.SelectedEmployee, 2);
}

TEST_F(IdentificationControllerTest, ReaderEnterRightAfterATestIsIgnored) {
    station.config.BarCodeFlag = ReaderKind::Wedge;
    controller->TestWindowClosed();
    // Press and release are sent apart so the count can be checked while the key is still down;
    // the next full click counts again.
    QTest::keyPress(&list, Qt::Key_Return);
    EXPECT_EQ(testsOpened, 0);
    QTest::keyRelease(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(testsOpened, 1);
}

TEST_F(IdentificationControllerTest, MouseReleaseOnANameHandsItOver) {
    list.show();
    QApplication::processEvents();
    QListWidgetItem* item = list.item(1);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    EXPECT_EQ(testsOpened, 1);
    list.hide();
}

TEST_F(IdentificationControllerTest, BlockedAndExpiredAreRefusedFromTheList) {
    // Attendance holds one character per day from index 0: 15 March 2004 is day 31 + 29 + 15 = 75,
    // hence index 74.
    Row(0).Attendance[clock.Today().DayOfYear() - 1] = 'X';
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "box");
    EXPECT_EQ(ui.shown[0].text, "Sorry, your ID has expired, please see system administrator (leave status = X).");

    station.config.CertExpiredAccess = 1;
    // Expired since yesterday, 14 March; row 0 stays blocked, so the final count of 0 covers both
    // refusals.
    Row(1).CertExpiration = clock.Today().AddDays(-1);
    QTest::keyClick(&list, Qt::Key_2);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(ui.shown.back().caption, "Certificate Expired");
    EXPECT_EQ(testsOpened, 0);
}

TEST_F(IdentificationControllerTest, HiddenCardNumbersAreStillEntered) {
    station.config.DontShowCardNumbers = -1;
    controller->ApplyDontShowCardNumbers();
    // Text in the background colour can't be seen, yet the box still holds it, so the number typed
    // below is found.
    EXPECT_EQ(entry.palette().color(QPalette::Text), entry.palette().color(QPalette::Base));
    SetMode(2);
    Type("1234");
    EXPECT_EQ(testsOpened, 1);
    station.config.DontShowCardNumbers = 0;
    controller->ApplyDontShowCardNumbers();
    EXPECT_EQ(entry.palette().color(QPalette::Text), QColor(Qt::black));
}

}  // namespace
}  // namespace tribolog
