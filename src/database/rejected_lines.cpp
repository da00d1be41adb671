#include "database/rejected_lines.h"

#include <sys/stat.h>

#include "base/calendar.h"
#include "base/clock.h"
#include "base/file_util.h"
#include "base/text_codec.h"
#include "base/text_lines.h"
#include "station/log_lock.h"

namespace tribolog {

namespace {

constexpr const char* kRejectedLinesLock = ".tribolog-dbrejected.lock";
constexpr size_t kNoticeLineBytes = 120;

std::string LocalNow() {
    const DateTime now = SystemClock().Now();
    return FormatMmDdYyyy(now.date, "-") + " " + FormatHhMmSs(now.time);
}

// The refused line of one entry of the file (after its second tab).
// The size of the file at `path`, 0 when there is none.
size_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

std::string_view LineOf(std::string_view entry) {
    if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
    const size_t first = entry.find('\t');
    const size_t second = first == std::string_view::npos ? first : entry.find('\t', first + 1);
    return second == std::string_view::npos ? std::string_view() : entry.substr(second + 1);
}

}  // namespace

void RejectedLines::Keep(std::string_view line, const std::string& reason, By by) {
    const std::string path = folder_ + kRejectedLinesName;
    FolderLock lock(folder_, kRejectedLinesLock, FolderLock::Mode::Exclusive);
    // The file is read again only when it changed since this object last saw it (another program kept a line, or
    // someone dealt with the lines and removed the file): many refused lines of a batch do not read it for each.
    const std::string resolved = ResolvePath(path);
    if (!known_ || FileSize(resolved) != knownSize_) {
        known_.emplace();
        std::string text;
        if (ReadWholeFile(resolved, text)) {
            for (std::string_view entry : SplitLines(text)) known_->emplace(LineOf(entry));
        }
        knownSize_ = text.size();
    }
    if (known_->count(std::string(line))) return;
    std::string reasonText = Utf8ToCp1252(reason);
    for (char& c : reasonText) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    std::string entry = LocalNow() + "\t" + reasonText + "\t" + std::string(line) + "\r\n";
    const bool created = !FileExists(resolved);
    // A line that cannot be kept (a full disk) is still in the log and is sent, and kept, again later.
    if (!AppendToFile(resolved, entry)) return;
    SyncFile(resolved);
    known_->emplace(line);
    knownSize_ += entry.size();
    if (created) SyncFile(folder_);
    ++kept_;
    // The notice shows the start of the line, its control bytes as pictures, so it stays one readable line.
    std::string start = Cp1252ToVisibleUtf8(line.substr(0, kNoticeLineBytes));
    if (line.size() > kNoticeLineBytes) start += "...";
    notices_.push_back((by == By::Server ? "The database refused a line (" : "A line of the log is no test (") +
                       reason + "); it is kept in " + kRejectedLinesName + ": " + start);
}

std::vector<std::string> RejectedLines::TakeNotices() {
    std::vector<std::string> notices;
    notices.swap(notices_);
    return notices;
}

size_t RejectedLines::Count(const std::string& folder) {
    std::string text;
    if (!ReadWholeFile(ResolvePath(folder + kRejectedLinesName), text)) return 0;
    size_t count = 0;
    for (std::string_view entry : SplitLines(text)) count += entry.find('\t') != std::string_view::npos;
    return count;
}

}  // namespace tribolog
