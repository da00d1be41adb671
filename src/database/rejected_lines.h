#pragma once
// The folder's dead-letter file DbRejected.txt: lines of the log, the test queue or the queue of employee changes
// that the server refused for what they hold, and lines of a log that are no test (which no database holds). One
// refused line never stops the lines after it: it is kept here with the time and the server's reason, once, and
// everything else is delivered. A line is sent again by later deliveries (the log still holds it), so a refusal the
// database no longer makes lets it in; it is kept here only the first time.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tribolog {

inline constexpr const char* kRejectedLinesName = "DbRejected.txt";

class RejectedLines {
public:
    // `folder` ends with "/".
    explicit RejectedLines(std::string folder) : folder_(std::move(folder)) {}

    // Who would not take a line: the server, or this program's reader of the log (a line that is no test).
    enum class By { Server, Reader };

    // Keeps `line` (Windows-1252, without its line end) with the reason (UTF-8), unless the file holds that line
    // already. Each line of the file: the local time "MM-DD-YYYY HH:MM:SS", a tab, the reason, a tab, the line as
    // it was.
    void Keep(std::string_view line, const std::string& reason, By by = By::Server);
    // Lines kept by this object (each also described in Notices), and the one-line notices for them.
    long Kept() const { return kept_; }
    const std::vector<std::string>& Notices() const { return notices_; }
    // Hands the notices gathered so far over, for a long-running sender that reports each once.
    std::vector<std::string> TakeNotices();

    // The lines the folder's file holds.
    static size_t Count(const std::string& folder);

private:
    std::string folder_;
    std::optional<std::unordered_set<std::string>> known_;  // the lines the file holds
    size_t knownSize_ = 0;                                  // its size when known_ was read or last added to
    long kept_ = 0;
    std::vector<std::string> notices_;
};

}  // namespace tribolog
