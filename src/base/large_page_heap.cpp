#include "base/large_page_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tribolog {

void UseLargePageHeap() {
    constexpr int kStep = 64 << 20;  // address space only: memory is used as it is touched
    constexpr uintptr_t kLargePage = 2u << 20;
    constexpr size_t kProbe = 256 << 10;  // more than the heap's first free space: the heap must grow for it
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks up to this size come from the heap, never fresh mappings
    mallopt(M_TRIM_THRESHOLD, 4 * kStep);
    mallopt(M_TOP_PAD, kStep);
    char* const before = static_cast<char*>(::sbrk(0));
    void* volatile probe = std::malloc(kProbe);  // volatile: the compiler may not drop the pair
    // The heap marks the end of the block in the small page just past it: no large page can start there.
    const uintptr_t probeEnd = reinterpret_cast<uintptr_t>(probe) + kProbe;
    std::free(probe);
    char* const after = static_cast<char*>(::sbrk(0));
    if (probe == nullptr || before == reinterpret_cast<char*>(-1) || after <= before) return;
    // Only a hint: without transparent huge pages the heap works as before.
    ::madvise(before, static_cast<size_t>(after - before), MADV_HUGEPAGE);
    // A large page needs a 2 MiB-aligned range no small page was touched in, and the heap starts anywhere: the
    // first allocations would fill up to the next boundary in small pages, one fault at a time. A block kept for
    // the program's life reaches to a boundary instead; its pages are never touched, so it costs address space.
    static void* volatile kept[2];
    kept[0] = std::malloc(1);
    const auto start = reinterpret_cast<uintptr_t>(kept[0]);
    constexpr uintptr_t kChunkOverhead = 64;
    const uintptr_t boundary = (std::max(start, probeEnd) + kChunkOverhead + kLargePage - 1) & ~(kLargePage - 1);
    if (boundary < reinterpret_cast<uintptr_t>(after)) kept[1] = std::malloc(boundary - start - kChunkOverhead);
}

}  // namespace tribolog
