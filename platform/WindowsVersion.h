#pragma once

#include <cstdint>
#include <optional>

namespace ZyrPlatform {

// The version of the Windows system the program runs on.
struct WindowsVersionRecord {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint8_t productType = 0;  // 1 workstation, 2 domain controller, 3 server
};

// Answers the system's version, or nothing when it is unavailable (on every
// system that is not Windows).
class WindowsVersionSource {
public:
    virtual ~WindowsVersionSource() = default;
    virtual std::optional<WindowsVersionRecord> Query() = 0;
};

// The source of this process.
WindowsVersionSource& ProcessWindowsVersion();

}  // namespace ZyrPlatform
