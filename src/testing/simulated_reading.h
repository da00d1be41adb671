#pragma once
// The reading text the simulation window sends in place of the combo tester, in exactly the tester's layout.

#include <string>

#include "station/employee_record.h"

namespace tribolog {

enum class RockerSwitch { Wrist, Middle, Foot };

struct SimulatedInput {
    std::string wrist = "5.67";
    std::string left = "30.12";
    std::string right = "50.45";
    bool comFail = false;
    RockerSwitch rocker = RockerSwitch::Wrist;
};

std::string BuildSimulatedReading(const SimulatedInput& input, const EmployeeRecord& employee);

}  // namespace tribolog
