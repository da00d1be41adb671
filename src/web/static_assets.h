#pragma once
// The style sheet and the one script the pages use, built into the program: nothing is read from disk or the
// internet to show a page.

#include <string>

namespace tribolog::web {

struct StaticAsset {
    const char* contentType;
    const char* body;
};

// The asset under /static/`name`; nullptr for any other name.
const StaticAsset* FindStaticAsset(const std::string& name);

}  // namespace tribolog::web
