#pragma once
// The station's numbered texts (101..180), used by number across the windows, messages and printouts.

#include <string>

namespace tribolog {

// The text of resource `number`; empty for a number that has no text.
std::string ResourceText(int number);

}  // namespace tribolog
