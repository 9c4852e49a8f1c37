/*
 * Reads the host's clocks through the callback table, keeping no state. Each method accepts a null
 * table or a missing callback and then answers false or 0, so a caller that must tell a missing
 * clock from a reading of 0 asks the matching Has method first.
 */
#include "stack/network/BACnetStackClock.h"

#include "stack/api/BACnetStackCallbackTable.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

}  // namespace

bool BACnetStackClock::HasMonotonicTime(const BACnetStackCallbackTable* callbacks) {
    return callbacks != nullptr &&
           (callbacks->CallbackGetSystemTimeMilliseconds != nullptr || callbacks->CallbackGetSystemTime != nullptr);
}

std::uint64_t BACnetStackClock::MonotonicSeconds(const BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr) {
        return 0;
    }
    // The millisecond clock wins when the host gives both.
    if (callbacks->CallbackGetSystemTimeMilliseconds != nullptr) {
        // Division drops the fraction: 1999 ms reads as 1 second.
        return callbacks->CallbackGetSystemTimeMilliseconds() / kMillisecondsPerSecond;
    }
    return callbacks->CallbackGetSystemTime != nullptr ? callbacks->CallbackGetSystemTime() : 0;
}

bool BACnetStackClock::MeasuresDurationsOnSystemTime(const BACnetStackCallbackTable* callbacks) {
    return callbacks != nullptr && callbacks->CallbackGetSystemTimeMilliseconds == nullptr &&
           callbacks->CallbackGetSystemTime != nullptr;
}

bool BACnetStackClock::HasSystemTime(const BACnetStackCallbackTable* callbacks) {
    return callbacks != nullptr && callbacks->CallbackGetSystemTime != nullptr;
}

std::uint64_t BACnetStackClock::SystemTimeSeconds(const BACnetStackCallbackTable* callbacks) {
    return HasSystemTime(callbacks) ? callbacks->CallbackGetSystemTime() : 0;
}

}  // namespace ZyrBACnetStack
