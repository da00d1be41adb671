#include "station/employee_index.h"

#include "base/text_util.h"

namespace tribolog {

namespace {
std::string_view FullNameOf(const EmployeeRecord& r) {
    return r.FullName;
}
std::string_view BadgeOf(const EmployeeRecord& r) {
    return r.Badge;
}
std::string_view IdNumberOf(const EmployeeRecord& r) {
    const auto dash = r.Id.find('-');
    return dash == std::string::npos ? std::string_view(r.Id) : std::string_view(r.Id).substr(dash + 1);
}

// FNV-1a over the capitalised bytes, so equal keys in any letter case meet.
uint32_t CapitalHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(ToUpperChar(c));
        h *= 16777619u;
    }
    return h;
}
}  // namespace

void EmployeeIndex::Map::Build(const std::vector<EmployeeRecord>& rows, Key key) {
    size_t size = 16;
    while (size < rows.size() + rows.size() / 2) size *= 2;  // at most two thirds full: short probes, little memory
    slots_.assign(size, Slot{});
    const size_t mask = size - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view k = key(rows[i]);
        const uint32_t hash = CapitalHash(k);
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = slots_[s];
            if (slot.row < 0) {
                slot = Slot{hash, static_cast<int32_t>(i)};
                break;
            }
            // Equal keys keep the first row, as the scan finds it first.
            if (slot.hash == hash && EqualsIgnoreCase(key(rows[static_cast<size_t>(slot.row)]), k)) break;
        }
    }
    rowCount_ = rows.size();
    built_ = true;
}

int EmployeeIndex::Map::Find(const std::vector<EmployeeRecord>& rows, std::string_view text, Key key) const {
    if (built_ && rowCount_ == rows.size()) {
        const uint32_t hash = CapitalHash(text);
        const size_t mask = slots_.size() - 1;
        bool changed = false;  // a row stored under this hash no longer has that key (or shares the hash)
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = slots_[s];
            if (slot.row < 0) break;
            if (slot.hash != hash) continue;
            if (EqualsIgnoreCase(key(rows[static_cast<size_t>(slot.row)]), text)) return slot.row;
            changed = true;
        }
        if (!changed) return -1;
    }
    // Rows changed since the last build: answer from the rows themselves.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (EqualsIgnoreCase(key(rows[i]), text)) return static_cast<int>(i);
    }
    return -1;
}

void EmployeeIndex::Build(const std::vector<EmployeeRecord>& rows) {
    byFullName_.Build(rows, FullNameOf);
    later_ = std::make_shared<LaterMaps>();
}

void EmployeeIndex::BuildFullNames(const std::vector<EmployeeRecord>& rows) {
    byFullName_.Build(rows, FullNameOf);
    later_.reset();
}

const EmployeeIndex::LaterMaps& EmployeeIndex::Later(const std::vector<EmployeeRecord>& rows) const {
    static const LaterMaps kNone;  // maps never built: every lookup scans the rows
    if (!later_) return kNone;
    std::call_once(later_->built, [&] {
        later_->byBadge.Build(rows, BadgeOf);
        later_->byIdNumber.Build(rows, IdNumberOf);
    });
    return *later_;
}

int EmployeeIndex::FindFullName(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return byFullName_.Find(rows, text, FullNameOf);
}

int EmployeeIndex::FindBadge(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return Later(rows).byBadge.Find(rows, text, BadgeOf);
}

int EmployeeIndex::FindIdNumber(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return Later(rows).byIdNumber.Find(rows, text, IdNumberOf);
}

}  // namespace tribolog
