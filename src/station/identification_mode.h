#pragma once
// The identification modes (the setting EmployeeSelectionType): the name list, or one of the typing modes with the
// entry box, and the identification flags each one sets. One row per mode.

#include <array>

namespace tribolog {

// The numbers are those of the settings file; a number that names no mode is taken as the last one
// (ApplyIdentificationMode).
enum class IdentificationMode : int {
    NameList = 0,           // pick from the list of names
    TypeName = 1,           // type a name or a badge number
    TypeBadge = 2,          // type a badge number
    TypeId = 3,             // type an ID number or a badge number
    TypeNameIdOrBadge = 4,  // type a name, an ID number or a badge number
};

struct IdentificationModeRow {
    IdentificationMode mode;
    const char* caption;  // the "Identify" option of the employee-selection settings window
    // The identification flags the mode sets.
    bool dontShowNames;  // the entry box in place of the name list: the typing modes
    bool useBadge;
    bool useId;
    bool useName;
    int moreResource;  // the resource text of the "or type ..." line under the prompt
};

// The five modes in the order of their numbers and of the settings window's options.
inline constexpr std::array<IdentificationModeRow, 5> kIdentificationModes = {{
    {.mode = IdentificationMode::NameList,
     .caption = "from list of names",
     .dontShowNames = false,
     .useBadge = false,
     .useId = false,
     .useName = false,
     .moreResource = 180},
    {.mode = IdentificationMode::TypeName,
     .caption = "by scanning badge number or typing name or badge number",
     .dontShowNames = true,
     .useBadge = false,
     .useId = false,
     .useName = true,
     .moreResource = 177},  // "or type name (Doe, Jane)"
    {.mode = IdentificationMode::TypeBadge,
     .caption = "by scanning badge number or typing badge number",
     .dontShowNames = true,
     .useBadge = true,
     .useId = false,
     .useName = false,
     .moreResource = 179},  // "or type badge#"
    {.mode = IdentificationMode::TypeId,
     .caption = "by scanning badge number or typing ID number or badge number",
     .dontShowNames = true,
     .useBadge = false,
     .useId = true,
     .useName = false,
     .moreResource = 178},  // "or type ID#"
    {.mode = IdentificationMode::TypeNameIdOrBadge,
     .caption = "by scanning badge number or typing name, ID number, or badge number",
     .dontShowNames = true,
     .useBadge = false,
     .useId = true,
     .useName = true,
     .moreResource = 180},  // "or type name (Doe, Jane) or ID#"
}};

constexpr int IdentificationModeNumber(IdentificationMode mode) {
    return static_cast<int>(mode);
}
constexpr IdentificationMode IdentificationModeFromNumber(int number) {
    return static_cast<IdentificationMode>(number);
}

// The row of a mode; nullptr for a number that names none.
constexpr const IdentificationModeRow* FindIdentificationMode(IdentificationMode mode) {
    for (const IdentificationModeRow& row : kIdentificationModes)
        if (row.mode == mode) return &row;
    return nullptr;
}

// The mode as it takes effect: one that names no mode is the last one.
constexpr IdentificationMode KnownIdentificationMode(IdentificationMode mode) {
    return FindIdentificationMode(mode) ? mode : IdentificationMode::TypeNameIdOrBadge;
}

// One of the typing modes (1 to 4): each of them takes badge numbers.
constexpr bool IsTypingMode(IdentificationMode mode) {
    const IdentificationModeRow* row = FindIdentificationMode(mode);
    return row && row->dontShowNames;
}

}  // namespace tribolog
