/*
 * Finds or claims the slot of a source, stamps it as used and takes one token from its bucket.
 */
#include "stack/network/BACnetRejectRateLimiter.h"

#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kIpv4AddressLength = 4;

}  // namespace

bool BACnetRejectRateLimiter::Allow(const std::uint8_t* identity, std::uint8_t length, std::uint8_t networkType,
                                    std::uint64_t seconds, std::uint32_t tick) {
    if (identity == nullptr || length == 0 || length > kMaxIdentityLength) {
        return false;
    }
    // Shortened before the lookup, so that the stored and compared identities both lack the port.
    if (networkType == BACnetStackNetworkType::kIPv4 && length > kIpv4AddressLength) {
        length = kIpv4AddressLength;
    }
    const auto same = [&](const Slot& slot) {
        return slot.inUse && slot.length == length && std::equal(identity, identity + length, slot.identity.begin());
    };
    auto slot = std::find_if(slots_.begin(), slots_.end(), same);
    if (slot == slots_.end()) {
        slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& free) { return !free.inUse; });
        if (slot == slots_.end()) {
            slot = std::min_element(slots_.begin(), slots_.end(),
                                    [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
        }
        slot->inUse = true;
        slot->length = length;
        std::copy_n(identity, length, slot->identity.begin());
        // A reused slot still holds the bucket of the source it displaced, so the newcomer needs a
        // fresh fill.
        slot->tokens.Fill(seconds, tick);
    }
    // Refused calls count as use too, so a source that keeps asking stays recent and is less
    // likely to lose its slot and return with a full bucket.
    slot->lastUse = ++uses_;
    return slot->tokens.Take(seconds, tick);
}

}  // namespace ZyrBACnetStack
