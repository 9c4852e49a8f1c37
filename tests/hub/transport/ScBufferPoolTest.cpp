#include "hub/transport/ScBufferPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ZyrSc {
namespace {

std::vector<std::uint8_t> WithCapacity(std::size_t capacity) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(capacity);
    buffer.push_back(0x42);
    return buffer;
}

// A buffer given back comes out again empty and with its memory; the pool
// keeps no more than its bound, nothing over its capacity cap and nothing
// without memory.
TEST(ScBufferPool, KeepsWhatItsOwnerCanHaveOutAndNoMore) {
    ScBufferPool pool(/*maxCapacity=*/256, /*maxSpare=*/2);
    const std::uint8_t* first = nullptr;
    {
        std::vector<std::uint8_t> buffer = WithCapacity(100);
        first = buffer.data();
        pool.Give(std::move(buffer));
    }
    pool.Give(WithCapacity(1000));           // over the cap: let go
    pool.Give(std::vector<std::uint8_t>());  // no memory: nothing to keep
    pool.Give(WithCapacity(200));
    pool.Give(WithCapacity(50));  // over the bound: let go

    std::vector<std::uint8_t> taken = pool.Take();
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(taken.capacity(), 200u) << "the last one kept comes out first";
    taken = pool.Take();
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(taken.data(), first) << "the same memory, not a copy";
    EXPECT_EQ(pool.Take().capacity(), 0u) << "empty pool: a new, empty buffer";

    pool.Give(WithCapacity(100));
    pool.Clear();
    EXPECT_EQ(pool.Take().capacity(), 0u);
}

// Trimming lets go of the spares no Take needed since the last trim, the
// oldest, and keeps those a flow took and gave back meanwhile.
TEST(ScBufferPool, TrimLetsGoOfWhatWasNotTakenSinceTheLastTrim) {
    ScBufferPool pool;
    for (const std::size_t capacity : {100U, 200U, 300U}) {
        pool.Give(WithCapacity(capacity));
    }
    EXPECT_EQ(pool.TrimUntaken(), 0u) << "given since the last trim: not yet a spare nobody took";
    std::vector<std::uint8_t> taken = pool.Take();  // the 300 one; 2 stayed untaken
    pool.Give(std::move(taken));
    EXPECT_EQ(pool.TrimUntaken(), 300u) << "the 100 and the 200 octets";
    EXPECT_EQ(pool.Take().capacity(), 300u) << "the one the flow took stays";
    EXPECT_EQ(pool.TrimUntaken(), 0u) << "nothing was left untaken";
    pool.Give(WithCapacity(400));
    EXPECT_EQ(pool.TrimUntaken(), 0u);
    EXPECT_EQ(pool.TrimUntaken(), 400u) << "a whole trim without a take";
    EXPECT_EQ(pool.Take().capacity(), 0u);
}

}  // namespace
}  // namespace ZyrSc
