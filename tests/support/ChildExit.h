#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace ZyrTest {

// Waits for a child process to end: its exit status, 128 plus the signal
// number when a signal ended it, or nothing when it still runs after `wait`
// (it is then killed). `child` is -1 afterwards either way.
std::optional<int> WaitForChild(pid_t& child, std::chrono::milliseconds wait);

}  // namespace ZyrTest
