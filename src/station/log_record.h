#pragma once
// A test as a value: the record line of the test log (Log.txt) the station appends for every judged or invalid
// reading, with its fields typed. One module reads such a line and writes it; the queue, the database, the MQTT
// events, the web and the merge all speak of a test through this type.

#include <array>
#include <optional>
#include <string>

#include "base/calendar.h"

namespace tribolog {

// What a strap's status field says: "Wok", "Wlo", "Whi", "W-" (and the L and R forms for the heels).
enum class StrapStatus {
    Good,     // "?ok"
    Low,      // "?lo"
    High,     // "?hi"
    NotUsed,  // "?-": the strap was not connected
};

enum class Strap { Wrist, LeftHeel, RightHeel };
inline constexpr std::array<Strap, 3> kStraps{Strap::Wrist, Strap::LeftHeel, Strap::RightHeel};

// One strap's part of a test.
struct StrapOutcome {
    StrapStatus status = StrapStatus::NotUsed;
    std::optional<double> megohms;  // nullopt where the log writes "-"
    auto operator<=>(const StrapOutcome&) const = default;
};

struct TestRecord {
    std::string name;  // "Last, First" as logged, the blanks around it removed; may hold further commas
    std::string id;    // the blanks around it removed
    Date date;
    TimeOfDay time;
    bool comFail = false;                // "ComFail" and a "*" in each of the six fields after it; straps unset
    std::array<StrapOutcome, 3> straps;  // in kStraps order

    const StrapOutcome& Of(Strap strap) const { return straps[static_cast<size_t>(strap)]; }
    StrapOutcome& Of(Strap strap) { return straps[static_cast<size_t>(strap)]; }
    auto operator<=>(const TestRecord&) const = default;
};

}  // namespace tribolog
