#include "alerts/alerts_sent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/file_util.h"

namespace tribolog {

namespace {
std::string Entry(const std::string& key, const std::string& channel) {
    return key + '\t' + channel;
}

// Calls `each(line, lineWithItsEnd)` for every line of `text`; the last may lack its line end.
template <typename F>
void ForEachLine(std::string_view text, F&& each) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view whole = text.substr(pos, end - pos);
        std::string_view line = whole;
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line, whole);
        pos = end;
    }
}

// The line's sending time (key TAB channel TAB time), empty when the line has none.
std::string_view SentTime(std::string_view line) {
    const size_t last = line.rfind('\t');
    if (last == std::string_view::npos || last == 0) return {};
    return line.substr(last + 1);
}

// A line sent before the kept days before `day`. A line without a whole date as Record writes it (MM/DD/YYYY) is
// kept as it stands: nobody can tell how old it is.
bool IsOld(std::string_view line, const Date& day) {
    const std::string_view time = SentTime(line);
    const std::string_view date = time.substr(0, time.find(' '));
    if (date.size() != 10) return false;
    const auto sent = ParseExactDateText(date, day.year);
    return sent && *sent < day.AddDays(-kAlertsSentKeptDays);
}

// Reads the open file from its current offset to its end.
bool ReadRest(int fd, std::string& text) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, static_cast<size_t>(n));
    }
}
}  // namespace

Result<AlertsSent> AlertsSent::Load(const std::string& folder, const Date& day) {
    const std::string dayText = FormatMmDdYyyy(day);
    AlertsSent sent;
    sent.path_ = ResolvePath(folder + kAlertsSentName);
    sent.day_ = day;
    if (!FileExists(sent.path_)) return sent;
    std::string text;
    if (!ReadWholeFile(sent.path_, text)) return Failure{"cannot read " + sent.path_};
    sent.onFreshLine_ = text.empty() || text.back() == '\n';
    ForEachLine(text, [&](std::string_view line, std::string_view) {
        const std::string_view time = SentTime(line);
        if (time.empty()) return;
        if (time.substr(0, dayText.size()) == dayText) {
            sent.sent_.insert(std::string(line.substr(0, line.size() - time.size() - 1)));
        } else if (IsOld(line, day)) {
            ++sent.oldLines_;
        }
    });
    return sent;
}

bool AlertsSent::Has(const std::string& key, const std::string& channel) const {
    return sent_.count(Entry(key, channel)) > 0;
}

Result<void> AlertsSent::Record(const std::string& key, const std::string& channel, const DateTime& when) {
    const std::string entry = Entry(key, channel);
    // After a line a killed writer left unfinished, on a line of its own: glued to it, it would not be found.
    const std::string line = std::string(onFreshLine_ ? "" : "\r\n") + entry + '\t' + FormatMmDdYyyy(when.date) + ' ' +
                             FormatHhMmSs(when.time) + "\r\n";
    if (!AppendToFile(path_, line) || !SyncFile(path_)) return Failure{"cannot write " + path_};
    onFreshLine_ = true;
    sent_.insert(entry);
    return {};
}

Result<void> AlertsSent::DropOldLines() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure{"cannot read " + path_};
    std::string text;
    bool done = ReadRest(fd, text);
    DurableFileWriter out(path_);
    out.SkipHash();
    if (done) {
        ForEachLine(text, [&](std::string_view line, std::string_view whole) {
            if (!IsOld(line, day_)) out.Write(whole);
        });
        // Anything appended since it was read goes along, whole.
        done = out.WriteFrom(fd) && out.Commit();
    }
    ::close(fd);
    if (!done) return Failure{"cannot rewrite " + path_};
    oldLines_ = 0;
    return {};
}

}  // namespace tribolog
