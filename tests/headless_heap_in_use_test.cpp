// The replay tool's `memory` figure follows what the program holds: a large block (one the C library
// maps on its own) and many small ones both count while held, and no longer once freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/heap_in_use.h"

namespace {

// Keeps the blocks visibly in use, so that no allocation is left out by the compiler.
void* volatile lastBlock = nullptr;

TEST(HeapInUse, CountsHeldBlocksUntilFreed) {
    struct Case {
        const char* what;
        size_t blocks, size;
    };
    const Case cases[] = {{"one large block", 1, 4u << 20}, {"many small blocks", 40000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = headless::heapInUse();
        auto held = std::make_unique<std::vector<std::unique_ptr<uint8_t[]>>>();
        held->reserve(c.blocks);
        for (size_t i = 0; i < c.blocks; ++i) {
            held->push_back(std::make_unique<uint8_t[]>(c.size));
            lastBlock = held->back().get();
        }
        const uint64_t holding = headless::heapInUse();
        const uint64_t total = static_cast<uint64_t>(c.blocks) * c.size;
        EXPECT_GE(holding, before + total);
        held.reset();
        lastBlock = nullptr;
        EXPECT_LT(headless::heapInUse(), before + total / 4);
    }
}

}  // namespace
