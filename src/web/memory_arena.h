#pragma once
// tribolog-web answers each request on whichever of its many worker threads is free. With the C library's
// default of an allocation arena per thread, each page meets an arena trimmed since its last use and pays again
// for the megabytes a page of 5,000 people allocates; one arena shared by all threads stays warm.

namespace tribolog::web {

// Call once at start, before the worker threads run.
void ShareOneMemoryArena();

}  // namespace tribolog::web
