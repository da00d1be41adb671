#pragma once
// Numbers as the files and messages write them, independent of the process locale.

#include <string>

namespace tribolog {

// Shortest decimal text of up to 7 significant digits, point as separator, no zero before the point
// (7.5 -> "7.5", 0.5 -> ".5", -0.5 -> "-.5", 10 -> "10").
std::string FormatSingle(float value);
std::string FormatWhole(long value);
// A whole number of at least two digits: "07", "12", "123".
std::string TwoDigits(long value);
// The sign-space form: one blank in front of a number that is not negative (" 3", "-1", " 7.5").
std::string SignSpace(const std::string& number);
inline std::string SignSpace(long value) {
    return SignSpace(FormatWhole(value));
}
inline std::string SignSpaceSingle(float value) {
    return SignSpace(FormatSingle(value));
}
// Fixed decimals ("%.*f" without the locale): FormatFixed(0.754, 2) -> "0.75".
std::string FormatFixed(double value, int decimals);

}  // namespace tribolog
