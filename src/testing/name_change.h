#pragma once
// The test window's own-name correction for employees who were added under their badge number: the employee
// types his name, the record gets it with the station's default limits and a fresh leave and certification.

#include "station/employee_identity.h"

namespace tribolog {

struct StationContext;

// The name-change bit of AddUnknownId.
inline constexpr int kNameChangeBit = 4;

// Asks, checks and saves the new name of `who` (the employee the test window is open for, found again after the
// prompts); the test window closes afterwards whatever the outcome.
void ChangeTestedEmployeeName(StationContext& station, const EmployeeIdentity& who);

}  // namespace tribolog
