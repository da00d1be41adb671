#pragma once
// The keyboard of the name list List1: line numbers typed as digits, incremental search by name, Enter to pick,
// and the rule that keeps a badge reader's stray Enter from starting a test right after the last one.

#include <string>

#include "station/employee_table.h"
#include "station/reader_kind.h"

namespace tribolog {

// What the list is to do after a key.
struct NameListAction {
    int select = -1;        // the item to select, -1 to leave the selection as it is
    bool handOver = false;  // hand the selected employee over to the admission checks
};

class NameListKeys {
public:
    // Enter: forgets what was typed; hands over unless a badge reader is configured and no key was touched in the
    // list since the test window closed.
    NameListAction Enter(ReaderKind reader);
    NameListAction Backspace();
    // A printable character (single-byte): a digit extends the line number, anything else the name search.
    NameListAction Character(char c, const EmployeeTable& table);
    // Arrows and other keys the list handles itself.
    void OtherKey() { ignoreListEnter_ = false; }
    void KeyReleased() { ignoreListEnter_ = false; }
    // A pick with the mouse forgets what was typed.
    void Picked() { Reset(); }
    // The test window closed: the next Enter in the list is a reader's until a key is released.
    void TestWindowClosed() { ignoreListEnter_ = true; }

    bool IgnoreListEnter() const { return ignoreListEnter_; }
    const std::string& ListTypedText() const { return typedText_; }
    int ListTypedNumber() const { return typedNumber_; }

private:
    void Reset() {
        typedText_.clear();
        typedNumber_ = 0;
    }

    bool ignoreListEnter_ = true;
    std::string typedText_;
    int typedNumber_ = 0;
};

}  // namespace tribolog
