#include "stack/network/BACnetBVLLBDTEntry.h"

#include "stack/encoding/DebugMessage.h"

#include <algorithm>

namespace ZyrBACnetStack {

BACnetBVLLBDTEntry::BACnetBVLLBDTEntry(const std::uint8_t* bbmdIpAddress, std::uint8_t addressLength,
                                       const std::uint8_t* distributionMask, std::uint8_t maskLength) {
    if (!SetHostIpAddress(bbmdIpAddress, addressLength)) {
        BACNET_LOG_ERROR("Could not set host IP address");
    }
    if (!SetDistributionMask(distributionMask, maskLength)) {
        BACNET_LOG_ERROR("Could not set host broadcast mask address");
    }
}

std::uint16_t BACnetBVLLBDTEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* /*errorContainer*/) {
    if (length < kEncodedLength) {
        BACNET_LOG_ERROR("Not enough bytes to decode BDT Entry message");
        return 0;
    }
    if (!SetHostIpAddress(buffer, kBipAddressLength)) {
        BACNET_LOG_ERROR("Could not set host IP address");
        return 0;
    }
    SetDistributionMask(buffer + kBipAddressLength, kBipMaskLength);
    return kEncodedLength;
}

std::uint16_t BACnetBVLLBDTEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* /*errorContainer*/) const {
    if (capacity < kEncodedLength) {
        BACNET_LOG_ERROR("Not enough bytes to encode BDT Entry message");
        return 0;
    }
    if (!GetHostIpAddress(buffer, kBipAddressLength)) {
        BACNET_LOG_ERROR("Could not read host IP address");
        return 0;
    }
    std::copy(mask_.begin(), mask_.end(), buffer + kBipAddressLength);
    return kEncodedLength;
}

bool BACnetBVLLBDTEntry::GetAttributes(RenderableAttributes& attributes) const {
    attributes["bbmdaddress"] = FormatBipAddress(address_.data());
    attributes["broadcastdistributionmask"] = FormatOctetsUpperHex(mask_.data(), mask_.size());
    return true;
}

bool BACnetBVLLBDTEntry::SetHostIpAddress(const std::uint8_t* bbmdIpAddress, std::uint16_t length) {
    return CopyCheckedOctets(bbmdIpAddress, address_.data(), length, kBipAddressLength, "bbmdIpAddress does not exist",
                             "Could not set host IP address", BACNET_LOG_SITE);
}

bool BACnetBVLLBDTEntry::SetDistributionMask(const std::uint8_t* distributionMask, std::uint16_t length) {
    return CopyCheckedOctets(distributionMask, mask_.data(), length, kBipMaskLength, "distributionMask does not exist",
                             "Could not set broadcast distribution mask", BACNET_LOG_SITE);
}

bool BACnetBVLLBDTEntry::GetHostIpAddress(std::uint8_t* ipAddress, std::uint16_t length) const {
    return CopyCheckedOctets(address_.data(), ipAddress, length, kBipAddressLength, "ipAddress does not exist",
                             "Not enough bytes to get host ip address", BACNET_LOG_SITE);
}

bool BACnetBVLLBDTEntry::CalculateBBMDAddress(std::uint8_t* connectionString, std::uint16_t length) const {
    if (connectionString == nullptr) {
        BACNET_LOG_ERROR("Connection string is null");
        return false;
    }
    if (length < kBipAddressLength) {
        BACNET_LOG_ERROR("Connection string buffer length is too short");
        return false;
    }
    for (std::uint8_t i = 0; i < kBipIpv4Length; ++i) {
        connectionString[i] = static_cast<std::uint8_t>(address_[i] | ~mask_[i]);
    }
    connectionString[4] = address_[4];
    connectionString[5] = address_[5];
    return true;
}

}  // namespace ZyrBACnetStack
