#include "station/log_record.h"

#include <charconv>
#include <vector>

#include "base/number_format.h"
#include "base/text_util.h"

namespace tribolog {

namespace {

// What a reading of "00.00" stands for: the log writes it for a reading above 0 that rounds to 0.00 (exactly 0 is
// "0.00"), so the record holds a value that is written back so.
constexpr double kBelowAHundredth = 0.0025;
// No reading the log writes is longer (a double's every digit before the point, the point and two decimals).
constexpr size_t kLongestReading = 320;

constexpr char StrapLetter(Strap strap) {
    return strap == Strap::Wrist ? 'W' : strap == Strap::LeftHeel ? 'L' : 'R';
}

bool Digits(std::string_view text, int& value) {
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "MM-DD-YYYY" as digits, whatever the numbers.
bool HasDateShape(std::string_view text, Date& d) {
    return text.size() == 10 && text[2] == '-' && text[5] == '-' && Digits(text.substr(0, 2), d.month) &&
           Digits(text.substr(3, 2), d.day) && Digits(text.substr(6, 4), d.year);
}

// "MM-DD-YYYY" of a real day.
bool IsWrittenDate(std::string_view text, Date& d) {
    return HasDateShape(text, d) && d.IsValid() && d.year >= 1;
}

Failure NoTest(const std::string& what) {
    return Failure{"not a test line: " + what};
}

std::string PadTo(std::string_view text, size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return padded;
}

}  // namespace

std::string FormatMegohms(double value) {
    if (value < 0) return "-1.00";
    if (value == 0) return "0.00";
    std::string s = FormatFixed(value, 2);
    if (s.find('.') < 2) s.insert(0, 2 - s.find('.'), '0');
    return s;
}

std::string StatusCode(Strap strap, StrapStatus status) {
    std::string code(1, StrapLetter(strap));
    switch (status) {
        case StrapStatus::Good:
            return code + "ok";
        case StrapStatus::Low:
            return code + "lo";
        case StrapStatus::High:
            return code + "hi";
        case StrapStatus::NotUsed:
            return code + "-";
    }
    return code;
}

std::optional<StrapStatus> StatusOfCode(Strap strap, std::string_view code) {
    if (code.empty() || code[0] != StrapLetter(strap)) return std::nullopt;
    const std::string_view rest = code.substr(1);
    if (rest == "ok") return StrapStatus::Good;
    if (rest == "lo") return StrapStatus::Low;
    if (rest == "hi") return StrapStatus::High;
    if (rest == "-") return StrapStatus::NotUsed;
    return std::nullopt;
}

std::string ReadingText(const std::optional<double>& megohms) {
    return megohms ? FormatMegohms(*megohms) : std::string("-");
}

bool ReadReadingText(std::string_view text, std::optional<double>& megohms) {
    if (text == "-") {
        megohms.reset();
        return true;
    }
    if (text == "00.00") {
        megohms = kBelowAHundredth;
        return true;
    }
    // A reading cut short ("02.1", "0", "") is none, and so is one the writer would write otherwise ("001.25").
    const size_t point = text.find('.');
    const bool shaped =
        text == "-1.00" || text == "0.00" ||
        (point != std::string_view::npos && point >= 2 && text.size() == point + 3 && text.size() <= kLongestReading &&
         text.find_first_not_of("0123456789.") == std::string_view::npos &&
         text.find('.', point + 1) == std::string_view::npos);
    if (!shaped) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || FormatMegohms(value) != text) return false;
    megohms = value;
    return true;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Result<TestRecord> ReadTestRecord(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(TrimView(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const size_t n = fields.size();
    TestRecord record;
    // Normal: ..., ID, date, time, W, L, R, w, l, r. ComFail: ..., ID, date, time, ComFail, *, *, *, *, *, *.
    if (n >= kFieldsAfterId + 3 && fields[n - 7] == "ComFail") {
        for (size_t i = n - 6; i < n; ++i) {
            if (fields[i] != "*") return NoTest("a ComFail test without its six \"*\"");
        }
        record.comFail = true;
    } else if (n >= kFieldsAfterId + 2) {
        for (size_t s = 0; s < kStraps.size(); ++s) {
            const auto status = StatusOfCode(kStraps[s], fields[n - 6 + s]);
            if (!status) return NoTest("no status codes where a test has them");
            record.straps[s].status = *status;
        }
        for (size_t s = 0; s < kStraps.size(); ++s) {
            const std::string_view reading = fields[n - 3 + s];
            if (!ReadReadingText(reading, record.straps[s].megohms)) {
                return NoTest("a reading \"" + std::string(reading) + "\"");
            }
        }
    } else {
        return NoTest(std::to_string(n) + (n == 1 ? " field" : " fields") + " where a test has 11");
    }
    const size_t dateAt = n - kFieldsAfterId - (record.comFail ? 1 : 0);
    const std::string_view date = fields[dateAt], time = fields[dateAt + 1];
    if (!IsWrittenDate(date, record.date)) {
        if (HasDateShape(date, record.date)) return Failure{"impossible date " + std::string(date)};
        return NoTest("no date where a test has one");
    }
    const auto timeOfDay = ParseTimeText(time, kWrittenTime);
    if (!timeOfDay) {
        if (HasTimeShape(time, kWrittenTime)) return Failure{"impossible time " + std::string(time)};
        return NoTest("no time where a test has one");
    }
    record.time = *timeOfDay;
    // The name is everything before the ID's comma, as written (it may hold a comma of its own); a part of it that
    // is a date is the fragment of a line cut short that the next line was written onto.
    const size_t idAt = dateAt - 1;
    Date inName;
    for (size_t i = 0; i < idAt; ++i) {
        if (IsWrittenDate(fields[i], inName))
            return NoTest("a date in the name (a line cut short, another written on)");
    }
    size_t nameEnd = 0;
    for (size_t i = 0; i < idAt; ++i) nameEnd = line.find(',', nameEnd) + 1;
    const std::string_view name = TrimView(line.substr(0, nameEnd - 1));
    if (name.empty() || name == "*") return NoTest("no name");
    record.name = name;
    record.id = fields[idAt];
    return record;
}

std::string TestRecordLine(const TestRecord& r) {
    std::string line = PadTo(r.name, 20) + ", " + PadTo(r.id, 19) + ", " + FormatMmDdYyyy(r.date, "-") + ", " +
                       FormatHhMmSs(r.time) + ", ";
    if (r.comFail) return line + kComFailFields;
    for (Strap strap : kStraps) line += PadTo(StatusCode(strap, r.Of(strap).status), 3) + ", ";
    line += ReadingText(r.Of(Strap::Wrist).megohms) + ", " + ReadingText(r.Of(Strap::LeftHeel).megohms) + ", ";
    const auto& right = r.Of(Strap::RightHeel).megohms;
    return line + (right ? FormatMegohms(*right) : std::string("- "));
}

}  // namespace tribolog
