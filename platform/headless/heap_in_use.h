// The bytes the heap holds for the program right now, for the replay tool's `memory` line.
#pragma once

#include <cstdint>

namespace headless {

// Under AddressSanitizer its own allocator answers, to the byte (the C library's heap is not used there);
// otherwise the C library's heap: bytes of chunks in use, those it mapped on their own included. That
// figure also counts the small chunks its per-thread cache keeps for reuse, a few hundred KB at most.
uint64_t heapInUse();

}  // namespace headless
