#include <malloc.h>

#include "platform/HeapMemory.h"

namespace ZyrPlatform {
namespace {

class PosixHeapMemory final : public HeapMemory {
public:
    void ReturnFreeMemory() override {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
};

}  // namespace

HeapMemory& ProcessHeap() {
    static PosixHeapMemory heap;
    return heap;
}

}  // namespace ZyrPlatform
