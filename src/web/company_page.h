#pragma once
// The Company page (from the database): one row a plant with today's counts, each count a link to that plant's
// Today list showing only that state.

#include <string>
#include <vector>

#include "web/company_view.h"

namespace tribolog::web {

// `dayLabel` (the long date of `day`) and `company` are Windows-1252.
std::string RenderCompanyPage(const std::vector<PlantCounts>& plants, const Date& day, const std::string& dayLabel,
                              const std::string& company);

}  // namespace tribolog::web
