#pragma once

namespace ZyrBench {

// The resident memory of process `pid` in KiB, from /proc/PID/status; -1
// when it cannot be read.
long ResidentKiB(long pid);
// The CPU time (user and system) process `pid` has used, in seconds; -1
// when it cannot be read.
double CpuSeconds(long pid);

}  // namespace ZyrBench
