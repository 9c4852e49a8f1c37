#include "stack/network/BACnetBVLLFDTEntry.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <algorithm>
#include <limits>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxSeconds = std::numeric_limits<std::uint16_t>::max();

std::uint16_t WithGracePeriod(std::uint16_t timeToLive) {
    return static_cast<std::uint16_t>(
        std::min<std::uint32_t>(std::uint32_t{timeToLive} + BACnetBVLLFDTEntry::kGracePeriod, kMaxSeconds));
}

}  // namespace

BACnetBVLLFDTEntry::BACnetBVLLFDTEntry(const std::uint8_t* address, std::uint8_t addressLength,
                                       std::uint16_t timeToLive, std::uint64_t now)
    : registrationTime_(now) {
    SetIpAddress(address, addressLength);
    SetTimeToLive(timeToLive);
}

std::uint16_t BACnetBVLLFDTEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* /*errorContainer*/) {
    if (length < kEncodedLength) {
        return 0;
    }
    if (!SetIpAddress(buffer, kBipAddressLength)) {
        return 0;
    }
    timeToLive_ = ReadNetworkU16(buffer + 6);
    remainingTime_ = ReadNetworkU16(buffer + 8);
    return kEncodedLength;
}

std::uint16_t BACnetBVLLFDTEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* /*errorContainer*/) const {
    if (capacity < kEncodedLength) {
        return 0;
    }
    if (!GetIpAddress(buffer, kBipAddressLength)) {
        return 0;
    }
    WriteNetworkU16(buffer + 6, timeToLive_);
    WriteNetworkU16(buffer + 8, remainingTime_);
    return kEncodedLength;
}

bool BACnetBVLLFDTEntry::GetAttributes(RenderableAttributes& attributes) const {
    attributes["bacnetipaddress"] = FormatBipAddress(address_.data());
    attributes["timetolive"] = UIntToString(timeToLive_);
    attributes["remainingtimetolive"] = UIntToString(remainingTime_);
    return true;
}

bool BACnetBVLLFDTEntry::SetIpAddress(const std::uint8_t* address, std::uint16_t length) {
    return CopyCheckedOctets(address, address_.data(), length, kBipAddressLength, "address does not exist",
                             "Could not set IP address", BACNET_LOG_SITE);
}

bool BACnetBVLLFDTEntry::GetIpAddress(std::uint8_t* address, std::uint16_t length) const {
    return CopyCheckedOctets(address_.data(), address, length, kBipAddressLength, "address does not exist",
                             "Address buffer is too small", BACNET_LOG_SITE);
}

void BACnetBVLLFDTEntry::SetTimeToLive(std::uint16_t timeToLive) {
    timeToLive_ = timeToLive;
    remainingTime_ = WithGracePeriod(timeToLive);
}

std::uint16_t BACnetBVLLFDTEntry::UpdateRemainingTime(std::uint64_t now) {
    const std::uint64_t lapse = registrationTime_ + kGracePeriod + timeToLive_;
    if (now > lapse) {
        return 0;
    }
    // A clock that runs backwards leaves the whole lifetime.
    const std::uint64_t elapsed = now >= registrationTime_ ? now - registrationTime_ : 0;
    remainingTime_ = static_cast<std::uint16_t>(
        std::min<std::uint64_t>(std::uint64_t{timeToLive_} + kGracePeriod - elapsed, kMaxSeconds));
    return remainingTime_;
}

}  // namespace ZyrBACnetStack
