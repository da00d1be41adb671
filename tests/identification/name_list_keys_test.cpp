// The name list's keyboard: line numbers, incremental name search, Enter and the reader's stray Enter.
#include "identification/name_list_keys.h"

#include <gtest/gtest.h>

namespace tribolog {
namespace {

EmployeeTable Names(std::vector<std::string> names) {
    EmployeeTable t;
    for (auto& n : names) {
        EmployeeRecord r;
        r.FullName = n;
        t.rows.push_back(r);
    }
    return t;
}

EmployeeTable Count(int n) {
    return Names(std::vector<std::string>(static_cast<size_t>(n), "X, Y"));
}

// Returns the last row that one of the keys selected, or -1 if none did. A select below 0 means
// the key leaves the selection alone, so it must not overwrite an earlier row.
int Type(NameListKeys& keys, const std::string& text, const EmployeeTable& table) {
    int selected = -1;
    for (char c : text) {
        NameListAction a = keys.Character(c, table);
        if (a.select >= 0) selected = a.select;
    }
    return selected;
}

// A digit that would carry the number past the row count is dropped and the number stays: with 25
// rows, "29" remains 2 and selects row 1, and "250" remains 25. A leading zero selects nothing, so
// "07" is simply 7.
TEST(NameListKeys, LineNumbersFollowTheCountRule) {
    const EmployeeTable t25 = Count(25);
    struct Case {
        const char* digits;
        int selected;
        int number;
    } cases[] = {{"25", 24, 25}, {"30", 2, 3}, {"29", 1, 2}, {"250", 24, 25}, {"0", -1, 0}, {"07", 6, 7}};
    for (const auto& c : cases) {
        NameListKeys keys;
        EXPECT_EQ(Type(keys, c.digits, t25), c.selected) << c.digits;
        EXPECT_EQ(keys.ListTypedNumber(), c.number) << c.digits;
    }
    NameListKeys keys;
    EXPECT_EQ(Type(keys, "15", Count(25)), 14);
    // Backspace cuts 15 to 1 without moving the selection; the next 2 then makes 12, which is row
    // 11.
    EXPECT_EQ(keys.Backspace().select, -1);
    EXPECT_EQ(keys.ListTypedNumber(), 1);
    EXPECT_EQ(Type(keys, "2", t25), 11);
    EXPECT_EQ(Type(keys, "1", Count(0)), -1);
}

TEST(NameListKeys, IncrementalNameSearch) {
    const EmployeeTable t = Names({"Adams, Al", "Dan, Dee", "doe, jane", "Doe, John", "\xC9mile, Zola"});
    NameListKeys keys;
    EXPECT_EQ(Type(keys, "D", t), 1);
    EXPECT_EQ(Type(keys, "o", t), 2);
    EXPECT_EQ(Type(keys, "e, jo", t), 3);
    EXPECT_EQ(keys.ListTypedText(), "Doe, jo");
    EXPECT_EQ(Type(keys, "x", t), -1);  // no match: the selection stays
    keys.Backspace();
    EXPECT_EQ(keys.ListTypedText(), "Doe, jo");
    keys.Enter(ReaderKind::Keyboard);
    EXPECT_EQ(keys.ListTypedText(), "");
    EXPECT_EQ(Type(keys, "\xE9", t), 4);
    keys.Picked();
    EXPECT_EQ(keys.ListTypedText(), "");
    EXPECT_EQ(Type(keys, "\t", t), -1);
    EXPECT_EQ(keys.ListTypedText(), "");
}

TEST(NameListKeys, ReaderEnterAfterTestIsIgnoredUntilAKeyIsTouched) {
    NameListKeys keys;
    EXPECT_TRUE(keys.IgnoreListEnter());
    EXPECT_TRUE(keys.Enter(ReaderKind::Keyboard).handOver);
    EXPECT_FALSE(keys.Enter(ReaderKind::Wedge).handOver);
    EXPECT_FALSE(keys.Enter(ReaderKind::CasiRusco).handOver);
    keys.KeyReleased();
    EXPECT_TRUE(keys.Enter(ReaderKind::Wedge).handOver);
    keys.TestWindowClosed();
    EXPECT_FALSE(keys.Enter(ReaderKind::Wedge).handOver);
    keys.OtherKey();
    EXPECT_TRUE(keys.Enter(ReaderKind::Wedge).handOver);
}

}  // namespace
}  // namespace tribolog
