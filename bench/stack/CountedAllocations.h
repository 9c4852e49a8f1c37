#pragma once

#include <cstdint>

namespace ZyrBench {

// The heap allocations the benchmark program has made so far, in any form
// of new: every benchmark's allocations per operation are the difference of
// two readings over its iterations.
std::uint64_t AllocationsSoFar();

}  // namespace ZyrBench
