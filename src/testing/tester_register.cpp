/*
 * Reads the tester settings, writes and reads the verification log, and works out whether a tester
 * is due, overdue or failed. Settings come with a list of resistor points, either parsed from the
 * settings or derived from the station's limits. A verification is formatted to one
 * comma-separated line and appended; reading the log parses such lines back, and TesterStatusOf
 * reduces them to the state of one tester on a given day. The formatter and the parser share one
 * field layout, so a change to one needs the same change in the other.
 */
#include "testing/tester_register.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <tuple>

#include "base/file_util.h"
#include "base/number_format.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "station/site_settings.h"
#include "station/station_config.h"

namespace tribolog {
namespace {

constexpr int kAppendAttempts = 11;
constexpr int kEventRoundsBetweenAttempts = 100;

std::string SettingProblem(const std::string& key, const std::string& value) {
    return "SITE.INI [tester] " + key + "=" + value + " is not valid";
}

// "0.6", "12", "1.5": a resistor's value as a person reads it on the unit.
std::string ResistorText(float megohms) {
    std::string text = FormatSingle(megohms);
    // A text such as ".6" gets its zero in front and becomes "0.6".
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    return text;
}

// Two significant digits, the way resistors are marked.
float TwoSignificant(float value) {
    if (value <= 0) return value;
    // The scale is the place value of the second digit: for 41.3 it is 1, giving 41; for 0.637 it
    // is 0.01, giving 0.64. Zero and negative values have no usable logarithm and were returned
    // above.
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 1);
    return static_cast<float>(std::round(value / scale) * scale);
}

VerificationPoint MakePoint(TesterJack jack, float megohms, StrapVerdict expected) {
    const float value = TwoSignificant(megohms);
    return {jack, value, ResistorText(value), expected};
}

// Makes free text fit one field of one log line: a comma would shift the fields after it, and a
// line break would cut the record in two.
std::string Clean(std::string_view text) {
    std::string cleaned = Trim(text);
    for (char& c : cleaned) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return cleaned;
}

// Compares with JackName, so the words accepted here are the words the log is written with, in
// upper or lower case.
std::optional<TesterJack> JackOf(std::string_view name) {
    for (TesterJack jack : {TesterJack::Wrist, TesterJack::Foot, TesterJack::Left, TesterJack::Right}) {
        if (EqualsIgnoreCase(name, JackName(jack))) return jack;
    }
    return std::nullopt;
}

std::optional<StrapVerdict> VerdictOf(std::string_view name) {
    for (StrapVerdict verdict : {StrapVerdict::Low, StrapVerdict::Ok, StrapVerdict::High}) {
        if (EqualsIgnoreCase(name, VerdictName(verdict))) return verdict;
    }
    return std::nullopt;
}

// Takes exactly six words, such as "foot 28 OK 28.10/27.95 OK/OK PASS". The measured value and the
// verdict are kept as text without a check; PASS and FAIL must be in capitals.
std::optional<PointCheck> ParsePointCheck(std::string_view text) {
    std::vector<std::string> words = SplitWords(text);
    if (words.size() != 6 || !IsNumberText(words[1])) return std::nullopt;
    auto jack = JackOf(words[0]);
    auto expected = VerdictOf(words[2]);
    if (!jack || !expected || (words[5] != "PASS" && words[5] != "FAIL")) return std::nullopt;
    PointCheck check;
    check.point = {*jack, ClampToFloat(LeadingNumber(words[1])), words[1], *expected};
    check.measured = words[3];
    check.verdict = words[4];
    check.passed = words[5] == "PASS";
    return check;
}

}  // namespace

const char* JackName(TesterJack jack) {
    switch (jack) {
        case TesterJack::Wrist:
            return "wrist";
        case TesterJack::Foot:
            return "foot";
        case TesterJack::Left:
            return "left";
        case TesterJack::Right:
            return "right";
    }
    return "wrist";
}

const char* VerdictName(StrapVerdict verdict) {
    switch (verdict) {
        case StrapVerdict::Low:
            return "LOW";
        case StrapVerdict::Ok:
            return "OK";
        case StrapVerdict::High:
            return "HIGH";
    }
    return "OK";
}

Result<std::vector<VerificationPoint>> ParseVerificationPoints(std::string_view text) {
    std::vector<VerificationPoint> points;
    for (std::string_view part : SplitCommas(text)) {
        const std::string item = Trim(part);
        // Skips empty parts, so a trailing comma does no harm; a text of nothing but commas fails
        // after the loop.
        if (item.empty()) continue;
        const size_t first = item.find(':');
        // A missing first colon carries over as a missing second one, so one test catches both. In
        // "wrist:0.5:low" the colons are at 5 and 9, and the value is the 3 characters from 6. A
        // third colon stays in the verdict, which then matches no name.
        const size_t second = first == std::string::npos ? first : item.find(':', first + 1);
        if (second == std::string::npos) return Failure{SettingProblem("points", item)};
        auto jack = JackOf(Trim(item.substr(0, first)));
        const std::string value = Trim(item.substr(first + 1, second - first - 1));
        auto verdict = VerdictOf(Trim(item.substr(second + 1)));
        if (!jack || !verdict || !IsNumberText(value) || LeadingNumber(value) <= 0) {
            return Failure{SettingProblem("points", item)};
        }
        points.push_back({*jack, ClampToFloat(LeadingNumber(value)), value, *verdict});
    }
    if (points.empty()) return Failure{SettingProblem("points", std::string(text))};
    return points;
}

std::vector<VerificationPoint> DefaultVerificationPoints(const StationConfig& config, float tolerancePercent) {
    // With a tolerance of 10 the margin is 0.2. Wrist limits of 0.75 and 10 then give 0.6 (LOW),
    // 0.9 (OK), 8 (OK) and 12 (HIGH).
    const float margin = 2 * tolerancePercent / 100;
    auto orDefault = [](float limit, float fallback) { return limit > 0 ? limit : fallback; };
    std::vector<VerificationPoint> points;
    for (auto [jack, low, high] : {std::tuple{TesterJack::Wrist, orDefault(config.WristRMinDefault, 0.75f),
                                              orDefault(config.WristRMaxDefault, 10.0f)},
                                   std::tuple{TesterJack::Foot, orDefault(config.FootRMinDefault, 0.75f),
                                              orDefault(config.FootRMaxDefault, 35.0f)}}) {
        points.push_back(MakePoint(jack, low * (1 - margin), StrapVerdict::Low));
        points.push_back(MakePoint(jack, low * (1 + margin), StrapVerdict::Ok));
        points.push_back(MakePoint(jack, high * (1 - margin), StrapVerdict::Ok));
        points.push_back(MakePoint(jack, high * (1 + margin), StrapVerdict::High));
    }
    return points;
}

// A setting that is absent keeps the default of TesterSettings. An empty id is no failure: it
// gives an unregistered tester, though the other settings are still checked.
Result<TesterSettings> ReadTesterSettings(const SiteSettings& site, const StationConfig& config) {
    TesterSettings s;
    s.id = Trim(site.GetOr("tester", "id", ""));
    s.station = Trim(site.GetOr("database", "station", ""));
    if (s.station.empty()) s.station = HostName();
    if (auto every = site.Get("tester", "verify_every_days")) {
        long days = 0;
        if (!ParseWholeNumber(*every, 1, 3660, days)) return Failure{SettingProblem("verify_every_days", *every)};
        s.verifyEveryDays = static_cast<int>(days);
    }
    if (auto policy = site.Get("tester", "policy")) {
        const std::string word = Trim(*policy);
        if (EqualsIgnoreCase(word, "block")) {
            s.policy = TesterPolicy::Block;
        } else if (!EqualsIgnoreCase(word, "warn")) {
            // "warn" is already the default, so only an unknown word ends here.
            return Failure{SettingProblem("policy", *policy)};
        }
    }
    if (auto tolerance = site.Get("tester", "tolerance_percent")) {
        const double value = LeadingNumber(*tolerance);
        // Below 50 the doubled margin stays under 1, so the default point under a low limit is
        // still above zero.
        if (!IsNumberText(*tolerance) || value <= 0 || value >= 50) {
            return Failure{SettingProblem("tolerance_percent", *tolerance)};
        }
        s.tolerancePercent = static_cast<float>(value);
    }
    if (auto points = site.Get("tester", "points"); points && !Trim(*points).empty()) {
        auto parsed = ParseVerificationPoints(*points);
        if (!parsed) return Failure{parsed.Message()};
        s.points = std::move(parsed.Value());
    } else {
        // Needs the tolerance, so this has to come after it was read. A points setting that is
        // present but blank also ends here.
        s.points = DefaultVerificationPoints(config, s.tolerancePercent);
    }
    return s;
}

std::string FormatTesterVerification(const TesterVerification& v) {
    std::string line = Clean(v.testerId) + ", " + Clean(v.station) + ", " + FormatMmDdYyyy(v.at.date, "-") + ", " +
                       FormatHhMmSs(v.at.time) + ", " + Clean(v.by) + ", " + (v.passed ? "PASS" : "FAIL") + ", " +
                       FormatWhole(static_cast<long>(v.points.size()));
    // The measured value and verdict are written as they are. Neither may be empty or hold a blank
    // or comma, or ParsePointCheck will not find its six words.
    for (const PointCheck& p : v.points) {
        line += std::string(", ") + JackName(p.point.jack) + " " + p.point.megohmsText + " " +
                VerdictName(p.point.expected) + " " + p.measured + " " + p.verdict + " " + (p.passed ? "PASS" : "FAIL");
    }
    // Written even when the note is empty, because the parser counts this field.
    line += ", " + Clean(v.note);
    return line;
}

std::optional<TesterVerification> ParseTesterVerification(std::string_view line) {
    std::vector<std::string_view> fields = SplitCommas(line);
    if (fields.size() < 8) return std::nullopt;
    TesterVerification v;
    v.testerId = Trim(fields[0]);
    v.station = Trim(fields[1]);
    auto date = ParseExactDateText(TrimView(fields[2]), 2000);
    auto time = ParseTimeText(TrimView(fields[3]), kWrittenTime);
    const std::string result = Trim(fields[5]);
    long count = 0;
    // Seven fields stand before the points and the note follows them, hence count + 8. With 2
    // points there are 10 fields: the points at 7 and 8, the note at 9. The count is parsed before
    // it is compared.
    if (v.testerId.empty() || !date || !time || (result != "PASS" && result != "FAIL") ||
        !ParseWholeNumber(fields[6], 0, 1000, count) || fields.size() != static_cast<size_t>(count) + 8) {
        return std::nullopt;
    }
    v.at = {*date, *time};
    // A comma in a name was written as a semicolon; a name holds commas ("Jones, Pat") far more often than
    // semicolons, so it reads back as the supervisor typed it.
    v.by = Trim(fields[4]);
    std::replace(v.by.begin(), v.by.end(), ';', ',');
    v.passed = result == "PASS";
    for (long i = 0; i < count; ++i) {
        auto check = ParsePointCheck(fields[static_cast<size_t>(7 + i)]);
        // One bad point rejects the whole line, so a verification is not kept with points missing.
        if (!check) return std::nullopt;
        v.points.push_back(std::move(*check));
    }
    // A comma typed in the note stays a semicolon here; only the name is turned back.
    v.note = Trim(fields.back());
    return v;
}

std::string TesterLogPath(const StationConfig& config) {
    // Joined without a separator, so LogDir has to end with its own.
    return config.LogDir + kTesterLogName;
}

Result<std::vector<TesterVerification>> ReadTesterLog(const std::string& path) {
    std::vector<TesterVerification> log;
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return log;
    LineReader reader(resolved);
    if (!reader.IsOpen()) return Failure{" Error opening " + path + " to read"};
    std::string_view line;
    while (reader.Next(line)) {
        if (auto v = ParseTesterVerification(line)) log.push_back(std::move(*v));
    }
    // Entries read before the error are dropped, so a partial log is not taken for a full one.
    if (reader.Failed()) return Failure{" Error reading " + path};
    return log;
}

Result<void> AppendTesterVerification(const std::string& path, const TesterVerification& v, UserInterface* ui) {
    const std::string line = FormatTesterVerification(v) + "\r\n";
    int error = 0;
    const bool written = RetryWithEvents(ui, kAppendAttempts, kEventRoundsBetweenAttempts, [&] {
        if (AppendToFile(path, line)) return true;
        // Copied at once, because later calls may change errno before the message is chosen.
        error = errno;
        return false;
    });
    if (!written) {
        if (error == ENOSPC) return Failure{" Error writing " + std::string(kTesterLogName) + ".  The disk is full."};
        return Failure{" Error opening " + std::string(kTesterLogName) + ".  It may be in use. Please try again."};
    }
    // The line has already been appended at this point, so a caller that tries again after this
    // failure adds it a second time.
    if (!SyncFile(path)) return Failure{" Error writing " + std::string(kTesterLogName) + " to disk."};
    return {};
}

Date VerificationDueDate(std::optional<Date> lastGood, int verifyEveryDays, Date today) {
    if (!lastGood) return today;
    return lastGood->AddDays(verifyEveryDays);
}

long TesterDueDays(std::optional<Date> lastGood, int verifyEveryDays, Date today) {
    // Last good on March 1 with 30 days is due on March 31: 3 on March 28, 0 on March 31 and -1 on
    // April 1.
    return VerificationDueDate(lastGood, verifyEveryDays, today).Serial() - today.Serial();
}

// The log may be in any order, since entries are compared by date and time. Ids must match
// exactly, including case.
TesterStatus TesterStatusOf(const std::string& testerId, int verifyEveryDays,
                            const std::vector<TesterVerification>& log, Date today) {
    TesterStatus status;
    for (const TesterVerification& v : log) {
        if (v.testerId != testerId) continue;
        // The latest by its date and time; of two at the same second the later line.
        if (!status.last || v.at >= status.last->at) status.last = v;
        if (v.passed && (!status.lastGood || v.at >= status.lastGood->at)) status.lastGood = v;
    }
    std::optional<Date> lastGood;
    if (status.lastGood) lastGood = status.lastGood->at.date;
    status.due = VerificationDueDate(lastGood, verifyEveryDays, today);
    status.dueDays = TesterDueDays(lastGood, verifyEveryDays, today);
    // Independent of the due date: a PASS on Monday and a FAIL on Tuesday leave lastGood at
    // Monday, so the tester is failed without being overdue.
    status.failed = status.last && !status.last->passed;
    // Without a good verification the due date is today and dueDays is 0, so that case needs its
    // own test. On the due day itself the tester is due soon, not overdue.
    status.overdue = !lastGood || status.dueDays < 0;
    status.dueSoon = !status.overdue && status.dueDays <= kTesterDueSoonDays;
    return status;
}

}  // namespace tribolog
