#pragma once
// The start page: everybody the exception report covers today with his state, the counts above, filters by work
// group and name. today.js keeps it current from /api/today without reloading.

#include <string>
#include <vector>

#include "web/today_states.h"

namespace tribolog::web {

class StationMonitor;

std::string RenderTodayPage(const StationMonitor& monitor, const std::vector<TodayEntry>& entries,
                            const std::string& workGroup, const std::string& nameFilter);

}  // namespace tribolog::web
