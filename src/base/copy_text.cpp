/*
 * Escapes fields for tab-separated lines and reads them back unchanged; the caller of the append
 * functions puts the tabs between fields.
 */
#include "base/copy_text.h"

namespace tribolog {

void AppendCopyField(std::string& row, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                // Doubling the backslash keeps a text that reads \N apart from the missing value,
                // as it is written \\N.
                row += "\\\\";
                break;
            case '\t':
                row += "\\t";
                break;
            case '\n':
                row += "\\n";
                break;
            case '\r':
                row += "\\r";
                break;
            default:
                row += c;
        }
    }
}

void AppendOptionalCopyField(std::string& row, const std::optional<std::string>& text) {
    if (text) {
        AppendCopyField(row, *text);
    } else {
        row += "\\N";
    }
}

std::vector<std::optional<std::string>> ReadCopyFields(std::string_view line) {
    std::vector<std::optional<std::string>> fields;
    size_t start = 0;
    while (true) {
        size_t end = line.find('\t', start);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view raw = line.substr(start, end - start);
        // Compared before unescaping, as afterwards the two could not be told apart.
        if (raw == "\\N") {
            fields.emplace_back();
        } else {
            std::string& field = fields.emplace_back(std::string()).value();
            for (size_t i = 0; i < raw.size(); ++i) {
                char c = raw[i];
                // A backslash before another character yields that character; one at the very end
                // of a field stands for itself.
                if (c == '\\' && i + 1 < raw.size()) {
                    c = raw[++i];
                    c = c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
                }
                field += c;
            }
        }
        // Tested after the field is stored, so an empty line gives one empty field and a trailing
        // tab a last empty one.
        if (end == line.size()) break;
        start = end + 1;
    }
    return fields;
}

}  // namespace tribolog
