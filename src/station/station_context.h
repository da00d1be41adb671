#pragma once
// The station's process-wide state, owned by main (the station window or tribolog-cli) and passed by reference.
// Each subsystem keeps its own further state (report request, test state, schedule) beside it.

#include <string>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/user_interface.h"
#include "station/employee_identity.h"
#include "station/employee_table.h"
#include "station/site_settings.h"
#include "station/station_config.h"

namespace tribolog {

struct StationContext {
    StationContext(UserInterface& ui_, Clock& clock_, DateFormats& formats_)
        : ui(ui_), clock(clock_), formats(formats_) {}
    UserInterface& ui;
    Clock& clock;
    DateFormats& formats;
    StationConfig config;
    SiteSettings site;
    EmployeeTable employees;
    std::string EnteredPassword;          // the administrator entry, memory only
    EmployeeIdentity LastTestedEmployee;  // who opened the last test window; none since start-up or a settings read
};

}  // namespace tribolog
