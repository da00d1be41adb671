#pragma once
// The Yes/No questions whose Yes destroys something: deleting an employee, resetting the yearly leave, sorting the
// employee file (which drops duplicates), resetting the log. Their boxes answer No to Enter.

#include <string_view>

namespace tribolog {

bool YesDestroys(std::string_view question);

}  // namespace tribolog
