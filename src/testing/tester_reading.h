#pragma once
// One reading text of the combo tester: 71 characters in fixed columns, three resistances with the tester's own
// verdicts and the four limits of its DIP switches, on the 100- or the 1000-megohm scale.

#include <string_view>

namespace tribolog {

inline constexpr int kReadingLength = 71;

struct TesterReading {
    float WristMegs = 0;
    float LeftMegs = 0;
    float RightMegs = 0;
    float DipWristMin = 0;
    float DipWristMax = 0;
    float DipFootMin = 0;
    float DipFootMax = 0;
    bool WristMeasured = false;  // the wrist verdict was not "M=--"
    bool FootMeasured = false;   // the left heel verdict was not "M=--"
    int TesterScale = 100;       // 100 or 1000, from the position of the decimal points
    bool ComFail = true;         // the text is not a valid reading
};

// Takes the seven numbers from their columns whatever the rest holds, then checks the layout. Characters after
// column 71 are ignored.
TesterReading ParseTesterReading(std::string_view text);

}  // namespace tribolog
