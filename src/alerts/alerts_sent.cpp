#include "alerts/alerts_sent.h"

#include "base/file_util.h"

namespace tribolog {

namespace {
std::string Entry(const std::string& key, const std::string& channel) {
    return key + '\t' + channel;
}
}  // namespace

Result<AlertsSent> AlertsSent::Load(const std::string& folder, const Date& day) {
    const std::string dayText = FormatMmDdYyyy(day);
    AlertsSent sent;
    sent.path_ = ResolvePath(folder + kAlertsSentName);
    if (!FileExists(sent.path_)) return sent;
    std::string text;
    if (!ReadWholeFile(sent.path_, text)) return Failure{"cannot read " + sent.path_};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // key TAB channel TAB time
        const size_t last = line.rfind('\t');
        if (last == std::string_view::npos || last == 0) continue;
        if (line.substr(last + 1, dayText.size()) != dayText) continue;
        sent.sent_.insert(std::string(line.substr(0, last)));
    }
    return sent;
}

bool AlertsSent::Has(const std::string& key, const std::string& channel) const {
    return sent_.count(Entry(key, channel)) > 0;
}

Result<void> AlertsSent::Record(const std::string& key, const std::string& channel, const DateTime& when) {
    const std::string entry = Entry(key, channel);
    const std::string line = entry + '\t' + FormatMmDdYyyy(when.date) + ' ' + FormatHhMmSs(when.time) + "\r\n";
    if (!AppendToFile(path_, line) || !SyncFile(path_)) return Failure{"cannot write " + path_};
    sent_.insert(entry);
    return {};
}

}  // namespace tribolog
