#include "testing/simulated_reading.h"

#include "base/text_util.h"
#include "testing/log_record_writer.h"

namespace tribolog {
namespace {

constexpr float kOverRange = 99.98f;

// Two digits, point, two digits ("05.67"), the form of every number in a reading.
std::string Field(float value) {
    return value == 0 ? "00.00" : FormatMegohms(value);
}

const char* Verdict(bool selected, float value, float low, float high) {
    if (!selected) return "--, ";
    if (value < low) return "LO, ";
    if (value > kOverRange || value > high) return "HI, ";
    return "OK, ";
}

}  // namespace

std::string BuildSimulatedReading(const SimulatedInput& input, const EmployeeRecord& employee) {
    // A value above the tester's range is sent as the tester sends it.
    auto value = [](const std::string& text) {
        float v = ClampToFloat(LeadingNumber(text));
        return v > kOverRange ? 99.99f : v;
    };
    float wrist = value(input.wrist);
    float left = value(input.left);
    float right = value(input.right);

    auto own = [](float limit, float fallback) { return limit >= 0 ? limit : fallback; };
    // A limit above the range would not fit its five columns; the tester's highest setting is 99.98.
    auto capped = [](float limit) { return limit > kOverRange ? kOverRange : limit; };
    float wristLow = capped(own(employee.WristMin, 0.5f));
    float wristHigh = capped(own(employee.WristMax, 10.0f));
    float footLow = capped(own(employee.FootMin, 0.75f));
    float footHigh = capped(own(employee.FootMax, 50.0f));

    bool wristSelected = input.rocker == RockerSwitch::Wrist;
    bool footSelected = input.rocker == RockerSwitch::Foot;

    std::string text = input.comFail ? "X=" : "W=";
    text += Field(wrist) + "M=";
    if (!wristSelected) {
        text += "--, ";
    } else if (wrist < wristLow) {
        text += "LO, ";
    } else if (wrist > wristHigh) {
        text += "HI, ";
    } else {
        text += "OK, ";
    }
    text += "L=" + Field(left) + "M=" + Verdict(footSelected, left, footLow, footHigh);
    // The right heel's verdict is not read by the station; it compares with the stored limits as they are.
    text += "R=" + Field(right) + "M=" + Verdict(footSelected, right, employee.FootMin, employee.FootMax);
    text += Field(wristLow) + "M<W<" + Field(wristHigh) + "M, " + Field(footLow) + "M<F<" + Field(footHigh) + "M";
    return text;
}

}  // namespace tribolog
