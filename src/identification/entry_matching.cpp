#include "identification/entry_matching.h"

#include <algorithm>
#include <cctype>

#include "base/text_util.h"
#include "station/station_config.h"

namespace tribolog {

std::string SelectBadgeCharacters(std::string_view text, int useLast, int skip) {
    const long n = static_cast<long>(text.size());
    const long u = useLast;
    const long k = skip;
    if (u >= 1 && n >= u) {
        if (k > 0 && k + u <= n) return std::string(text.substr(static_cast<size_t>(k), static_cast<size_t>(u)));
        if (k >= 0) return std::string(text.substr(static_cast<size_t>(n - u)));
        // Skip |k| characters at the end: start (counting from 1) at n - u + k + 1, at least at 1.
        const long start = std::max(1L, n - u + k + 1);
        return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(u)));
    }
    if (u < 0 && n >= -u) return std::string(text.substr(0, static_cast<size_t>(-u)));
    return std::string(text);
}

bool IsNumberLikeEntry(std::string_view selected, std::string_view entry) {
    const bool digit = std::any_of(selected.begin(), selected.end(),
                                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return digit && entry.find(", ") == std::string_view::npos;
}

bool ModeTakesBadgeNumbers(const StationConfig& config) {
    return IsTypingMode(config.EmployeeSelectionType);
}

int FindTypedEntry(const EmployeeTable& table, const StationConfig& config, std::string_view entry,
                   std::string_view selected) {
    // A keyboard or wedge entry is always tried as a badge (this also covers a wedge badge in the name modes), and
    // so is a badge number typed at a station with a serial reader in a mode that takes badge numbers.
    const bool wedgeOrKeyboard = TypesIntoEntry(config.BarCodeFlag);
    const bool byBadge = config.UseBadgeToIdentifyFlag != 0 || wedgeOrKeyboard || ModeTakesBadgeNumbers(config);
    const bool byId = config.UseIdToIdentifyFlag != 0;
    const bool byName = config.UseNameToIdentifyFlag != 0;
    // Each rule's first row; the employee met first in table order by any rule wins.
    int found = -1;
    auto take = [&found](int row) {
        if (row >= 0 && (found < 0 || row < found)) found = row;
    };
    if (byBadge) take(table.index.FindBadge(table.rows, selected));
    if (byId) take(table.index.FindIdNumber(table.rows, selected));
    if (byName) take(table.index.FindFullName(table.rows, entry));
    return found;
}

namespace {

// The ID number of the employee whose whole ID (group included) is `entry`, when that differs from it; else empty.
std::string IdNumberOfGroupedId(const EmployeeTable& table, std::string_view entry) {
    for (const EmployeeRecord& row : table.rows) {
        if (!row.Id.empty() && EqualsIgnoreCase(row.Id, entry) && row.IdNumber() != row.Id) return row.IdNumber();
    }
    return {};
}

}  // namespace

NotFoundMessage TypedEntryNotFoundMessage(const StationConfig& config, const EmployeeTable& table,
                                          std::string_view entry, bool numberLike) {
    NotFoundMessage message;
    switch (config.EmployeeSelectionType) {
        case IdentificationMode::TypeBadge:
            message = numberLike ? NotFoundMessage{"Badge# not found", config.UnknownIdMessage}
                                 : NotFoundMessage{"Incorrect entry",
                                                   "Sorry, names are not accepted, please enter your badge#"};
            break;
        case IdentificationMode::TypeId:
            message = numberLike
                          ? NotFoundMessage{"ID not found", config.UnknownIdMessage}
                          : NotFoundMessage{"Incorrect entry", "Sorry, names are not accepted, please enter your ID#"};
            break;
        default:
            message = numberLike ? NotFoundMessage{"Incorrect entry", "Sorry, your Badge# was not found"}
                                 : NotFoundMessage{"Incorrect entry", "Sorry, your name was not found"};
            break;
    }
    if (numberLike && config.UseIdToIdentifyFlag != 0) {
        const std::string number = IdNumberOfGroupedId(table, entry);
        if (!number.empty()) message.text += "\nID numbers are typed without their group: " + number;
    }
    return message;
}

}  // namespace tribolog
