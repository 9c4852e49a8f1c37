#include "tests/stack/support/CountAllocations.h"

#include <cstdlib>
#include <new>

namespace {

struct CountState {
    bool armed = false;
    std::size_t count = 0;
};

thread_local CountState state;

void* Allocate(std::size_t size) {
    if (state.armed) {
        ++state.count;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

namespace ZyrTest {

CountAllocations::CountAllocations() {
    state = CountState{true, 0};
}

CountAllocations::~CountAllocations() {
    state = CountState{};
}

std::size_t CountAllocations::Count() const {
    return state.count;
}

}  // namespace ZyrTest

// Replacements of the throwing allocation functions for the whole test
// program (the non-throwing ones come through them, FailNothrowAllocations),
// with the deallocation functions that go with them.
void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
