// Typed entry: badge characters, matching by mode and reader kind, fallbacks and the not-found messages.
#include "identification/entry_matching.h"

#include <gtest/gtest.h>

#include "identification/station_fixture.h"
#include "identification/typed_entry.h"

namespace tribolog {
namespace {

// A positive count takes characters from the end, and a positive skip instead sets where the piece
// starts from the left: 4 and 2 give positions 2 to 5, "0012". A negative skip moves the piece
// left from the end, so 4 and -2 give "0123". The piece is held inside the text: skip 6 still
// yields the last four and skip -7 the first four. A negative count takes leading characters, and
// a zero count or one longer than the text returns it whole.
TEST(SelectBadgeCharacters, WedgeRules) {
    struct Case {
        int useLast, skip;
        const char* want;
    } cases[] = {{4, 0, "2345"},      {4, 2, "0012"}, {4, -2, "0123"}, {-3, 0, "000"},       {12, 0, "000012345"},
                 {0, 3, "000012345"}, {4, 6, "2345"}, {4, -7, "0000"}, {-10, 0, "000012345"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SelectBadgeCharacters("000012345", c.useLast, c.skip), c.want) << c.useLast << "," << c.skip;
    }
}

class TypedEntryTest : public test::StationFixture {
protected:
    // The number after the hyphen is the ID number and the one after the colon is the badge. Rows
    // 0 and 4 carry the same two numbers the other way round, and "Doe, Jane" stands in rows 1 and
    // 3, so a wrong search order shows up as a wrong row.
    void SetUp() override {
        WriteNames({"Smyth, Ann, ESD-77:555", "Doe, Jane, ESD-1234", "Brown, Bob, 42", "Doe, Jane, ESD-999",
                    "Late, Larry, ESD-555:77"});
    }
    TypedEntryOutcome Type(const std::string& text) { return HandleTypedEntry(station, text, openTest); }
};

TEST_F(TypedEntryTest, NameModeFindsTypedNameAnyCase) {
    SetMode(4);
    EXPECT_EQ(Type("doe, jane"), TypedEntryOutcome::HandedOver);
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    EXPECT_EQ(testsOpened, 1);

    // The blank after the comma counts: without it the name matches nobody, and the selection made
    // by the entry before is taken back to -1.
    EXPECT_EQ(Type("Doe,Jane"), TypedEntryOutcome::NotFound);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "window");
    EXPECT_EQ(ui.shown[0].caption, "Incorrect entry");
    EXPECT_EQ(ui.shown[0].text, "Sorry, your name was not found");
    EXPECT_EQ(ui.shown[0].seconds, 4);
    EXPECT_TRUE(ui.shown[0].beep);
    EXPECT_FALSE(ui.shown[0].neutral);
    EXPECT_EQ(station.employees.SelectedEmployee, -1);
}

TEST_F(TypedEntryTest, IdModeFindsIdNumberNotWholeId) {
    SetMode(3);
    EXPECT_EQ(Type("1234"), TypedEntryOutcome::HandedOver);
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    EXPECT_EQ(Type("ESD-1234"), TypedEntryOutcome::NotFound);
    EXPECT_EQ(ui.shown.back().caption, "ID not found");
    EXPECT_EQ(ui.shown.back().text,
              station.config.UnknownIdMessage + "\nID numbers are typed without their group: 1234");
    EXPECT_EQ(Type("Smith"), TypedEntryOutcome::NotFound);
    EXPECT_EQ(ui.shown.back().caption, "Incorrect entry");
    EXPECT_EQ(ui.shown.back().text, "Sorry, names are not accepted, please enter your ID#");
}

// The search goes row by row and tries the mode's rules on a row before moving on. In mode 4 "555"
// is row 0's badge and row 4's ID number, and row 0 wins; trying ID numbers over the whole table
// first would give row 4. Mode 2 passes over row 0's ID number 77, because that row has a badge of
// its own.
TEST_F(TypedEntryTest, FirstRowInTableOrderWinsAcrossRules) {
    // Row 0: ID number 77, badge 555. Row 4: ID number 555, badge 77.
    struct Case {
        int mode;
        const char* entry;
        int row;
    } cases[] = {{4, "77", 0}, {4, "555", 0}, {2, "77", 4}, {2, "555", 0}, {3, "77", 0}, {4, "late, larry", 4}};
    for (const auto& c : cases) {
        SetMode(c.mode);
        EXPECT_EQ(Type(c.entry), TypedEntryOutcome::HandedOver) << c.mode << " " << c.entry;
        EXPECT_EQ(station.employees.SelectedEmployee, c.row) << c.mode << " " << c.entry;
    }
}

TEST_F(TypedEntryTest, WedgeReaderUsesSelectedCharacters) {
    SetMode(2);
    station.config.BarCodeFlag = ReaderKind::Wedge;
    station.config.BarcodeUseLastChars = 4;
    EXPECT_EQ(Type("000001234"), TypedEntryOutcome::HandedOver);
    EXPECT_EQ(station.employees.SelectedEmployee, 1);
    // A serial reader kind types nothing here that is cut.
    station.config.BarCodeFlag = ReaderKind::GeneralRs232;
    EXPECT_EQ(Type("000001234"), TypedEntryOutcome::NotFound);
}

// In modes 1 and 4 a comma makes the entry a name even with a digit in it ("Smith, 9"), while a
// digit without a comma makes it a badge number ("x9").
TEST_F(TypedEntryTest, NotFoundMessagesByMode) {
    struct Case {
        int mode;
        const char* entry;
        const char* caption;
        const char* text;  // nullptr: UnknownIdMessage
    } cases[] = {
        {2, "Smith", "Incorrect entry", "Sorry, names are not accepted, please enter your badge#"},
        {2, "9999", "Badge# not found", nullptr},
        {3, "Smith", "Incorrect entry", "Sorry, names are not accepted, please enter your ID#"},
        {3, "9999", "ID not found", nullptr},
        {1, "Smith", "Incorrect entry", "Sorry, your name was not found"},
        {1, "9999", "Incorrect entry", "Sorry, your Badge# was not found"},
        {4, "Smith, 9", "Incorrect entry", "Sorry, your name was not found"},
        {4, "x9", "Incorrect entry", "Sorry, your Badge# was not found"},
    };
    station.config.UnknownIdMessage = "Ask at the desk";
    for (const auto& c : cases) {
        SetMode(c.mode);
        ui.shown.clear();
        EXPECT_EQ(Type(c.entry), TypedEntryOutcome::NotFound);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, c.caption) << c.mode << " " << c.entry;
        EXPECT_EQ(ui.shown[0].text, c.text ? c.text : "Ask at the desk") << c.mode << " " << c.entry;
    }
    EXPECT_EQ(Type(""), TypedEntryOutcome::Ignored);
}

// Every typing mode takes badge numbers, as its name says, also at a station whose badges come from a serial
// reader: a badge number typed there is found in each of them.
TEST_F(TypedEntryTest, TypedBadgeNumbersAreFoundInEveryTypingModeWithASerialReader) {
    for (int kind : {2, 3, 4, 5}) {
        for (int mode : {1, 2, 3, 4}) {
            SetMode(mode);
            station.config.BarCodeFlag = ReaderKindFromNumber(kind);
            station.employees.SelectedEmployee = -1;
            EXPECT_EQ(Type("555"), TypedEntryOutcome::HandedOver) << "kind " << kind << " mode " << mode;
            EXPECT_EQ(station.employees.SelectedEmployee, 0) << "kind " << kind << " mode " << mode;
        }
    }
}

// An ID typed with its group, as the reports print it, is not an ID number; where IDs are taken the message says
// how to type it.
TEST_F(TypedEntryTest, AnIdTypedWithItsGroupIsToldHowIdsAreTyped) {
    struct Case {
        int mode;
        const char* entry;
        const char* text;
    } cases[] = {
        {4, "ESD-1234", "Sorry, your Badge# was not found\nID numbers are typed without their group: 1234"},
        {4, "esd-999", "Sorry, your Badge# was not found\nID numbers are typed without their group: 999"},
        {3, "ESD-1234", "Ask at the desk\nID numbers are typed without their group: 1234"},
        {4, "ESD-4711", "Sorry, your Badge# was not found"},  // nobody's ID: nothing to point to
        {1, "ESD-1234", "Sorry, your Badge# was not found"},  // names and badges only: IDs are not taken
        {2, "ESD-1234", "Ask at the desk"},
    };
    station.config.UnknownIdMessage = "Ask at the desk";
    for (const auto& c : cases) {
        SetMode(c.mode);
        ui.shown.clear();
        EXPECT_EQ(Type(c.entry), TypedEntryOutcome::NotFound) << c.mode << " " << c.entry;
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, c.text) << c.mode << " " << c.entry;
    }
}

TEST_F(TypedEntryTest, CatchAllFirstRecordUnlessBadgeIsAdded) {
    WriteNames({"Visitor, Any, ???", "Doe, Jane, ESD-1234"});
    SetMode(2);
    EXPECT_EQ(Type("Smith"), TypedEntryOutcome::HandedOver);
    EXPECT_EQ(station.employees.SelectedEmployee, 0);
    EXPECT_EQ(Type("5555"), TypedEntryOutcome::HandedOver);
    EXPECT_EQ(station.employees.SelectedEmployee, 0);

    station.config.AddUnknownId = 1;
    ui.yesNoAnswers = {false};
    EXPECT_EQ(Type("5555"), TypedEntryOutcome::NotFound);
    EXPECT_EQ(ui.shown.front().text, "The badge number 5555 was not found.\nAdd it to the list?");
    EXPECT_EQ(ui.shown.back().caption, "Badge# not found");
    ui.shown.clear();
    EXPECT_EQ(Type("5555"), TypedEntryOutcome::HandedOver);  // the script answers Yes from now on
    // The two records in the file are rows 0 and 1, so the added one is appended as row 2.
    EXPECT_EQ(station.employees.SelectedEmployee, 2);
    EXPECT_EQ(Row(2).FullName, "5555, Number");
}

}  // namespace
}  // namespace tribolog
