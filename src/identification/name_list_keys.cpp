/*
 * Turns keys into a row to select or a hand-over, keeping a line number and a name prefix that
 * grow separately until Enter or a pick clears both.
 */
#include "identification/name_list_keys.h"

#include "base/text_util.h"

namespace tribolog {

NameListAction NameListKeys::Enter(ReaderKind reader) {
    Reset();
    NameListAction action;
    // The flag stays set here, so repeated Enters are refused too until another key or a key
    // release clears it.
    action.handOver = !(ignoreListEnter_ && HasBadgeReader(reader));
    return action;
}

NameListAction NameListKeys::Backspace() {
    ignoreListEnter_ = false;
    // Shortens number and prefix together, 12 becoming 1, and leaves the selection alone.
    typedNumber_ /= 10;
    if (!typedText_.empty()) typedText_.pop_back();
    return {};
}

NameListAction NameListKeys::Character(char c, const EmployeeTable& table) {
    ignoreListEnter_ = false;
    const unsigned char u = static_cast<unsigned char>(c);
    NameListAction action;
    if (c >= '0' && c <= '9') {
        // Another digit only while it can still name a line: 25 names take a second digit after 1 or 2.
        const int count = table.EmployeeCount();
        const int next = typedNumber_ * 10 + (c - '0');
        // With 25 names, 2 then 7 gives 27, so the 7 is ignored and row 2 stays selected.
        if (typedNumber_ * 10 <= count && next <= count) {
            typedNumber_ = next;
            if (next >= 1) action.select = next - 1;
        }
        return action;
    }
    if (u < 0x20 || u == 0x7F) return action;
    // A character that matches nobody stays in the prefix, so later ones fail too until Backspace
    // removes it.
    typedText_ += c;
    const std::string wanted = ToUpper(typedText_);
    for (int i = 0; i < table.EmployeeCount(); ++i) {
        if (StartsWith(ToUpper(table.rows[static_cast<size_t>(i)].FullName), wanted)) {
            action.select = i;
            break;
        }
    }
    return action;
}

}  // namespace tribolog
