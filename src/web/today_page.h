#pragma once
// The Today page: everybody the exception report covers today with his state, the counts above (each a link that
// shows only that state), filters by work group, name and (from the database) plant, columns sorted by a click.
// today.js keeps it current from /api/today without reloading.

#include <string>

#include "web/today_list.h"

namespace tribolog::web {

// `company` is the company name of the settings (Windows-1252).
std::string RenderTodayPage(const TodayList& list, const TodayFilters& filters, const std::string& company);
// The address of the Today page with these filters (`path`: "/" or "/today").
std::string TodayAddress(const std::string& path, const TodayFilters& filters);

}  // namespace tribolog::web
