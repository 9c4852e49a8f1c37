#pragma once

namespace ZyrPlatform {

// The process's heap.
class HeapMemory {
public:
    virtual ~HeapMemory() = default;

    // Gives the free memory the heap keeps back to the system, as far as
    // the system's allocator can; it may take a while on a large heap.
    virtual void ReturnFreeMemory() = 0;
};

// The heap of this process.
HeapMemory& ProcessHeap();

}  // namespace ZyrPlatform
