#pragma once

#include <cstddef>

namespace ZyrTest {

// Counts the allocations the test program makes through new, in any of its
// forms, while the object lives: the stack's own and the standard
// containers'.
class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    std::size_t Count() const;
};

}  // namespace ZyrTest
