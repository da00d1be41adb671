/*
 * Reads the tester's fixed-column text into numbers, verdicts and a scale. ParseTesterReading
 * takes the numbers first, then lets the layout decide whether they count: ComFail starts true, is
 * cleared only by a matching frame with its decimal points in place, and is set again by an
 * unknown verdict or a short text.
 */
#include "testing/tester_reading.h"

#include "base/text_util.h"

namespace tribolog {
namespace {

// Column c counted from 1; empty past the end of the text.
std::string_view Columns(std::string_view text, int first, int count) {
    size_t start = static_cast<size_t>(first - 1);
    // substr throws when the start lies past the end, so that case returns early; a field cut off
    // by the end of the text just comes back shorter and fails its comparison.
    if (start >= text.size()) return {};
    return text.substr(start, static_cast<size_t>(count));
}

bool ColumnIs(std::string_view text, int column, char c) {
    size_t i = static_cast<size_t>(column - 1);
    return i < text.size() && text[i] == c;
}

float NumberAt(std::string_view text, int column) {
    return ClampToFloat(LeadingNumber(Columns(text, column, 5)));
}

bool PointsAt(std::string_view text, std::initializer_list<int> columns) {
    for (int c : columns) {
        if (!ColumnIs(text, c, '.')) return false;
    }
    return true;
}

// "M=--" means the strap was not measured; "M=OK", "M=LO" and "M=HI" that it was; nothing else is a verdict.
bool ReadVerdict(std::string_view verdict, bool& measured) {
    if (verdict == "M=--") {
        measured = false;
        return true;
    }
    if (verdict == "M=OK" || verdict == "M=LO" || verdict == "M=HI") {
        measured = true;
        return true;
    }
    return false;
}

}  // namespace

TesterReading ParseTesterReading(std::string_view text) {
    TesterReading r;
    // In "W=05.67M=OK, L=30.12" the wrist number fills columns 3 to 7, its verdict 8 to 11, and
    // the left number starts at 16.
    r.WristMegs = NumberAt(text, 3);
    r.LeftMegs = NumberAt(text, 16);
    r.RightMegs = NumberAt(text, 29);
    r.DipWristMin = NumberAt(text, 40);
    r.DipWristMax = NumberAt(text, 49);
    r.DipFootMin = NumberAt(text, 57);
    r.DipFootMax = NumberAt(text, 66);

    bool frame = Columns(text, 1, 2) == "W=" && Columns(text, 12, 4) == ", L=" && Columns(text, 25, 4) == ", R=" &&
                 Columns(text, 45, 4) == "M<W<" && Columns(text, 62, 4) == "M<F<" && ColumnIs(text, 71, 'M');
    if (frame) {
        // All seven points must agree on one scale: "05.67" at column 3 has its point in column 5,
        // "005.6" in column 6. A mixture matches neither list and stays a failure.
        if (PointsAt(text, {5, 18, 31, 42, 51, 59, 68})) {
            r.ComFail = false;
            r.TesterScale = 100;
        } else if (PointsAt(text, {6, 19, 32, 43, 52, 60, 69})) {
            r.ComFail = false;
            r.TesterScale = 1000;
        }
    }
    if (!ReadVerdict(Columns(text, 8, 4), r.WristMeasured)) r.ComFail = true;
    // The left heel's verdict stands for both feet; the right heel's is not looked at.
    if (!ReadVerdict(Columns(text, 21, 4), r.FootMeasured)) r.ComFail = true;
    if (text.size() < 70) r.ComFail = true;
    return r;
}

}  // namespace tribolog
