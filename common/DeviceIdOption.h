#pragma once

#include <cstdint>

namespace ZyrCommon {

// The option that gives the device instance, and its largest value.
inline constexpr const char* kDeviceIdOption = "--deviceID";
inline constexpr std::uint32_t kMaximumDeviceInstance = 4194302;

// The device instance given with --deviceID: the first value that is a whole
// decimal number of 0..4194302. Every other value is warned about on
// standard output and skipped; without a valid one the default.
std::uint32_t ReadDeviceIdOption(int argc, const char* const argv[], std::uint32_t defaultInstance);

}  // namespace ZyrCommon
