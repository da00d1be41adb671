/*
 * Turns stored employee field values into text for people to read. A column name is looked up for
 * its position in kEmployeeFieldNames, and that position picks both the label and the way the
 * value is shown. The created row packs a whole record into one string; showing it takes the
 * string apart in the same column order and passes each value that is not empty through the
 * single-field display.
 */
#include "employees/employee_field_display.h"

#include <array>

#include "base/calendar.h"
#include "base/date_formats.h"
#include "base/text_util.h"
#include "employees/employee_editor.h"

namespace tribolog {

namespace {

// In the order of kEmployeeFieldNames.
constexpr std::array<const char*, kEmployeeFieldNames.size()> kLabels = {"ID",
                                                                         "Badge",
                                                                         "Wrist low limit",
                                                                         "Wrist high limit",
                                                                         "Heel low limit",
                                                                         "Heel high limit",
                                                                         "Wrist strap required",
                                                                         "Heel straps required",
                                                                         "Status",
                                                                         "Status from",
                                                                         "Status until",
                                                                         "Certificate type",
                                                                         "Certificate expires",
                                                                         "Certificate warning (days)"};

enum class FieldKind { Text, Limit, Required, Date };

// The numbers are positions in kEmployeeFieldNames, so a column added or moved there must be
// matched here and in kLabels. An unknown field arrives as -1 and falls through to Text, which
// leaves its value unchanged.
FieldKind KindOf(int field) {
    if (field >= 2 && field <= 5) return FieldKind::Limit;
    if (field == 6 || field == 7) return FieldKind::Required;
    if (field == 9 || field == 10 || field == 12) return FieldKind::Date;
    return FieldKind::Text;
}

}  // namespace

std::string EmployeeFieldLabel(std::string_view field) {
    if (field == kEmployeeCreatedField) return "Created";
    const int index = EmployeeFieldIndex(std::string(field));
    return index < 0 ? std::string(field) : kLabels[static_cast<size_t>(index)];
}

std::string EmployeeFieldShown(std::string_view field, const std::string& value, const DateFormats& formats) {
    switch (KindOf(EmployeeFieldIndex(std::string(field)))) {
        case FieldKind::Limit:
            // The stored form pads the whole part to three digits, so 000.75 is shown as 0.75.
            return IsNumberText(value) ? EditorLimitText(ClampToFloat(LeadingNumber(value))) : value;
        case FieldKind::Required:
            // Just the exact text 0 gives No; -1 or another number gives Yes.
            if (value == "0") return "No";
            return IsNumberText(value) ? "Yes" : value;
        case FieldKind::Date:
            if (auto date = ParseExactDateText(value, 2000)) return formats.NumericDate(*date);
            return value;
        case FieldKind::Text:
            break;
    }
    return value;
}

// Empty values are written too, as in "badge=; ", because the reader expects every column in its
// place.
std::string EmployeeCreatedValues(const EmployeeFieldValues& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += std::string(i ? "; " : "") + kEmployeeFieldNames[i] + "=" + values[i];
    }
    return text;
}

std::string EmployeeCreatedValuesShown(const std::string& values, const DateFormats& formats) {
    std::string shown;
    std::string_view rest = values;
    for (size_t i = 0; i < kEmployeeFieldNames.size(); ++i) {
        const std::string prefix = std::string(kEmployeeFieldNames[i]) + "=";
        // One column missing or out of order returns the whole text untouched, not the part
        // already put into words.
        if (rest.substr(0, prefix.size()) != prefix) return values;
        rest.remove_prefix(prefix.size());
        // The search is for the separator together with the next column's name, so a value that
        // merely holds "; " stays whole.
        const size_t end = i + 1 < kEmployeeFieldNames.size()
                               ? rest.find(std::string("; ") + kEmployeeFieldNames[i + 1] + "=")
                               : rest.size();
        if (end == std::string_view::npos) return values;
        const std::string value(rest.substr(0, end));
        // Skips the two-character separator as well; the last value has none after it.
        rest.remove_prefix(end == rest.size() ? end : end + 2);
        if (value.empty()) continue;
        shown += std::string(shown.empty() ? "" : ", ") + kLabels[i] + " " +
                 EmployeeFieldShown(kEmployeeFieldNames[i], value, formats);
    }
    return shown;
}

}  // namespace tribolog
