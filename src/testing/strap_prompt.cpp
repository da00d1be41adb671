/*
 * Chooses the prompt texts from the two required flags, starting from the case of both straps
 * required and changing only what differs. Any flag value other than -1 or 0 therefore gets the
 * prompt for both.
 */
#include "testing/strap_prompt.h"

#include "station/resource_texts.h"

namespace tribolog {

StrapPrompt StrapPromptFor(int wristRequired, int footRequired) {
    StrapPrompt p;
    p.wristUsage = p.footUsage = ResourceText(113);
    p.instruction = "Please plug in wrist strap, Step on foot plate, Press and hold the button.";
    if (wristRequired == -1 && footRequired == 0) {
        p.footUsage = ResourceText(115);
        p.footLimitsApply = false;
        p.instruction = "Please plug in wrist strap, Press and hold the button.";
    } else if (wristRequired == 0 && footRequired == -1) {
        p.wristUsage = ResourceText(115);
        p.wristLimitsApply = false;
        p.instruction = "Step on foot plate, Press and hold the button.";
    } else if (wristRequired == 0 && footRequired == 0) {
        // Either strap may be worn here, so both sets of limits still apply and the instruction
        // for both stays.
        p.wristUsage = p.footUsage = ResourceText(114);
        p.rockerLine = true;
    }
    return p;
}

}  // namespace tribolog
