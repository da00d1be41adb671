/*
 * Fills a StationStatus per folder of the station list, or one for the folder's own station. Both
 * paths use ReadLogOf for the log and TesterOnRecord for the tester, and differ in where the file
 * paths and the settings come from. What cannot be read turns into an empty field or a problem
 * text in the result, so one bad station does not stop the rest of the list. Nothing is kept
 * between calls.
 */
#include "web/station_overview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "base/file_util.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "station/log_record_fields.h"
#include "station/site_settings.h"
#include "station/station_config.h"
#include "station/station_list.h"
#include "testing/tester_register.h"

namespace tribolog::web {

namespace {
constexpr size_t kTailBytes = 64 * 1024;  // far more than the last few lines of any log
}  // namespace

std::optional<DateTime> LastTestOfLog(const std::string& logPath, int currentYear) {
    const int fd = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::string tail;
    if (::fstat(fd, &st) == 0) {
        // Only the end of a long log is read: 100000 bytes start at offset 34464, while up to
        // 65536 bytes are read from 0.
        const off_t start = st.st_size > static_cast<off_t>(kTailBytes) ? st.st_size - kTailBytes : 0;
        tail.resize(static_cast<size_t>(st.st_size - start));
        const ssize_t n = ::pread(fd, tail.data(), tail.size(), start);
        // A failed read leaves the tail empty and a short one is cut to the bytes that arrived, so
        // the search below never meets the zeros resize filled in.
        tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    ::close(fd);
    // From the last line backwards to the first that is a dated test record.
    size_t end = tail.size();
    // `end` is one past the current line. For "a\nb\n" it runs 4, 3, 1, 0: the empty piece after
    // the last break is passed over, then come "b" and "a".
    while (end > 0) {
        size_t begin = tail.find_last_of("\r\n", end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        TestRecordFields f;
        if (begin < end && ReadTestRecordFields(std::string_view(tail).substr(begin, end - begin), f)) {
            auto date = ParseDateText(f.Date, currentYear);
            auto time = ParseTimeText(f.Time, {TimeDigits::OneOrTwo, TimeSeconds::Required});
            // A record whose date or time does not parse is passed over, and the search goes on
            // with the line before it.
            if (date && time) return DateTime{*date, *time};
        }
        end = begin == 0 ? 0 : begin - 1;
    }
    return std::nullopt;
}

namespace {
// The tester of `settings` (read from a station's SITE.INI) and what `testerLog` says of it on `today`.
std::optional<StationTester> TesterOnRecord(const Result<TesterSettings>& settings, const std::string& testerLog,
                                            Date today) {
    StationTester tester;
    // Unusable settings still return a tester, with a problem and no id; nullopt is kept for a
    // station that registers none.
    if (!settings) {
        tester.problem = settings.Message();
        return tester;
    }
    if (!settings->Registered()) return std::nullopt;
    tester.id = settings->id;
    auto log = ReadTesterLog(testerLog);
    if (!log) tester.problem = log.Message();
    const TesterStatus status = TesterStatusOf(settings->id, settings->verifyEveryDays,
                                               log ? log.Value() : std::vector<TesterVerification>{}, today);
    if (status.last) {
        tester.lastVerification = status.last->at;
        tester.result = status.last->passed ? "PASS" : "FAIL";
    }
    tester.due = status.due;
    tester.overdue = status.overdue;
    tester.failed = status.failed;
    return tester;
}

void ReadLogOf(StationStatus& s, const std::string& logPath, int currentYear) {
    const std::string log = ResolvePath(logPath);
    struct stat st;
    // Without a regular file the log fields keep their defaults. A log holding no test record has
    // hasLog set and lastTest empty.
    if (::stat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.hasLog = true;
        s.logBytes = static_cast<uint64_t>(st.st_size);
        s.lastTest = LastTestOfLog(log, currentYear);
    }
}
}  // namespace

std::optional<StationTester> ReadStationTester(const std::string& directory, Date today) {
    return TesterOnRecord(ReadTesterSettings(SiteSettings::Load(StationFilePath(directory, "")), StationConfig{}),
                          StationFilePath(directory, kTesterLogName), today);
}

std::optional<StationStatus> ReadOwnStation(const StationConfig& config, const SiteSettings& site, int currentYear,
                                            Date today) {
    // The tester is settled first, so a station without one returns before its log is opened. A
    // tester that carries only a problem counts as present and is shown.
    auto tester = TesterOnRecord(ReadTesterSettings(site, config), TesterLogPath(config), today);
    if (!tester) return std::nullopt;
    StationStatus s;
    s.directory = config.AppDir;
    s.reachable = true;
    s.own = true;
    ReadLogOf(s, config.LogPath, currentYear);
    s.tester = std::move(tester);
    return s;
}

std::vector<StationStatus> ReadStationOverview(const std::string& appDir, int currentYear, bool* listFound,
                                               std::optional<Date> today) {
    std::vector<StationStatus> stations;
    for (const std::string& dir : ReadStationList(appDir, listFound)) {
        StationStatus s;
        s.directory = dir;
        s.reachable = StationDirectoryReachable(dir);
        // Files of an unreachable folder are not tried; its entry stays in the list with the
        // defaults.
        if (s.reachable) ReadLogOf(s, StationFilePath(dir, "Log.txt"), currentYear);
        if (s.reachable && today) s.tester = ReadStationTester(dir, *today);
        stations.push_back(std::move(s));
    }
    return stations;
}

}  // namespace tribolog::web
