#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <initializer_list>

#include "platform/HeapMemory.h"

namespace ZyrPlatform {
namespace {

#if defined(__GLIBC__)
// glibc keeps, for each thread, a cache of freed small blocks (up to 7 of
// each size up to 1032 octets) that malloc_trim neither sees nor gives
// back; after a burst they lie scattered over what it freed and pin those
// pages. Taking them all out of the cache, filling it anew from the heap,
// and then freeing the old ones, now into the heap, leaves the cache with
// blocks that lie together and lets the trim give back the pages the old
// ones pinned.
void RefillThreadCache() {
    constexpr std::size_t kSizes = 64;   // the cache's sizes: 24 octets, then 16 more each
    constexpr std::size_t kPerSize = 7;  // blocks it keeps of each
    constexpr std::size_t kFirst = 24;
    constexpr std::size_t kStep = 16;
    void* old[kSizes][kPerSize] = {};
    void* fresh[kSizes][kPerSize] = {};
    for (auto* blocks : {old, fresh}) {
        for (std::size_t size = 0; size < kSizes; ++size) {
            for (void*& block : blocks[size]) {
                block = std::malloc(kFirst + size * kStep);
            }
        }
    }
    for (auto* blocks : {fresh, old}) {
        for (std::size_t size = 0; size < kSizes; ++size) {
            for (void* block : blocks[size]) {
                std::free(block);
            }
        }
    }
}
#endif

class PosixHeapMemory final : public HeapMemory {
public:
    void ReturnFreeMemory() override {
#if defined(__GLIBC__)
        RefillThreadCache();
        malloc_trim(0);
#endif
    }
    void ReturnThreadCache() override {
#if defined(__GLIBC__)
        RefillThreadCache();
#endif
    }
};

}  // namespace

HeapMemory& ProcessHeap() {
    static PosixHeapMemory heap;
    return heap;
}

}  // namespace ZyrPlatform
