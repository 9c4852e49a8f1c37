#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ZyrSc {

// The VMAC and device UUID a peer gave in its Connect-Request, kept as the
// octets they came as; lines and pages make their texts when they show them.
struct ScDeviceIds {
    static constexpr std::size_t kVmacLength = 6;
    static constexpr std::size_t kUuidLength = 16;

    std::array<std::uint8_t, kVmacLength> vmac{};
    std::array<std::uint8_t, kUuidLength> uuid{};
    bool known = false;  // a Connect-Request long enough to carry both has come

    // From the VMAC and UUID that follow each other in a Connect-Request's payload.
    static ScDeviceIds FromConnectPayload(const std::uint8_t* octets);
    // "0a:1b:2c:3d:4e:5f"; "" until known.
    std::string VmacText() const;
    // "00112233-4455-6677-8899-aabbccddeeff"; "" until known.
    std::string UuidText() const;

    bool operator==(const ScDeviceIds&) const = default;
};

}  // namespace ZyrSc
