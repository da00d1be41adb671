#include "base/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tribolog {

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpperChar(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperChar(a[i]) != ToUpperChar(b[i])) return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<std::string_view> SplitCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    for (std::string_view rest = TrimView(text); !rest.empty();) {
        const size_t end = rest.find_first_of(" \t");
        words.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : TrimView(rest.substr(end));
    }
    return words;
}

namespace {
// Length of the number at the start of `t` (sign, digits, point, digits, exponent); 0 when there is none.
size_t NumberPrefixLength(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

// A plain decimal ("-12.50", "7"): its digits as a whole number divided by a power of ten. Both are exact in a
// double, and a division of exact values rounds once, to the nearest double, as from_chars does.
bool ParsePlainDecimal(std::string_view t, double& value) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
    long long digits = 0;
    size_t count = 0, fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            fraction += point;
            if (++count > 15) return false;  // beyond what a double holds exactly
        } else {
            return false;
        }
    }
    if (count == 0 || fraction > 9) return false;
    value = static_cast<double>(digits) / kTens[fraction];
    if (negative) value = -value;
    return true;
}

double ParsePrefix(std::string_view t, size_t len) {
    t = t.substr(0, len);
    double v = 0;
    if (ParsePlainDecimal(t, v)) return v;
    std::string s(t);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    // from_chars does not take ".5" with a sign in front of the point in every library; normalise.
    if (!s.empty() && s[0] == '.') s.insert(0, "0");
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
}  // namespace

double LeadingNumber(std::string_view text) {
    std::string_view t = TrimView(text);
    // Most numbers in the files are plain decimals from end to end ("-1.00", "12"): read in one pass.
    if (double v = 0; ParsePlainDecimal(t, v)) return v;
    size_t len = NumberPrefixLength(t);
    return len ? ParsePrefix(t, len) : 0.0;
}

bool IsNumberText(std::string_view text) {
    std::string_view t = TrimView(text);
    size_t len = NumberPrefixLength(t);
    return len > 0 && len == t.size();
}

bool ParseWholeNumber(std::string_view text, long min, long max, long& value) {
    if (!IsNumberText(text)) return false;
    double v = std::nearbyint(LeadingNumber(text));  // the default rounding mode rounds halves to even
    if (v < static_cast<double>(min) || v > static_cast<double>(max)) return false;
    value = static_cast<long>(v);
    return true;
}

int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

float ClampToFloat(double value) {
    if (std::isnan(value)) return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

}  // namespace tribolog
