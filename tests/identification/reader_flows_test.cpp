// The serial badge reader flows with byte arrays: bursts and lines become badge numbers, the employee is found
// and handed over, unknown badges and names get their messages.
#include "identification/reader_flows.h"

#include <gtest/gtest.h>

#include "identification/station_fixture.h"

namespace tribolog {
namespace {

class ReaderFlowsTest : public test::StationFixture {
protected:
    void SetUp() override {
        WriteNames(
            {"Roe, Rick, ESD-2:77", "Doe, Jane, ESD-1:001715004", "Hex, Hal, ESD-3:1193046", "Bit, Bea, ESD-4:AB12"});
        ui.shown.clear();
    }
    ReaderHooks Hooks() {
        ReaderHooks hooks;
        hooks.showEntry = [this](const std::string& text) { entries.push_back(text); };
        hooks.readingWanted = [this] { return testWaiting; };
        hooks.closeTestWindow = [this] {
            events.push_back("close");
            testWaiting = false;
        };
        hooks.openTestWindow = [this] {
            events.push_back("open");
            ++testsOpened;
        };
        return hooks;
    }
    // One burst or line as the port delivers it: kinds 3 and 5 through the burst timer, kind 5 reading at the timer.
    void Feed(int number, const std::string& bytes) {
        const ReaderKind kind = ReaderKindFromNumber(number);
        if (reader.Kind() != kind) reader.SetKind(kind);
        const int interval = reader.Receive(reader.ReadsOnReceive() ? bytes : std::string());
        if (interval > 0) reader.BurstTimerFired(kind == ReaderKind::HidRw400 ? bytes : std::string());
    }
    int Selected() const { return station.employees.SelectedEmployee; }

    std::vector<std::string> entries;
    std::vector<std::string> events;
    bool testWaiting = false;
    // Declared after the members its hooks use, so they exist before the reader does and outlive
    // it.
    BadgeReader reader{station, Hooks()};
};

TEST(ReaderLineSettingsTest, EachKindHasItsLine) {
    EXPECT_EQ(ReaderLineSettingsFor(ReaderKind::HidProx).settings, "9600,n,8,1");
    EXPECT_EQ(ReaderLineSettingsFor(ReaderKind::CasiRusco).settings, "19200,n,8,1");
    EXPECT_EQ(ReaderLineSettingsFor(ReaderKind::GeneralRs232).settings, "9600,n,8,1");
    EXPECT_EQ(ReaderLineSettingsFor(ReaderKind::HidRw400).settings, "57600,n,8,1");
    EXPECT_TRUE(ReaderLineSettingsFor(ReaderKind::HidProx).discardNulls);
    EXPECT_TRUE(ReaderLineSettingsFor(ReaderKind::CasiRusco).discardNulls);
    EXPECT_TRUE(ReaderLineSettingsFor(ReaderKind::GeneralRs232).discardNulls);
    EXPECT_FALSE(ReaderLineSettingsFor(ReaderKind::HidRw400).discardNulls);
    EXPECT_TRUE(ReaderLineSettingsFor(ReaderKind::Keyboard).settings.empty());
    EXPECT_TRUE(ReaderLineSettingsFor(ReaderKind::Wedge).settings.empty());
}

TEST_F(ReaderFlowsTest, ReceiveAsksBurstTimerOnlyForBurstKinds) {
    struct Case {
        int kind;
        int interval;
        bool reads;
    } cases[] = {{2, 0, true}, {3, 200, true}, {4, 0, true}, {5, 100, false}};
    for (const Case& c : cases) {
        reader.SetKind(ReaderKindFromNumber(c.kind));
        EXPECT_EQ(reader.ReadsOnReceive(), c.reads) << c.kind;
        EXPECT_EQ(reader.Receive("0"), c.interval) << c.kind;
    }
}

TEST_F(ReaderFlowsTest, ProxReadingsSelectTheEmployeeByBadgeNumber) {
    std::string frame26 = "\xff";  // 1, then 0x123456 as 24 bits, then 1
    // Bits go out from the highest to the lowest. Here F8 stands for 1 and 'A' for 0, other byte
    // values than a clean FF and 80, and the reading must come out the same.
    for (int bit = 23; bit >= 0; --bit) frame26 += (0x123456 >> bit) & 1 ? '\xf8' : 'A';
    frame26 += '\xff';
    // The three-byte row shows the marker bit: 00 01 4D is 0x14D, and without its highest set bit
    // it is 0x4D, or 77, the badge of row 0.
    struct Case {
        const char* name;
        int kind;
        std::string bytes;
        int skip, use;
        int row;
    } cases[] = {
        {"kind 2 hex line", 2, "1A2B3C\r", 0, 24, 1},
        {"kind 2 lower case, blanks, CR LF", 2, " 1a2b3c \r\n", 0, 24, 1},
        {"kind 3 Wiegand frame", 3, frame26, 1, 24, 2},
        {"kind 5 four bytes", 5, std::string("\x02\x12\x34\x56", 4), 0, 24, 2},
        {"kind 5 leading nulls", 5, std::string("\x00\x02\x12\x34\x56", 5), 0, 24, 2},
        {"kind 5 three bytes, top bit cleared", 5, std::string("\x00\x01\x4d", 3), 0, 28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station.config.SkipProxBits = c.skip;
        station.config.UseProxMiddleBits = c.use;
        // Cleared before each case, since several cases expect the same row and a leftover
        // selection would hide a failed lookup.
        station.employees.SelectedEmployee = -1;
        const int opened = testsOpened;
        Feed(c.kind, c.bytes);
        EXPECT_EQ(Selected(), c.row);
        EXPECT_EQ(testsOpened, opened + 1);
        EXPECT_TRUE(reader.ReaderBuffer().empty());
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back(), "");  // the entry box is emptied after the reading
    }
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ReaderFlowsTest, IncompleteReadingsWaitForTheRest) {
    station.config.UseProxMiddleBits = 24;
    // Kind 2 in parts: the digits stand in the entry box until the line end.
    Feed(2, "1A2");
    // Three characters are not yet shown in the entry box; the fourth makes the part "1A2B"
    // appear.
    EXPECT_TRUE(entries.empty());
    Feed(2, "B");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "1A2B");
    EXPECT_EQ(testsOpened, 0);
    Feed(2, "3C\r");
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(testsOpened, 1);

    // A short kind-5 burst is kept and joined to the next one.
    Feed(5, std::string("\x02\x12", 2));
    // Two bytes are too few for a badge. With the next burst they make 02 12 34 56, which is
    // 1193046, the badge of row 2.
    EXPECT_EQ(reader.ReaderBuffer().size(), 2u);
    Feed(5, std::string("\x34\x56", 2));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(testsOpened, 2);

    // So is a short kind-3 burst.
    Feed(3, "AA");
    // Each byte is one bit here, so two of them fall far short of the 24 wanted.
    EXPECT_EQ(reader.ReaderBuffer(), "AA");
    EXPECT_TRUE(ui.shown.empty());
}

// The not-found message window runs its own event loop, and the reader keeps sending meanwhile: a reading that
// completes then is dropped whole, and the start of the next one is kept, so its rest is never taken for a badge.
TEST_F(ReaderFlowsTest, ReadingsDuringAHandOverAreDroppedWholeNeverHalved) {
    station.config.UseProxMiddleBits = 24;
    // Runs while the first badge's message is open, so these bytes reach the reader before the
    // outer Feed has returned.
    ui.onModal = [this] {
        ui.onModal = nullptr;
        Feed(2, "1A2B3C\r1A");
    };
    Feed(2, "00FFFF\r");
    ASSERT_EQ(ui.shown.size(), 1u);  // only the unknown badge's message
    EXPECT_EQ(testsOpened, 0);       // Jane's whole reading that came meanwhile was dropped
    // The finished line is gone but the unfinished "1A" stays. The next part completes it to
    // 1A2B3C, Jane's badge; had "1A" been dropped too, the rest would have been read as a badge of
    // its own.
    EXPECT_EQ(reader.ReaderBuffer(), "1A");
    Feed(2, "2B3C\r");
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(testsOpened, 1);
    EXPECT_EQ(ui.shown.size(), 1u);

    // Kind 3: a burst that completes during the hand-over goes whole.
    ui.onModal = [this] {
        ui.onModal = nullptr;
        // 26 one-bits are enough for a complete reading, so nothing of the burst may be left in
        // the buffer afterwards.
        Feed(3, std::string(26, '\xff'));
    };
    Feed(2, "00FFFF\r");
    EXPECT_TRUE(reader.ReaderBuffer().empty());
}

TEST_F(ReaderFlowsTest, LineThatNeverEndsIsDroppedAtItsLimit) {
    for (int kind : {2, 4}) {
        SCOPED_TRACE(kind);
        reader.SetKind(ReaderKindFromNumber(kind));
        for (int i = 0; i < 40; ++i) reader.Receive("0123456789");
        EXPECT_LE(reader.ReaderBuffer().size(), 256u);
    }
    reader.SetKind(ReaderKind::GeneralRs232);
    reader.Receive(std::string(300, 'x'));
    EXPECT_TRUE(reader.ReaderBuffer().empty());
    Feed(4, "Doe, Jane\r");
    EXPECT_EQ(Selected(), 1);
}

// The decoder reports this burst as dropped, not as incomplete. The buffer must therefore be
// emptied, or the four bytes would be joined to the next badge.
TEST_F(ReaderFlowsTest, QuestionMarkBurstIsDroppedSilently) {
    station.employees.SelectedEmployee = -1;
    Feed(5, "????");
    EXPECT_TRUE(reader.ReaderBuffer().empty());
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(testsOpened, 0);
}

TEST_F(ReaderFlowsTest, UnknownProxBadgeGetsTheRedWindow) {
    station.config.UseProxMiddleBits = 24;
    // The badge flag changes the wording only. 00FFFF is 65535, which nobody in the file has, so
    // both cases end without a selection and without a test.
    struct Case {
        int badgeFlag;
        const char* text;
    } cases[] = {{-1, "Sorry, your ID was not found"}, {0, "Sorry, your Badge# was not found"}};
    for (const Case& c : cases) {
        ui.shown.clear();
        station.config.UseBadgeToIdentifyFlag = c.badgeFlag;
        Feed(2, "00FFFF\r");
        EXPECT_EQ(Selected(), -1);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].kind, "window");
        EXPECT_EQ(ui.shown[0].caption, "Error");
        EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(ui.shown[0].seconds, 0);
        EXPECT_FALSE(ui.shown[0].neutral);
    }
    EXPECT_EQ(testsOpened, 0);

    // A first record "???" takes every badge that matches nobody.
    WriteNames({"Visitor, Any, ???", "Doe, Jane, ESD-1:001715004"});
    ui.shown.clear();
    Feed(2, "00FFFF\r");
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(testsOpened, 1);
}

TEST_F(ReaderFlowsTest, AddedUnknownBadgeIsFoundAgainByItsNumber) {
    station.config.AddUnknownId = 1;
    station.config.DefaultWorkGroup = "ESD";
    station.config.UseProxMiddleBits = 28;
    // The value is 0x11267; clearing its highest set bit leaves 0x1267, which is 4711. The length
    // is given because the first byte is a null.
    const std::string badge4711("\x00\x01\x12\x67", 4);
    ui.yesNoAnswers = {true};
    Feed(5, badge4711);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "yesno");
    // A search limited to position 0 checks that the text starts with this sentence and leaves the
    // rest open. The number is padded to five characters, hence the two blanks before it.
    EXPECT_EQ(ui.shown[0].text.rfind("The badge number  4711 was not found.", 0), 0u);
    const int added = Selected();
    ASSERT_EQ(added, 4);
    // The badge is stored with its padding blank, and the second scan must find it in that form;
    // otherwise the same badge would be offered and added again.
    EXPECT_EQ(Row(added).Badge, " 4711");
    EXPECT_EQ(testsOpened, 1);

    // The next scan of the same badge selects him without another offer.
    ui.shown.clear();
    Feed(5, badge4711);
    EXPECT_EQ(Selected(), added);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(station.employees.EmployeeCount(), 5);
    EXPECT_EQ(testsOpened, 2);
}

TEST_F(ReaderFlowsTest, BlockedEmployeeIsRefusedInTheReaderStyle) {
    station.config.UseProxMiddleBits = 24;
    // The attendance marks hold one character per day, counted from 0. The fixture's 15 March 2004
    // is day 75 of a leap year, so this sets index 74.
    Row(1).Attendance[clock.Today().DayOfYear() - 1] = 'X';
    Feed(2, "1A2B3C\r");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "window");
    EXPECT_FALSE(ui.shown[0].neutral);
    EXPECT_EQ(ui.shown[0].text, "Sorry, your ID has expired, please see system administrator (leave status = X).");

    ui.shown.clear();
    Row(0).Attendance[clock.Today().DayOfYear() - 1] = 'X';
    Feed(4, "Roe, Rick\r");
    ASSERT_EQ(ui.shown.size(), 1u);
    // The same refusal is shown as a neutral two-second window for kind 4, while the hex reader of
    // kind 2 gets one that is not neutral.
    EXPECT_TRUE(ui.shown[0].neutral);
    EXPECT_EQ(ui.shown[0].seconds, 2);
    EXPECT_EQ(testsOpened, 0);
}

TEST_F(ReaderFlowsTest, WaitingTestWindowIsClosedBeforeTheNewBadge) {
    station.config.UseProxMiddleBits = 24;
    testWaiting = true;
    Feed(2, "1A2B3C\r");
    // Both events are recorded in one list, so this checks the order as well: the old window has
    // to be gone before the new test opens.
    EXPECT_EQ(events, (std::vector<std::string>{"close", "open"}));
    EXPECT_EQ(Selected(), 1);
}

// With the badge flag at 0 the line is compared with names, at -1 with badges. Blanks around the
// text, a closing "!" and letter case do not matter, but a part is not enough: "AB1" does not find
// AB12.
TEST_F(ReaderFlowsTest, GeneralReaderMatchesWholeTexts) {
    struct Case {
        const char* name;
        int badgeFlag;
        std::string line;
        int row;
    } cases[] = {
        {"name any case", 0, "doe, jane\r\n", 1},
        {"name with trailing blank and !", 0, "  Roe, Rick!\r", 0},
        {"badge any case", -1, "ab12\r", 3},
        {"badge needs the whole text", -1, "AB1\r", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station.config.UseBadgeToIdentifyFlag = c.badgeFlag;
        station.employees.SelectedEmployee = -1;
        ui.shown.clear();
        Feed(4, c.line);
        EXPECT_EQ(Selected(), c.row);
        EXPECT_TRUE(reader.ReaderBuffer().empty());
    }
    // Three of the four cases match somebody; the unmatched one opens nothing.
    EXPECT_EQ(testsOpened, 3);

    // Incomplete: shown in the entry box, nothing decided.
    entries.clear();
    Feed(4, "Doe,");
    EXPECT_EQ(entries, (std::vector<std::string>{"Doe,"}));
    EXPECT_EQ(reader.ReaderBuffer(), "Doe,");
}

// A general serial reader in each identification mode: the badge mode compares badges, the list mode names; the
// modes whose name speaks of badge numbers find a scanned badge number, and those that take ID numbers an ID.
TEST_F(ReaderFlowsTest, GeneralReaderFindsBadgeNumbersInEveryModeThatNamesThem) {
    struct Case {
        int mode;
        std::string line;
        int row;
    } cases[] = {
        {0, "77\r\n", -1},     {1, "77\r\n", 0},      {2, "77\r\n", 0},      {3, "77\r\n", 0},       {4, "77\r\n", 0},
        {4, "001715004\r", 1}, {4, "doe, jane\r", 1}, {1, "doe, jane\r", 1}, {2, "doe, jane\r", -1}, {3, " 3\r\n", 2},
        {4, " 3\r\n", 2},      {1, " 3\r\n", -1},     {0, "roe, rick\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.line);
        SetMode(c.mode);
        station.employees.SelectedEmployee = -1;
        reader.ClearReaderBuffer();
        Feed(4, c.line);
        EXPECT_EQ(Selected(), c.row);
    }
}

// The configured message is used only when badges identify. With names the wording depends on what
// was sent: "Nobody, Known" is answered as a name in a neutral window, "004711" as a badge.
TEST_F(ReaderFlowsTest, GeneralReaderNotFoundMessages) {
    station.config.UseBadgeToIdentifyFlag = -1;
    station.config.UnknownIdMessage = "Nobody has that badge";
    Feed(4, "9999\r");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "ID not found");
    EXPECT_EQ(ui.shown[0].text, "Nobody has that badge");
    EXPECT_EQ(ui.shown[0].seconds, 4);
    EXPECT_TRUE(ui.shown[0].beep);
    EXPECT_FALSE(ui.shown[0].neutral);

    ui.shown.clear();
    station.config.UseBadgeToIdentifyFlag = 0;
    Feed(4, "Nobody, Known\r");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Sorry, your name was not found,");
    EXPECT_EQ(ui.shown[0].seconds, 2);
    EXPECT_TRUE(ui.shown[0].neutral);
    // A badge number the reader sent is spoken of as a badge.
    ui.shown.clear();
    Feed(4, "004711\r");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Sorry, your Badge# was not found");
    EXPECT_EQ(testsOpened, 0);
    EXPECT_EQ(entries.back(), "");
}

}  // namespace
}  // namespace tribolog
