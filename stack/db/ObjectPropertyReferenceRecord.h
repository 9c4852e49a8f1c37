#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// One property that a Schedule or Timer writes: on the device
// `deviceInstance` (4194303, or this device's instance, for this device).
struct ObjectPropertyReferenceRecord {
    static constexpr std::uint32_t kNoDevice = 4194303;

    std::uint32_t deviceInstance = kNoDevice;
    std::uint16_t objectType = 0;
    std::uint32_t objectInstance = 0;
    std::uint32_t propertyIdentifier = 0;
    bool useArrayIndex = false;
    std::uint32_t arrayIndex = 0;
};

}  // namespace ZyrBACnetStack
