#pragma once
// The stations of NetList.txt: reachable or not, the time of the last test, the size of the log.

#include <string>
#include <vector>

#include "web/station_overview.h"

namespace tribolog {
class DateFormats;
}

namespace tribolog::web {

std::string RenderStationsPage(const std::vector<StationStatus>& stations, bool listFound, const DateFormats& formats,
                               const std::string& company);

}  // namespace tribolog::web
