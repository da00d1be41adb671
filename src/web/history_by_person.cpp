/*
 * Turns log lines into tests filed under a person's index, which stays valid until Clear. A map
 * leads from upper-case name to index, and the keys and test lists are parallel vectors in order
 * of first appearance.
 */
#include "web/history_by_person.h"

#include <algorithm>

#include "base/text_util.h"
#include "station/log_record_fields.h"

namespace tribolog::web {

int TestHistory::Add(std::string_view line) {
    TestRecordFields f;
    std::string_view rest, resistances;
    if (!ReadTestRecordHead(line, f, rest)) return -1;
    ReadTestRecordResults(rest, f, &resistances);
    auto test = ReadLoggedTest(f, resistances, dates_);
    if (!test) return -1;
    test->sequence = next_++;
    // Strictly increasing dates allow a binary search. Days 10, 12, 11, 15 store (10,0), (12,1),
    // (15,3), so StopSequence(11) gives 1 and StopSequence(15) gives 4, the record count.
    if (newDates_.empty() || test->date > newDates_.back().first) newDates_.emplace_back(test->date, test->sequence);

    // Must come out exactly as FindPerson's upper-cased "Last, First", or lookups miss.
    key_.clear();
    for (char c : f.LastName) key_ += ToUpperChar(c);
    key_ += ", ";
    for (char c : f.FirstName) key_ += ToUpperChar(c);
    auto [it, added] = persons_.try_emplace(key_, static_cast<int>(keys_.size()));
    if (added) {
        keys_.push_back(key_);
        tests_.emplace_back();
    }
    tests_[static_cast<size_t>(it->second)].push_back(*test);
    return it->second;
}

void TestHistory::Clear() {
    persons_.clear();
    keys_.clear();
    tests_.clear();
    newDates_.clear();
    next_ = 0;
}

int TestHistory::FindPerson(std::string_view fullName) const {
    auto it = persons_.find(ToUpper(fullName));
    return it == persons_.end() ? -1 : it->second;
}

uint32_t TestHistory::StopSequence(int32_t date) const {
    auto it = std::upper_bound(newDates_.begin(), newDates_.end(), date,
                               [](int32_t d, const std::pair<int32_t, uint32_t>& e) { return d < e.first; });
    return it == newDates_.end() ? next_ : it->second;
}

}  // namespace tribolog::web
