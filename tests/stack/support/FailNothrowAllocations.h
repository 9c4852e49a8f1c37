#pragma once

#include <cstddef>

namespace ZyrTest {

// Makes the non-throwing forms of new (the ones the stack allocates its
// values and octet blocks with) return null while the object lives, after
// letting the first `succeedFirst` of them through. The throwing forms, which
// the standard containers use, are never touched.
class FailNothrowAllocations {
public:
    explicit FailNothrowAllocations(std::size_t succeedFirst = 0);
    ~FailNothrowAllocations();
    FailNothrowAllocations(const FailNothrowAllocations&) = delete;
    FailNothrowAllocations& operator=(const FailNothrowAllocations&) = delete;

    // How many allocations were refused so far.
    std::size_t Refused() const;
};

}  // namespace ZyrTest
