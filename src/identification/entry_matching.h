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

// Whether the identification mode takes badge numbers: every typing mode says so in its name ("by scanning badge
// number or typing name, ID number, or badge number"), whatever reader the station has.
bool ModeTakesBadgeNumbers(const StationConfig& config);

// The first employee in table order that the entry names under the configured mode and reader kind: by badge
// (every typing mode, and a keyboard or wedge reader), by ID number (ID modes), by full name (name modes).
// `entry` is the whole text, `selected` its SelectBadgeCharacters part. -1 when nobody.
int FindTypedEntry(const EmployeeTable& table, const StationConfig& config, std::string_view entry,
                   std::string_view selected);

// The message window for an entry that matched nobody.
struct NotFoundMessage {
    std::string caption;
    std::string text;
};
// In the modes that take ID numbers, an entry that is somebody's whole ID with its group ("ESD-1006", as the
// reports print it) adds how IDs are typed.
NotFoundMessage TypedEntryNotFoundMessage(const StationConfig& config, const EmployeeTable& table,
                                          std::string_view entry, bool numberLike);

}  // namespace tribolog
