#pragma once
// The judgement of one tester reading for one employee: the limits in force, which straps count, each strap's
// status, what the employee is told and what goes to the tester and the log. Pure: the test window shows the
// result, sends it and logs it (reading_effects.h).

#include <string>
#include <string_view>

#include "station/employee_record.h"
#include "testing/tester_reading.h"

namespace tribolog {

struct StationConfig;

// FailureBits.
inline constexpr int kWristLowBit = 1;
inline constexpr int kLeftLowBit = 2;
inline constexpr int kRightLowBit = 4;
inline constexpr int kWristHighBit = 8;
inline constexpr int kLeftHighBit = 16;
inline constexpr int kRightHighBit = 32;
inline constexpr int kComFailBit = 128;
// ResultState of a communications failure.
inline constexpr int kComFailState = 16;

// The three result fields while nothing valid was read.
inline constexpr const char* kNoResultField = "    -    ";

struct TestResult {
    TesterReading reading;
    float WristMegs = 0;
    float LeftMegs = 0;
    float RightMegs = 0;
    std::string WristStat;
    std::string LeftStat;
    std::string RightStat;
    bool ComFail = false;
    float WristLowLimit = 0;
    float WristHighLimit = 0;
    float FootLowLimit = 0;
    float FootHighLimit = 0;
    int FailureBits = 0;
    int ResultState = 0;  // 0 pass, 1/2/3 wrist/left/right low, 5/6/7 high, 16 communications failure

    // The test window's texts after this reading.
    std::string WristResult, LeftResult, RightResult;
    std::string WristLowField, WristHighField, FootLowField, FootHighField;
    std::string AlsoGood;  // empty: the also-good field stays hidden
    std::string Title;
    std::string Text;
    int TextPoints = 12;

    bool Passed() const { return ResultState == 0; }
    bool StrapFailed() const { return ResultState >= 1 && ResultState <= 7; }
};

// A number in the short form of the result and limit fields: " 1.25", " .75", " 10".
std::string ShortNumber(float value);
// A limit field as the test window shows it before any reading: the employee's own limit, or "DipSw".
std::string EmployeeLimitField(float limit);

TestResult EvaluateTesterReading(std::string_view text, const EmployeeRecord& employee, const StationConfig& config);

}  // namespace tribolog
