/*
 * Parses INI text into lookup tables, and reads the host name and a password file. Load hands the
 * file's text to FromText, which fills three containers: values under a joined section and key,
 * the section names, and the keys of each section. Names are trimmed and upper-cased the same way
 * when stored and when looked up, so both sides must keep using the same steps. GetOr and
 * SerialDevice build on Get and add a fallback. ReadPasswordFile stands apart and checks the
 * opened file before it reads a byte.
 */
#include "station/site_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_util.h"
#include "base/text_util.h"

namespace tribolog {

namespace {

// Section " Serial " and key "com1" give "SERIAL.COM1", the form in which values_ is both filled
// and searched.
std::string Key(const std::string& section, const std::string& key) {
    return ToUpper(Trim(section)) + "." + ToUpper(Trim(key));
}

}  // namespace

SiteSettings SiteSettings::Load(const std::string& appDir) {
    std::string text;
    if (!ReadWholeFile(ResolvePath(appDir + "SITE.INI"), text)) return {};
    return FromText(text);
}

// INI text: "[section]" lines, "key=value" lines, and comment lines beginning with ';' or '#'. Blanks around
// names and values are not part of them; a key outside any section belongs to the section "". A later line for
// the same key wins.
SiteSettings SiteSettings::FromText(const std::string& text) {
    SiteSettings site;
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = TrimView(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line = TrimView(line.substr(0, line.size() - 1));
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string_view::npos) section = std::string(line.substr(1, close - 1));
            // A header counts by itself, even with no keys below it. Keys ahead of the first
            // header add no section here, though KeysOf("") lists them.
            site.sections_.insert(ToUpper(Trim(section)));
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(TrimView(line.substr(0, equals)));
        if (key.empty()) continue;
        // The first '=' splits the line, so a value may hold more of them: "a=b=c" gives A the
        // value "b=c".
        site.values_[Key(section, key)] = Trim(line.substr(equals + 1));
        site.keys_[ToUpper(Trim(section))].insert(ToUpper(key));
    }
    return site;
}

std::optional<std::string> SiteSettings::Get(const std::string& section, const std::string& key) const {
    auto it = values_.find(Key(section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string SiteSettings::GetOr(const std::string& section, const std::string& key, const std::string& fallback) const {
    auto value = Get(section, key);
    return value ? *value : fallback;
}

std::string SiteSettings::SerialDevice(int number) const {
    // Port 3 is looked up as COM3; when that is absent or empty the result is /dev/ttyS2, since
    // ttyS devices count from 0.
    auto device = Get("serial", "com" + std::to_string(number));
    if (device && !device->empty()) return *device;
    return "/dev/ttyS" + std::to_string(number - 1);
}

bool SiteSettings::HasSection(const std::string& section) const {
    return sections_.count(ToUpper(Trim(section))) > 0;
}

std::vector<std::string> SiteSettings::KeysOf(const std::string& section) const {
    auto it = keys_.find(ToUpper(Trim(section)));
    if (it == keys_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

std::string HostName() {
    char name[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the name even when
    // the call fills the rest.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

Result<std::string> ReadPasswordFile(const std::string& path, const std::string& what) {
    const std::string resolved = ResolvePath(path);
    // Opened without waiting, so a FIFO or a device put there cannot hold up the start; only a regular file that
    // nobody else may read or change is used.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    // The checks ask the open descriptor, not the path, so they describe the very file that is
    // read below even if the path is replaced meanwhile.
    const bool opened = fd >= 0 && ::fstat(fd, &info) == 0;
    auto refuse = [&](const std::string& why) -> Result<std::string> {
        if (fd >= 0) ::close(fd);
        return Failure{what + " " + path + " " + why};
    };
    if (!opened) return refuse("cannot be read");
    if (!S_ISREG(info.st_mode)) return refuse("is not a regular file");
    // Mode 0640 is refused here and 0620 by the next check; 0600 and 0400 pass both.
    if (info.st_mode & (S_IRGRP | S_IROTH)) return refuse("may be read by other users (chmod 600 it)");
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return refuse("may be changed by other users (chmod 600 it)");
    constexpr size_t kMaxPasswordFile = 64 * 1024;
    std::string contents(kMaxPasswordFile, '\0');
    size_t size = 0;
    // One read may return fewer bytes than asked for, so reading goes on until end of file or
    // until the 64 KiB buffer is full.
    while (size < contents.size()) {
        const ssize_t n = ::read(fd, contents.data() + size, contents.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse("cannot be read");
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    contents.resize(size);
    // Without a line break the whole contents are returned; an empty file gives an empty password,
    // not a failure.
    return contents.substr(0, contents.find_first_of("\r\n"));
}

}  // namespace tribolog
