// Every report test of this program reads its log in several parts, however short the log, so the joining of the
// parts' findings is checked by every case the reports are checked by. (The window tests read logs whole.)
#include "base/line_parts.h"

namespace {
const bool kReadInParts = [] {
    tribolog::SetLinePartSizes({1, 3});
    return true;
}();
}  // namespace
