#include "stack/network/BACnetBVLLNpduMessages.h"

#include "stack/encoding/DebugMessage.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetBVLLNpduTexts kForwardedTexts{
    "Not enough bytes to decode Forwarded NPDU message",
    "Forwarded NPDU Decode Failed",
    "Not enough bytes to encode Forwarded NPDU message",
    "Failed to encode Forwarded NPDU message",
    "Not enough bytes to get Forwarded NPDU message",
    "Failed to encode Forwarded NPDU message NPDU",
    false,
    "originatingnpdu",
};

constexpr BACnetBVLLNpduTexts kDistributeTexts{
    "Not enough bytes to decode Distribute Broadcast To Network message",
    "Distribute Broadcast To Network Decode Failed",
    "Not enough bytes to encode Distribute Broadcast To Network message",
    "Failed to encode Distribute Broadcast To Network message",
    "Not enough bytes to get Distribute Broadcast To Network NPDU message",
    "Failed to encode Distribute Broadcast To Network message NPDU",
    false,
    "originatingnpdu",
};

constexpr BACnetBVLLNpduTexts kUnicastTexts{
    "Not enough bytes to decode Original Unicast NPDU message",
    "Original Unicast NPDU Decode Failed",
    "Not enough bytes to encode Original Unicast NPDU message",
    "Failed to encode Original Unicast NPDU message",
    "Not enough bytes to get Original Unicast NPDU message",
    nullptr,
    true,
    "npdu",
};

constexpr BACnetBVLLNpduTexts kBroadcastTexts{
    "Not enough bytes to decode Original Broadcast NPDU message",
    "Original Broadcast NPDU Decode Failed",
    "Not enough bytes to encode Original Broadcast NPDU message",
    "Failed to encode Original Broadcast NPDU message",
    "Not enough bytes to get NPDU message",
    nullptr,
    true,
    "npdu",
};

}  // namespace

std::uint16_t BACnetBVLLNpduMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t header = DecodeHeader(buffer, length, errorContainer);
    if (header != 0) {
        npdu_.assign(buffer + headerLength_, buffer + GetLength());
    }
    return header;
}

std::uint16_t BACnetBVLLNpduMessage::DecodeHeader(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    npdu_.clear();
    if (buffer == nullptr || length < headerLength_) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeShort);
        return 0;
    }
    if (BACnetBVLLBase::Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeHeader);
        return 0;
    }
    if (GetLength() < headerLength_) {
        BACNET_LOG_ERROR_AT(site, "BVLC Length is shorter than the Forwarded-NPDU header. declaredLength=[%u]",
                            unsigned{GetLength()});
        Reset();
        return 0;
    }
    DecodeFields(buffer);
    return headerLength_;
}

std::uint16_t BACnetBVLLNpduMessage::EncodeHeader(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr || capacity < headerLength_) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeShort);
        return 0;
    }
    if (BACnetBVLLBase::Encode(buffer, capacity, errorContainer) == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeHeader);
        return 0;
    }
    EncodeFields(buffer);
    return headerLength_;
}

std::uint16_t BACnetBVLLNpduMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (EncodeHeader(buffer, capacity, errorContainer) == 0) {
        return 0;
    }
    if (npdu_.size() > static_cast<std::size_t>(capacity - headerLength_)) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeNpduRoom);
        if (texts_->encodeNpduFailed != nullptr) {
            BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeNpduFailed);
        }
        return 0;
    }
    std::copy(npdu_.begin(), npdu_.end(), buffer + headerLength_);
    return static_cast<std::uint16_t>(headerLength_ + npdu_.size());
}

void BACnetBVLLNpduMessage::Reset() {
    BACnetBVLLBase::Reset();
    SetLength(headerLength_);
    ResetFields();
    npdu_.clear();
}

bool BACnetBVLLNpduMessage::SetNPDU(const std::uint8_t* npdu, std::uint16_t npduLength) {
    if (npdu == nullptr) {
        return false;
    }
    npdu_.assign(npdu, npdu + npduLength);
    SetNPDULength(npduLength);
    return true;
}

const std::uint8_t* BACnetBVLLNpduMessage::GetNPDUPtr() const {
    if (npdu_.empty()) {
        const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
        if (texts_->npduNotSetFyi) {
            BACNET_LOG_FYI_AT(site, "NPDU not set");
        } else {
            BACNET_LOG_ERROR_AT(site, "NPDU not set");
        }
        return nullptr;
    }
    return npdu_.data();
}

void BACnetBVLLNpduMessage::AddOwnAttributes(RenderableAttributes& attributes) const {
    attributes[texts_->npduAttribute] = FormatOctetsUpperHex(npdu_.data(), npdu_.size());
}

// --- Forwarded-NPDU ---

BACnetForwardedNPDU::BACnetForwardedNPDU()
    : BACnetCloneable(BACnetBVLCFunction::kForwardedNPDU, kHeaderLength, kForwardedTexts, kLogScope) {}

bool BACnetForwardedNPDU::GetIpAddress(std::uint8_t* address, std::uint16_t length) const {
    if (address == nullptr || length < kBipAddressLength) {
        BACNET_LOG_ERROR("Failed to get originating IP Address");
        return false;
    }
    std::copy(originatingAddress_.begin(), originatingAddress_.end(), address);
    return true;
}

bool BACnetForwardedNPDU::SetIpAddress(const std::uint8_t* address, std::uint16_t length) {
    if (address == nullptr || length < kBipAddressLength) {
        BACNET_LOG_ERROR("Failed to set originating IP Address");
        return false;
    }
    std::copy_n(address, kBipAddressLength, originatingAddress_.begin());
    return true;
}

void BACnetForwardedNPDU::AddOwnAttributes(RenderableAttributes& attributes) const {
    attributes["originatingipaddress"] = FormatBipAddress(originatingAddress_.data());
    BACnetBVLLNpduMessage::AddOwnAttributes(attributes);
}

void BACnetForwardedNPDU::DecodeFields(const std::uint8_t* buffer) {
    std::copy_n(buffer + BACnetBVLLBase::kHeaderLength, kBipAddressLength, originatingAddress_.begin());
}

void BACnetForwardedNPDU::EncodeFields(std::uint8_t* buffer) const {
    std::copy(originatingAddress_.begin(), originatingAddress_.end(), buffer + BACnetBVLLBase::kHeaderLength);
}

// --- Distribute-Broadcast-To-Network, Original-Unicast-NPDU, Original-Broadcast-NPDU ---

BACnetDistributeBroadcastToNetwork::BACnetDistributeBroadcastToNetwork()
    : BACnetCloneable(BACnetBVLCFunction::kDistributeBroadcastToNetwork, BACnetBVLLBase::kHeaderLength,
                      kDistributeTexts, kLogScope) {}

BACnetOriginalUnicastNPDU::BACnetOriginalUnicastNPDU()
    : BACnetCloneable(BACnetBVLCFunction::kOriginalUnicastNPDU, BACnetBVLLBase::kHeaderLength, kUnicastTexts,
                      kLogScope) {}

BACnetOriginalBroadcastNPDU::BACnetOriginalBroadcastNPDU()
    : BACnetCloneable(BACnetBVLCFunction::kOriginalBroadcastNPDU, BACnetBVLLBase::kHeaderLength, kBroadcastTexts,
                      kLogScope) {}

}  // namespace ZyrBACnetStack
