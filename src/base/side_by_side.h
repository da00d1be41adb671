#pragma once
// Work split into independent items, done on a few threads at once: each thread takes the next item not yet taken.

#include <cstddef>
#include <functional>

namespace tribolog {

// Calls `work(i)` for every i below `count`, on up to `width` threads (on this one when one would do), and
// returns when all are done. `work` must not throw.
void ForEachSideBySide(size_t count, size_t width, const std::function<void(size_t)>& work);

}  // namespace tribolog
