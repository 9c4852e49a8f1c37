#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdint>

namespace ZyrTest {

// Lowers the process's open-file limit to its lowest free descriptor, so
// that nothing more can be opened, until Restore or the end of its scope.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft();
    ~NoDescriptorsLeft() { Restore(); }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

    bool Lowered() const { return lowered_; }
    void Restore();

private:
    rlimit saved_{};
    bool lowered_ = false;
};

// A TCP connection to the loopback port, which waits there to be accepted; -1 when none was made.
int DialLoopback(std::uint16_t port);

// Calls `wait` with 50 ms for a second while no descriptor is left; how many times.
template <typename Wait>
int WaitsForASecondWithoutDescriptors(const Wait& wait) {
    using namespace std::chrono_literals;
    const NoDescriptorsLeft limit;
    if (!limit.Lowered()) {
        return -1;
    }
    int passes = 0;
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
        wait(std::chrono::nanoseconds(50ms).count());
        ++passes;
    }
    return passes;
}

}  // namespace ZyrTest
