/*
 * Caps malloc at a single arena for the whole process.
 */
#include "web/memory_arena.h"

#include <malloc.h>

namespace tribolog::web {

void ShareOneMemoryArena() {
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace tribolog::web
