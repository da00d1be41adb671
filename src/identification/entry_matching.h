#pragma once
// Matching what an employee typed (or a keyboard-wedge reader typed for him) against the employee table.

#include <string>
#include <string_view>

#include "station/employee_table.h"
#include "station/station_config.h"

namespace tribolog {

// The part of an entry used for badge and ID matching: `useLast` (BarcodeUseLastChars) characters, skipping
// `skip` (BarcodeSkipChars) from the start, or from the end when negative; a negative `useLast` takes the first
// characters; 0, or an entry too short, keeps the whole entry.
std::string SelectBadgeCharacters(std::string_view text, int useLast, int skip);
inline std::string SelectBadgeCharacters(std::string_view text, const StationConfig& config) {
    return SelectBadgeCharacters(text, config.BarcodeUseLastChars, config.BarcodeSkipChars);
}

// An entry that matches nobody reads as a number when the selected characters hold a digit and the whole entry
// holds no ", " (the separator of a typed name).
bool IsNumberLikeEntry(std::string_view selected, std::string_view entry);

// The first employee in table order that the entry names under the configured mode and reader kind: by badge
// (badge mode, keyboard or wedge reader), by ID number (ID modes), by full name (name modes; a wedge reader's
// badge as well). `entry` is the whole text, `selected` its SelectBadgeCharacters part. -1 when nobody.
int FindTypedEntry(const EmployeeTable& table, const StationConfig& config, std::string_view entry,
                   std::string_view selected);

// The message window for an entry that matched nobody.
struct NotFoundMessage {
    std::string caption;
    std::string text;
};
NotFoundMessage TypedEntryNotFoundMessage(const StationConfig& config, bool numberLike);

}  // namespace tribolog
