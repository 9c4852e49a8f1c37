#include <malloc.h>
#include <windows.h>

#include "platform/HeapMemory.h"

namespace ZyrPlatform {
namespace {

// Gives the C runtime's free blocks and the process heap's free pages back
// to the system.
class WindowsHeapMemory final : public HeapMemory {
public:
    void ReturnFreeMemory() override {
        _heapmin();
        HeapCompact(GetProcessHeap(), 0);
    }
    // The process heap keeps no blocks for one thread alone.
    void ReturnThreadCache() override {}
};

}  // namespace

HeapMemory& ProcessHeap() {
    static WindowsHeapMemory heap;
    return heap;
}

}  // namespace ZyrPlatform
