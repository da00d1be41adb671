#pragma once
// The names merge's own working table: the central employee file and the stations' new and changed employees,
// each row cut only into name, Id and the rest of its line, so every field after the Id is carried byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

inline constexpr int kNamesMergeCapacity = 5001;

struct NamesMergeRow {
    std::string LastName;
    std::string FirstName = "zzz";
    std::string Id;      // with any ":" badge part
    std::string Fields;  // the line after the comma that ends the Id, exactly as read
};

struct NamesMergeTable {
    std::vector<NamesMergeRow> rows;
};

// One line of an employee file cut as the names merge cuts it, for a row that would get index `rowIndex`;
// nullopt for a line that starts no row (no comma after its first character, or an empty last name).
struct NamesLine {
    NamesMergeRow row;
    bool idGiven = false;       // the line has a non-empty third field
    bool commaAfterId = false;  // and a comma after it, so `Fields` holds the rest of the line
    bool flagWasSet = false;    // the update flag as read; `Fields` holds it cleared
};
std::optional<NamesLine> SplitNamesLine(std::string_view line, int rowIndex);

// The update flag is the field after the fourteenth comma of `Fields` (field 18 of the line).
bool UpdateFlagSet(std::string_view fields);
// Writes "0" over every character of a numeric flag, so the line keeps its length and its other bytes.
void ClearUpdateFlag(std::string& fields);

}  // namespace tribolog
