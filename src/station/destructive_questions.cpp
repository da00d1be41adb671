#include "station/destructive_questions.h"

namespace tribolog {

bool YesDestroys(std::string_view question) {
    // The beginnings of the questions, as the subsystems that ask them word them.
    for (std::string_view start : {"Do you want to delete ", "Reset the logging file Log.txt?",
                                   "Are you sure you want to put the users names in alphabetical order?",
                                   "Reset all employees sick and vacation time",
                                   "Are you absolutely sure you want to loose all employees sick and vacation time"}) {
        if (question.substr(0, start.size()) == start) return true;
    }
    return false;
}

}  // namespace tribolog
