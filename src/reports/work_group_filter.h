#pragma once
// Reports can be limited to one work group: the text of an Id before its first "-".

#include <string_view>

namespace tribolog {

// The work group of an Id; empty when the Id has no "-".
inline std::string_view WorkGroupOf(std::string_view id) {
    auto dash = id.find('-');
    return dash == std::string_view::npos ? std::string_view() : id.substr(0, dash);
}

// An empty request passes everybody; otherwise the work group must equal it exactly (letter case counts).
inline bool PassesWorkGroupFilter(std::string_view id, std::string_view requested) {
    return requested.empty() || WorkGroupOf(id) == requested;
}

}  // namespace tribolog
