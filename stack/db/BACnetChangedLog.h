#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// A log object whose Total_Record_Count changed in one pass of a device
// loop: the tick evaluates its alarms and events afterwards.
struct BACnetChangedLog {
    std::uint32_t deviceInstance = 0;
    // Packed: type in the top 10 bits, instance in the low 22.
    std::uint32_t objectIdentifier = 0;
};

}  // namespace ZyrBACnetStack
