#pragma once
// The stations of NetList.txt: reachable or not, the time of the last test, the size of the log.

#include <string>
#include <vector>

#include "database/company_store.h"
#include "web/station_overview.h"

namespace tribolog {
class DateFormats;
}

namespace tribolog::web {

std::string RenderStationsPage(const std::vector<StationStatus>& stations, bool listFound, const DateFormats& formats,
                               const std::string& company);
// Every station that has sent tests to the database, its plant, its last test and its last delivery; a station
// that sent nothing in the last hour is marked silent; with each its registered tester (`testers`), an overdue or
// failed one marked.
std::string RenderCompanyStationsPage(const std::vector<StoredStation>& stations, const std::string& company,
                                      const std::vector<StoredStationTester>& testers = {});

}  // namespace tribolog::web
