/*
 * Cuts one line of an employee file into last name, first name, Id and the rest, and reads and
 * clears the update flag inside that rest. SplitNamesLine looks for the commas one after another
 * and, once it has a last name, returns what it has when one is missing, with defaults for the
 * parts not reached. UpdateFlagSet and ClearUpdateFlag both locate the flag through FindFlag, so
 * they agree on its place.
 */
#include "namesmerge/names_merge_table.h"

#include "base/text_util.h"

namespace tribolog {

namespace {

// The first comma of `text` when at least one character stands before it.
size_t CommaAfterText(std::string_view text) {
    auto comma = text.find(',');
    return comma == 0 ? std::string_view::npos : comma;
}

// Start and length of the trimmed flag text inside `fields`; false when there is no fourteenth comma.
bool FindFlag(std::string_view fields, size_t& start, size_t& length) {
    size_t pos = 0;
    for (int i = 0; i < 14; ++i) {
        auto comma = fields.find(',', pos);
        if (comma == std::string_view::npos) return false;
        pos = comma + 1;
    }
    // The flag may be the last field, with no comma behind it; the blanks around it are left out
    // of the range.
    size_t end = fields.find(',', pos);
    if (end == std::string_view::npos) end = fields.size();
    while (pos < end && (fields[pos] == ' ' || fields[pos] == '\t')) ++pos;
    while (end > pos && (fields[end - 1] == ' ' || fields[end - 1] == '\t')) --end;
    start = pos;
    length = end - pos;
    return true;
}

}  // namespace

std::optional<NamesLine> SplitNamesLine(std::string_view line, int rowIndex) {
    size_t comma = CommaAfterText(line);
    if (comma == std::string_view::npos) return std::nullopt;
    NamesLine result;
    NamesMergeRow& row = result.row;
    row.LastName = Trim(line.substr(0, comma));
    if (row.LastName.empty()) return std::nullopt;
    // Stays when the line gives no Id: index 7 makes " 7", whose leading space keeps it different
    // from a real Id "7", which is trimmed.
    row.Id = " " + std::to_string(rowIndex);

    std::string_view rest = line.substr(comma + 1);
    comma = CommaAfterText(rest);
    if (comma == std::string_view::npos) {
        std::string first = Trim(rest);
        if (!first.empty()) row.FirstName = first;
        return result;
    }
    std::string first = Trim(rest.substr(0, comma));
    if (!first.empty()) row.FirstName = first;

    rest = rest.substr(comma + 1);
    comma = CommaAfterText(rest);
    if (comma == std::string_view::npos) {
        std::string id = Trim(rest);
        if (!id.empty()) {
            row.Id = id;
            result.idGiven = true;
        }
        return result;
    }
    std::string id = Trim(rest.substr(0, comma));
    if (!id.empty()) {
        row.Id = id;
        result.idGiven = true;
    }
    row.Fields = std::string(rest.substr(comma + 1));
    // The flag has to be read before it is cleared in the same text.
    result.flagWasSet = UpdateFlagSet(row.Fields);
    ClearUpdateFlag(row.Fields);
    result.commaAfterId = true;
    return result;
}

bool UpdateFlagSet(std::string_view fields) {
    size_t start = 0, length = 0;
    if (!FindFlag(fields, start, length)) return false;
    std::string_view flag = fields.substr(start, length);
    // "1" counts as set; "0" and text that is no number do not.
    return IsNumberText(flag) && LeadingNumber(flag) != 0;
}

void ClearUpdateFlag(std::string& fields) {
    size_t start = 0, length = 0;
    // " 1 " becomes " 0 "; a flag that is not a number stays as it is.
    if (!FindFlag(fields, start, length) || !IsNumberText(std::string_view(fields).substr(start, length))) return;
    for (size_t i = start; i < start + length; ++i) fields[i] = '0';
}

}  // namespace tribolog
