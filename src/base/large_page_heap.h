#pragma once
// The heap of a program that reads and writes whole plant files.

namespace tribolog {

// Called first thing in main. Every first touch of a 4 KiB page costs the program a page fault, and on a virtual
// machine one fault costs about as much as reading 40 KiB of a cached file; a year's report touches tens of
// megabytes. So the heap is grown in one large step that the kernel may back with 2 MiB pages, and memory that is
// freed stays in the heap for the next use instead of going back to the kernel to be faulted in again. The threads
// that read parts of a file keep arenas of their own: sharing the one heap's lock cost a monthly report a fifth of
// its time.
void UseLargePageHeap();

}  // namespace tribolog
