#pragma once
// Small builders shared by the strap-testing suites: employees and reading texts.

#include <string>

#include "base/number_format.h"
#include "station/employee_record.h"
#include "support/test_employee.h"
#include "testing/log_record_writer.h"

namespace tribolog::test {

inline EmployeeRecord MakeEmployee(float wristMin, float wristMax, float footMin, float footMax, int wristRequired,
                                   int footRequired) {
    EmployeeRecord e = TestEmployee();
    e.Badge = "1234";
    e.WristMin = wristMin;
    e.WristMax = wristMax;
    e.FootMin = footMin;
    e.FootMax = footMax;
    e.WristRequired = wristRequired;
    e.FootRequired = footRequired;
    return e;
}

// A 100-megohm reading text with the given values and verdicts ("OK", "--", ...) and DIP limits .75/10/.75/35.
inline std::string Reading100(float wrist, float left, float right, const std::string& wristVerdict = "OK",
                              const std::string& footVerdict = "OK") {
    auto n = [](float v) { return v >= 99.99f ? std::string("99.99") : FormatMegohms(v == 0 ? 0.001f : v); };
    return "W=" + n(wrist) + "M=" + wristVerdict + ", L=" + n(left) + "M=" + footVerdict + ", R=" + n(right) +
           "M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";
}

}  // namespace tribolog::test
