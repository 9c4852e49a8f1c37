#pragma once

#include <time.h>

#include <cstdint>

namespace ZyrBench {

// The monotonic clock in nanoseconds: the same for every process of the machine.
inline std::int64_t SteadyNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace ZyrBench
