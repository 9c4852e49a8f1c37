// Every allocation of the benchmark program is counted, whatever its form.
#include "bench/stack/CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so the count is ready before any static initializer that allocates runs.
std::atomic<std::uint64_t> allocations{0};

// Shared by the throwing and nothrow forms of new. Counts before calling malloc, so a failed
// request is counted too.
void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would report as bad_alloc; asking for 1 byte
    // keeps null meaning failure alone.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace ZyrBench {

std::uint64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace ZyrBench

void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards instead of calling Allocate itself: one array allocation adds exactly 1 to the
    // count, and failure throws from there.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
