#pragma once

#include "stack/network/BACnetTokenBucket.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The per-source limit of Reject-Message-To-Network answers: eight
// sources, each with up to four rejects that refill by one a second (or
// every 5000 ticks). A new source takes a free slot, else the one used
// least recently. For BACnet/IP only the IPv4 address of a source counts,
// so that one host cannot draw more by changing its port.
class BACnetRejectRateLimiter {
public:
    static constexpr std::size_t kSlots = 8;
    static constexpr std::uint8_t kMaxIdentityLength = 6;

    // Spends one reject of the source; false when its allowance is used up
    // or the identity is empty or longer than 6 octets.
    bool Allow(const std::uint8_t* identity, std::uint8_t length, std::uint8_t networkType, std::uint64_t seconds,
               std::uint32_t tick);

private:
    struct Slot {
        bool inUse = false;
        std::array<std::uint8_t, kMaxIdentityLength> identity{};
        std::uint8_t length = 0;
        std::uint64_t lastUse = 0;
        BACnetTokenBucket tokens{4, 1, 5000};
    };

    std::array<Slot, kSlots> slots_{};
    std::uint64_t uses_ = 0;
};

}  // namespace ZyrBACnetStack
