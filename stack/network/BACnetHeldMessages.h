#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

// One message the router holds while it searches a route to its network:
// where it came from, the addressing of its NPDU and the APDU octets.
struct BACnetHeldMessage {
    static constexpr std::uint16_t kMaxOctets = 1497;

    std::uint8_t ingressPortId = 0;
    std::array<std::uint8_t, 6> sender{};
    std::uint8_t senderLength = 0;
    // The previous hop on the ingress network.
    std::array<std::uint8_t, 7> peer{};
    std::uint8_t peerLength = 0;
    std::uint16_t dnet = 0;
    std::array<std::uint8_t, 7> dadr{};
    std::uint8_t dlen = 0;
    bool hasSource = false;
    std::uint16_t snet = 0;
    std::array<std::uint8_t, 6> sadr{};
    std::uint8_t slen = 0;
    std::uint8_t hopCount = 0;
    std::uint8_t priority = 0;
    bool expectingReply = false;
    std::array<std::uint8_t, kMaxOctets> octets{};
    std::uint16_t length = 0;
    std::uint64_t heldSeconds = 0;
    std::uint32_t heldTick = 0;
    // On the host's millisecond clock, 0 without one.
    std::uint64_t heldMilliseconds = 0;
};

// The four messages the router may hold at once, at most two of them from
// one sender on one port.
class BACnetHeldMessages {
public:
    static constexpr std::size_t kSlots = 4;
    static constexpr std::size_t kPerSource = 2;

    // Why Hold took or refused a message.
    enum Outcome : std::uint8_t { kHeld = 0, kFull = 1, kPerSourceLimit = 2, kLength = 3, kInvalid = 4 };

    // Keeps the message, by the addressing and octets it carries; `octets`
    // are its APDU.
    Outcome Hold(const BACnetHeldMessage& addressing, const std::uint8_t* octets, std::uint16_t length);
    std::size_t InUse() const;
    // Slot `index`, null while free.
    BACnetHeldMessage* Get(std::size_t index) { return inUse_[index] ? &slots_[index] : nullptr; }
    void Release(std::size_t index) { inUse_[index] = false; }

private:
    std::array<BACnetHeldMessage, kSlots> slots_{};
    std::array<bool, kSlots> inUse_{};
};

}  // namespace ZyrBACnetStack
