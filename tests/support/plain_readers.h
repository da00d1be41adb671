#pragma once
// The file formats read and written the straightforward way, one rule after another as the formats state them,
// with no regard to speed: what the differential tests hold the program's fast readers and writers against. Nothing
// here calls the code it checks (no LeadingNumber, ParseDateText, TrimView, FormatEmployeeLine of the program).

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "station/employee_record.h"

namespace tribolog::test::plain {

// Blanks and tabs removed at both ends.
inline std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Every field between the separators ("a,,b" three, "" one).
inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == separator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// The lines of a file: an LF, a CR LF or a CR alone ends one; a last line without an end counts. A line longer
// than `longest` bytes is given as its first `longest` bytes (the log reader's limit); 0: no limit.
inline std::vector<std::string> Lines(std::string_view text, size_t longest = 0) {
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    auto end = [&] {
        if (longest != 0 && line.size() > longest) line.resize(longest);
        lines.push_back(line);
        line.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            end();
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end();
        } else {
            line += c;
            any = true;
        }
    }
    if (any) end();
    return lines;
}

// Length of the number at the start of `text`: a sign, digits with a point among or before them, an exponent.
inline size_t NumberLength(const std::string& text) {
    static const std::regex number(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    std::smatch match;
    return std::regex_search(text, match, number) ? static_cast<size_t>(match.length(0)) : 0;
}

// The number at the start of the trimmed text, 0 when none; read by the C library in the C locale (the tests run
// in it). A number beyond what a double holds reads as 0, as "no number a file can mean".
inline double LeadingNumber(std::string_view text) {
    const std::string t = Trim(text);
    const size_t length = NumberLength(t);
    if (length == 0) return 0;
    const double value = std::strtod(t.substr(0, length).c_str(), nullptr);
    return std::isinf(value) ? 0 : value;
}

inline bool IsNumberText(std::string_view text) {
    const std::string t = Trim(text);
    return !t.empty() && NumberLength(t) == t.size();
}

inline float ToFloat(double value) {
    constexpr double kMax = 3.4028234663852886e38;  // FLT_MAX
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// A 16-bit whole number, halves to even.
inline int Whole16(std::string_view text) {
    const double v = std::nearbyint(LeadingNumber(text));
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

// Calendar arithmetic with carry, through the standard calendar.
inline Date DateWithCarry(int year, int month, int day) {
    using namespace std::chrono;
    const int m0 = month - 1;
    const int carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    const sys_days first = std::chrono::year{year + carry} / static_cast<unsigned>(m0 - carry * 12 + 1) / 1;
    const year_month_day ymd{first + days{day - 1}};
    return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// A year written below 1000 counts from 1900 and moves on a century when that lies more than 30 years back.
inline int YearOf(int written, int currentYear) {
    if (written >= 1000) return written;
    return currentYear - (1900 + written) > 30 ? 2000 + written : 1900 + written;
}

// Month/day/year with the first of "/", "-", ".", "\" that the text holds (after its first character), the same
// again in the rest, numbers at the start of each piece; tried once more with "-" alone.
inline std::optional<Date> ParseDateText(std::string_view text, int currentYear) {
    for (const std::string& separators : {std::string("/-.\\"), std::string("-")}) {
        auto cut = [&](std::string_view t, std::string& before, std::string& after) {
            for (char s : separators) {
                const size_t at = t.find(s);
                if (at == std::string_view::npos) continue;
                if (at == 0) return false;
                before = Trim(t.substr(0, at));
                after = std::string(t.substr(at + 1));
                return true;
            }
            return false;
        };
        std::string monthText, rest, dayText, yearText;
        if (!cut(text, monthText, rest) || !cut(rest, dayText, yearText)) continue;
        yearText = Trim(yearText);
        if (NumberLength(monthText) == 0 || NumberLength(dayText) == 0 || NumberLength(yearText) == 0) continue;
        const double month = std::nearbyint(LeadingNumber(monthText));
        const double day = std::nearbyint(LeadingNumber(dayText));
        const double year = std::nearbyint(LeadingNumber(yearText));
        if (std::fabs(month) > 100000 || std::fabs(day) > 1000000 || std::fabs(year) > 100000) continue;
        const Date date =
            DateWithCarry(YearOf(static_cast<int>(year), currentYear), static_cast<int>(month), static_cast<int>(day));
        if (date.year < 100 || date.year > 9999) continue;
        return date;
    }
    return std::nullopt;
}

// One line of the employee file, field after field by the rules of its format; nullopt when it starts no row.
// Id and Badge are not split yet.
inline std::optional<EmployeeRecord> ParseEmployeeLine(std::string_view line, int rowIndex, const Date& today) {
    enum {
        kFirst = 1,
        kId,
        kWristMin,
        kWristMax,
        kFootMin,
        kFootMax,
        kWristReq,
        kFootReq,
        kLeave,
        kStart,
        kStop,
        kCertType,
        kExpiration,
        kAttendance,
        kWarning,
        kPassword,
        kUpdate
    };
    const std::vector<std::string> fields = Split(line, ',');
    if (fields.size() < 2 || Trim(fields[0]).empty()) return std::nullopt;
    EmployeeRecord r;
    r.LastName = Trim(fields[0]);
    r.StatusStart = r.StatusStop = r.CertExpiration = today;
    const size_t last = fields.size() - 1;
    for (size_t k = kFirst; k <= kUpdate && k <= last; ++k) {
        const bool inner = k < last;
        const std::string text = Trim(fields[k]);
        // Some text, blanks counting, after the comma that ends this field.
        const bool textFollows = k + 1 < last || (k + 1 == last && !fields[k + 1].empty());
        bool taken = false;
        switch (k) {
            case kFirst:
            case kId:
            case kLeave:
            case kCertType:
                taken = !text.empty();
                if (taken)
                    (k == kFirst ? r.FirstName : k == kId ? r.Id : k == kLeave ? r.LeaveStatus : r.CertType) = text;
                break;
            case kWristMin:
            case kWristMax:
            case kFootMin:
            case kFootMax:
                taken = inner ? !text.empty() : IsNumberText(text);
                if (taken) {
                    (k == kWristMin   ? r.WristMin
                     : k == kWristMax ? r.WristMax
                     : k == kFootMin  ? r.FootMin
                                      : r.FootMax) = ToFloat(LeadingNumber(text));
                }
                break;
            case kWristReq:
            case kFootReq:
                taken = inner ? !text.empty() : IsNumberText(text);
                if (taken) (k == kWristReq ? r.WristRequired : r.FootRequired) = Whole16(text);
                break;
            case kStart:
            case kStop:
            case kExpiration:
                if (const auto date = ParseDateText(text, today.year)) {
                    taken = true;
                    (k == kStart ? r.StatusStart : k == kStop ? r.StatusStop : r.CertExpiration) = *date;
                }
                break;
            case kAttendance:
                taken = text.size() == static_cast<size_t>(kAttendanceLength);
                if (taken) r.Attendance = text;
                break;
            case kWarning:
                taken = inner ? textFollows : !text.empty();
                if (taken) r.CertWarning = Whole16(text);
                break;
            case kPassword:
                taken = inner ? textFollows : !text.empty();
                if (taken) r.Password = text;
                break;
            case kUpdate:
                taken = !text.empty();
                if (taken) r.UpdateFlag = LeadingNumber(text) != 0;
                break;
        }
        if (!taken || !inner) break;
    }
    if (r.Id.empty()) r.Id = " " + std::to_string(rowIndex);
    r.FullName = r.LastName + ", " + r.FirstName;
    return r;
}

// Id "123-456:78" gives badge "78" and Id "123-456"; "123-456" badge "456"; "123456" the whole Id.
inline void SplitIdAndBadge(EmployeeRecord& r) {
    if (const size_t colon = r.Id.find(':'); colon != std::string::npos) {
        r.Badge = r.Id.substr(colon + 1);
        r.Id = r.Id.substr(0, colon);
    } else if (const size_t dash = r.Id.find('-'); dash != std::string::npos) {
        r.Badge = r.Id.substr(dash + 1);
    } else {
        r.Badge = r.Id;
    }
}

// The rows of a whole employee file: two comment lines skipped, then every line that starts a row.
inline std::optional<std::vector<EmployeeRecord>> ReadEmployeeFile(std::string_view text, const Date& today) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.size() < 2) return std::nullopt;
    std::vector<EmployeeRecord> rows;
    for (size_t i = 2; i < lines.size(); ++i) {
        auto row = plain::ParseEmployeeLine(lines[i], static_cast<int>(rows.size()), today);
        if (!row) continue;
        if (rows.size() == static_cast<size_t>(kEmployeeCapacity)) return std::nullopt;
        rows.push_back(*row);
    }
    for (auto& r : rows) plain::SplitIdAndBadge(r);
    return rows;
}

inline std::string Printf(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// A limit: rounded to two decimals with at least three digits before the point; negative "-1.00", 0 "0.00".
inline std::string FormatLimit(float value) {
    if (value < 0) return "-1.00";
    if (value == 0) return "0.00";
    std::string text = Printf("%.2f", value);
    while (text.find('.') < 3) text.insert(0, "0");
    return text;
}

inline std::string FormatMdy(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
    return buf;
}

inline std::string WithSignSpace(long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// One record line as the writer lays it out. An empty (or blank) first name, leave status or certificate type is
// written as the reader's default, so the line reads back whole. `password` is the stored form written.
inline std::string FormatEmployeeLine(const EmployeeRecord& r, const std::string& password) {
    auto orDefault = [](const std::string& text, const char* fallback) {
        return Trim(text).empty() ? std::string(fallback) : text;
    };
    std::string line = r.LastName + ", " + orDefault(r.FirstName, "zzz") + ", ";
    while (line.size() < 21) line += ' ';
    line += r.Id;
    const size_t dash = r.Id.find('-');
    const std::string derived = dash == std::string::npos ? r.Id : r.Id.substr(dash + 1);
    if (r.Badge != derived) line += ":" + r.Badge;
    line += ", ";
    while (line.size() < 43) line += ' ';
    for (float limit : {r.WristMin, r.WristMax, r.FootMin, r.FootMax}) line += FormatLimit(limit) + ", ";
    line += WithSignSpace(r.WristRequired) + ", " + WithSignSpace(r.FootRequired) + ", ";
    line += orDefault(r.LeaveStatus, "E") + ", " + FormatMdy(r.StatusStart) + ", " + FormatMdy(r.StatusStop) + ", ";
    line += orDefault(r.CertType, "1") + ", " + FormatMdy(r.CertExpiration) + ", ";
    line += r.Attendance + ", " + std::to_string(r.CertWarning) + ", " + password + ", " + (r.UpdateFlag ? "1" : "0");
    return line;
}

}  // namespace tribolog::test::plain
