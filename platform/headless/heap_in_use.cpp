/*
 * Picks its heap measure at compile time: the AddressSanitizer allocator's count when either the
 * Clang feature test or GCC's macro shows ASan is on, and glibc's mallinfo2 otherwise.
 */
#include "platform/headless/heap_in_use.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVORINEX_HEAP_OF_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVORINEX_HEAP_OF_ASAN 1
#endif

#if defined(TAVORINEX_HEAP_OF_ASAN)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace headless {

uint64_t heapInUse() {
#if defined(TAVORINEX_HEAP_OF_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<uint64_t>(info.uordblks) + info.hblkhd;
#endif
}

}  // namespace headless
