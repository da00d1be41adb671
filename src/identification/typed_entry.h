#pragma once
// Enter in the entry box NameOrIDText: match the text, fall back to adding the badge or to a catch-all first
// record, tell the employee when nobody matched, else hand over to the admission checks.

#include <string>

#include "identification/admission.h"

namespace tribolog {

struct StationContext;

enum class TypedEntryOutcome {
    Ignored,     // empty box
    NotFound,    // the not-found message was shown
    HandedOver,  // an employee was selected and the admission checks ran
};

// The caller empties the box afterwards (except for Ignored).
TypedEntryOutcome HandleTypedEntry(StationContext& station, const std::string& text,
                                   const OpenTestWindow& openTestWindow);

}  // namespace tribolog
