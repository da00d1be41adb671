/*
 * Builds the change log an employee table carries from SITE.INI, naming the station from the
 * settings or else from the host.
 */
#include "station/employee_change_log.h"

#include "base/text_util.h"
#include "station/site_settings.h"

namespace tribolog {

std::string DatabaseStationName(const SiteSettings& site) {
    // A value of blanks alone is trimmed to nothing and so counts as unset.
    std::string station = Trim(site.GetOr("database", "station", ""));
    return station.empty() ? HostName() : station;
}

std::shared_ptr<EmployeeChangeLog> MakeEmployeeChangeLog(const SiteSettings& site, const std::string& folder,
                                                         const std::string& program) {
    if (!site.HasSection("database")) return nullptr;
    return std::make_shared<EmployeeChangeLog>(folder, program, DatabaseStationName(site));
}

}  // namespace tribolog
