#pragma once
// What the test window tells an employee before his test: what his record asks of each strap, whether its limits
// apply, what to do, and whether the prompt explains the rocker switch (when neither strap is required, the
// switch on the tester says which one he wears).

#include <string>

namespace tribolog {

struct StrapPrompt {
    std::string wristUsage;  // "Required", "if switch" or "not used"
    std::string footUsage;
    bool wristLimitsApply = true;
    bool footLimitsApply = true;
    std::string instruction;
    bool rockerLine = false;
};

// From the employee's WristRequired and FootRequired (-1 required, 0 not).
StrapPrompt StrapPromptFor(int wristRequired, int footRequired);

}  // namespace tribolog
