#pragma once

namespace ZyrPlatform {

// The process's heap.
class HeapMemory {
public:
    virtual ~HeapMemory() = default;

    // Gives the free memory the heap keeps back to the system, as far as
    // the system's allocator can, the blocks it keeps for the calling thread
    // included (as ReturnThreadCache); it may take a while on a large heap.
    virtual void ReturnFreeMemory() = 0;
    // Hands the freed blocks the allocator keeps for the calling thread
    // alone back to the heap, where the next ReturnFreeMemory, on any thread,
    // sees them; quick. Each thread that freed much calls it (or
    // ReturnFreeMemory) itself.
    virtual void ReturnThreadCache() = 0;
};

// The heap of this process.
HeapMemory& ProcessHeap();

}  // namespace ZyrPlatform
