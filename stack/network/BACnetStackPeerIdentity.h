#pragma once

#include "stack/api/BACnetStackConstants.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The certificate identity of the peer whose connection delivered a
// request, as the host's opaque octets: what tells two subscribers apart
// beyond their addresses. Unknown (no octets) when the data link has none
// for the connection; two unknown identities are never the same peer.
class BACnetStackPeerIdentity {
public:
    static constexpr std::uint8_t kMaxLength = BACnetStackConstants::kMaxPeerIdentityLength;

    BACnetStackPeerIdentity() = default;
    // Unknown when `octets` is null, `length` is 0 or longer than kMaxLength.
    BACnetStackPeerIdentity(const std::uint8_t* octets, std::uint8_t length) {
        if (octets != nullptr && length != 0 && length <= kMaxLength) {
            std::copy_n(octets, length, octets_.begin());
            length_ = length;
        }
    }

    bool IsKnown() const { return length_ != 0; }
    // An order for keys: by length, then by the octets; unknown first.
    bool operator<(const BACnetStackPeerIdentity& other) const {
        return length_ != other.length_ ? length_ < other.length_ : octets_ < other.octets_;
    }
    // Known, and the same octets.
    bool IsSamePeer(const BACnetStackPeerIdentity& other) const {
        return IsKnown() && length_ == other.length_ &&
               std::equal(octets_.begin(), octets_.begin() + length_, other.octets_.begin());
    }

private:
    std::array<std::uint8_t, kMaxLength> octets_{};
    std::uint8_t length_ = 0;
};

}  // namespace ZyrBACnetStack
