#include "base/large_page_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace tribolog {

void UseLargePageHeap() {
    constexpr int kStep = 64 << 20;  // address space only: memory is used as it is touched
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks up to this size come from the heap, never fresh mappings
    mallopt(M_TRIM_THRESHOLD, 4 * kStep);
    mallopt(M_TOP_PAD, kStep);
    char* const before = static_cast<char*>(::sbrk(0));
    void* volatile probe = std::malloc(1 << 20);  // volatile: the compiler may not drop the pair
    std::free(probe);
    char* const after = static_cast<char*>(::sbrk(0));
    // Only a hint: without transparent huge pages the heap works as before.
    if (before != reinterpret_cast<char*>(-1) && after > before)
        ::madvise(before, static_cast<size_t>(after - before), MADV_HUGEPAGE);
}

}  // namespace tribolog
