#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetBipAddress.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One entry of a foreign device table in its Annex J wire form: the
// device's B/IP address (6 octets), the time-to-live it registered with and
// the seconds it has left (2 octets each), 10 octets in all. The time of
// the registration, in the host's seconds, is kept beside them and is not
// on the wire: an entry lives for its time-to-live plus a grace period of
// 30 seconds after it.
class BACnetBVLLFDTEntry : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetBVLLFDTEntry)
public:
    static constexpr std::uint16_t kEncodedLength = 10;
    static constexpr std::uint16_t kGracePeriod = 30;

    BACnetBVLLFDTEntry() = default;
    BACnetBVLLFDTEntry(const std::uint8_t* address, std::uint8_t addressLength, std::uint16_t timeToLive,
                       std::uint64_t now);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    std::string GetName() const override { return "BACnetBVLLFDTEntry"; }
    // "bacnetipaddress", "timetolive" and "remainingtimetolive".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    bool SetIpAddress(const std::uint8_t* address, std::uint16_t length);
    bool GetIpAddress(std::uint8_t* address, std::uint16_t length) const;
    // The time-to-live and the remaining time: the time-to-live plus the
    // grace period, at most 65535.
    void SetTimeToLive(std::uint16_t timeToLive);
    void SetRegistrationTime(std::uint64_t now) { registrationTime_ = now; }
    std::uint16_t GetTimeToLive() const { return timeToLive_; }
    std::uint16_t GetRemainingTime() const { return remainingTime_; }
    std::uint64_t GetRegistrationTime() const { return registrationTime_; }
    // The seconds left at `now`, stored and returned; 0 once the entry has
    // lapsed, the stored time then left as it was.
    std::uint16_t UpdateRemainingTime(std::uint64_t now);

    const BipAddress& Address() const { return address_; }

private:
    BipAddress address_{};
    std::uint16_t timeToLive_ = 0;
    std::uint16_t remainingTime_ = 0;
    std::uint64_t registrationTime_ = 0;
};

}  // namespace ZyrBACnetStack
