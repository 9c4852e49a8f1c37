#pragma once

#include <atomic>
#include <cstddef>

#include "platform/HeapMemory.h"

namespace ZyrPlatform {

// A heap for tests: it counts the times it was asked to give memory back,
// on any thread.
class FakeHeapMemory final : public HeapMemory {
public:
    std::atomic<std::size_t> returns{0};
    std::atomic<std::size_t> threadCacheReturns{0};

    void ReturnFreeMemory() override { ++returns; }
    void ReturnThreadCache() override { ++threadCacheReturns; }
};

}  // namespace ZyrPlatform
