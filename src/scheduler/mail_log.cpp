/*
 * Keeps the scheduler's mail log: each entry is built as one line, appended, and the file is then
 * cut back if it has grown too large. OneLine cleans the variable texts so that an entry cannot
 * spread over several lines, which the trimming relies on when it looks for a line start.
 */
#include "scheduler/mail_log.h"

#include <filesystem>
#include <system_error>

#include "base/file_util.h"
#include "base/text_util.h"
#include "scheduler/email_delivery.h"

namespace tribolog {

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    // Reading bytes as unsigned keeps characters above 0x7F from turning negative and being taken
    // for control characters. "a\r\n\tb" becomes "a b", as a control character after a blank adds
    // nothing.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            if (line.empty() || line.back() != ' ') line += ' ';
        } else {
            line += static_cast<char>(c);
        }
    }
    return Trim(line);
}

bool MailLog::Write(const DateTime& when, int lineNumber, const std::string& task, const std::string& addresses,
                    const std::string& what) const {
    std::string line = FormatIsoDateTime(when) + " line " + std::to_string(lineNumber) + " " + task;
    if (HasMailAddress(addresses)) line += " to " + OneLine(addresses);
    line += ": " + OneLine(what) + "\r\n";
    const bool written = AppendToFile(path_, line);
    KeepBounded();
    return written;
}

void MailLog::KeepBounded() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    if (error || size <= kMailLogLimit) return;
    std::string text;
    if (!ReadWholeFile(path_, text)) return;
    // The newest half stays, from the start of a line.
    size_t from = text.size() - kMailLogLimit / 2;
    const size_t lineStart = text.find('\n', from);
    // The cut moves past the next line feed so no partial entry remains; if none follows, the file
    // is emptied.
    from = lineStart == std::string::npos ? text.size() : lineStart + 1;
    ReplaceFile(path_, std::string_view(text).substr(from));
}

}  // namespace tribolog
