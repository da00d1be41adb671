#pragma once
// Small text helpers over single-byte strings, independent of the process locale.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

namespace text_detail {
// Windows-1252: a..z and à..þ (except ÷) map down by 32; š œ ž ÿ have their own capitals.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int u = 0; u < 256; ++u) {
        int upper = u;
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) upper = u - 32;
        if (u == 0x9A) upper = 0x8A;
        if (u == 0x9C) upper = 0x8C;
        if (u == 0x9E) upper = 0x8E;
        if (u == 0xFF) upper = 0x9F;
        table[static_cast<size_t>(u)] = static_cast<unsigned char>(upper);
    }
    return table;
}
inline constexpr std::array<unsigned char, 256> kUpperTable = MakeUpperTable();
}  // namespace text_detail

// Removes leading and trailing blanks (spaces and tabs). Inline: readers trim every field of every line.
inline std::string_view TrimView(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}
std::string Trim(std::string_view text);
// Upper case of ASCII letters and of the accented Windows-1252 letters; other bytes unchanged.
std::string ToUpper(std::string_view text);
// Inline, from a table: name lookups capitalise every byte of thousands of keys.
inline char ToUpperChar(char c) {
    return static_cast<char>(text_detail::kUpperTable[static_cast<unsigned char>(c)]);
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
// "1 line", "3 lines": a count with the word for one or for many.
inline std::string CountText(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
bool EndsWith(std::string_view text, std::string_view suffix);
// Splits at every comma; "a,,b" gives three fields, "" gives one empty field.
std::vector<std::string_view> SplitCommas(std::string_view line);
// The words of a command written in a setting: split at runs of blanks and tabs, none empty (" a  b\t" gives
// "a" and "b").
std::vector<std::string> SplitWords(std::string_view text);
// The number at the start of the text after leading blanks ("12abc" 12, "-1.5" -1.5, ".5" 0.5, "1e3" 1000,
// "abc" 0), as the files' readers take numbers.
double LeadingNumber(std::string_view text);
// A parsed number as an int or a float: NaN gives 0, a value beyond the type's range the nearest end of it
// (converting it as it is would be undefined). Whole-number conversion truncates, as a cast does.
int ClampToInt(double value);
float ClampToFloat(double value);
// True when the whole trimmed text is one number as LeadingNumber reads it (and not empty).
bool IsNumberText(std::string_view text);
// Whole number of a text that holds one, rounding halves to even like the old conversion; false when it does
// not hold a number or the value is outside [min, max].
bool ParseWholeNumber(std::string_view text, long min, long max, long& value);

}  // namespace tribolog
