#pragma once

#include <cstddef>

#include "platform/HeapMemory.h"

namespace ZyrPlatform {

// A heap for tests: it counts the times it was asked to give memory back.
class FakeHeapMemory final : public HeapMemory {
public:
    std::size_t returns = 0;

    void ReturnFreeMemory() override { ++returns; }
};

}  // namespace ZyrPlatform
