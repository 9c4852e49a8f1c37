#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ZyrTest {

// What a process of this computer holds, as /proc tells it: its resident
// memory in kB, and the descriptors it has open; 0 for a process it does
// not know.
std::size_t ResidentKilobytes(pid_t pid);
std::size_t OpenDescriptors(pid_t pid);

}  // namespace ZyrTest
