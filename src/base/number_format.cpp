/*
 * Turns numbers into text with std::to_chars, which ignores the locale, then edits the result
 * where the wanted form differs from the standard one. The whole-number helpers build on
 * FormatWhole, and SignSpace works on finished text.
 */
#include "base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace tribolog {

std::string FormatSingle(float value) {
    char buf[64];
    // Seven digits hide the noise of widening a float: 0.1f comes out as 0.1. The general form
    // switches to an exponent from 1e7 up and below 1e-4.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    if (s.find('e') != std::string::npos) {
        // Old-style exponent: 1E+07, 1E-05.
        auto e = s.find('e');
        std::string mantissa = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = exp[0] == '-' ? '-' : '+';
        if (exp[0] == '-' || exp[0] == '+') exp.erase(0, 1);
        while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
        if (exp.size() < 2) exp.insert(0, "0");
        return mantissa + "E" + sign + exp;
    }
    if (s == "-0") s = "0";
    if (s.size() >= 2 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    if (s.size() >= 3 && s[0] == '-' && s[1] == '0' && s[2] == '.') s.erase(1, 1);
    return s;
}

std::string FormatWhole(long value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string TwoDigits(long value) {
    std::string text = FormatWhole(value);
    // 5 gives "05", but -5 stays "-5".
    return value >= 0 && value < 10 ? "0" + text : text;
}

std::string SignSpace(const std::string& number) {
    if (!number.empty() && number[0] == '-') return number;
    return " " + number;
}

// The sign is judged after rounding: -0.001 with 2 decimals gives "0.00", while -0.01 keeps its
// minus.
std::string FormatFixed(double value, int decimals) {
    // Room for every digit of the largest double before the point.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    // "-0.00" reads as zero everywhere the system prints it.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace tribolog
