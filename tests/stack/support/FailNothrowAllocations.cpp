#include "tests/stack/support/FailNothrowAllocations.h"

#include <new>

namespace {

struct FailureState {
    bool armed = false;
    std::size_t succeedFirst = 0;
    std::size_t refused = 0;
};

thread_local FailureState state;

bool RefuseThisOne() {
    if (!state.armed) {
        return false;
    }
    if (state.succeedFirst > 0) {
        --state.succeedFirst;
        return false;
    }
    ++state.refused;
    return true;
}

}  // namespace

namespace ZyrTest {

FailNothrowAllocations::FailNothrowAllocations(std::size_t succeedFirst) {
    state = FailureState{true, succeedFirst, 0};
}

FailNothrowAllocations::~FailNothrowAllocations() {
    state = FailureState{};
}

std::size_t FailNothrowAllocations::Refused() const {
    return state.refused;
}

}  // namespace ZyrTest

// Replacements of the non-throwing allocation functions for the whole test
// program. They allocate through the throwing forms, so every block is still
// freed by the matching ordinary delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (RefuseThisOne()) {
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (RefuseThisOne()) {
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
