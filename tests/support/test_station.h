#pragma once
// The parts of a station that most tests start from: a scripted person, a clock that stands still at `now`, the
// date formats of `locale` and the station context over them. A fixture derives from it and reaches the parts as
// ui, clock, formats and station.

#include <memory>
#include <string>

#include "base/clock.h"
#include "base/date_formats.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"

namespace tribolog::test {

struct TestStation {
    explicit TestStation(DateTime now = {}, const std::string& locale = "C")
        : clock(now), formats(MakeDateFormatsFor(locale)), station(ui, clock, *formats) {}

    ScriptedUserInterface ui;
    FixedClock clock;
    std::unique_ptr<DateFormats> formats;
    StationContext station;
};

}  // namespace tribolog::test
