#include "stack/network/BACnetBVLLControlMessages.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetBVLLFixedTexts kResultTexts{
    "Not enough bytes to decode BVLC-Result message",
    "BVLC-Result Decode Failed",
    "Not enough bytes to encode BVLC-Result Message",
    "Failed to encode BVLC-Result Message",
};

constexpr BACnetBVLLFixedTexts kRegisterTexts{
    "Not enough bytes to decode RegisterForeignDevice message",
    "RegisterForeignDevice Decode Failed",
    "Not enough bytes to encode RegisterForeignDevice message",
    "Failed to encode RegisterForeignDevice message",
};

constexpr BACnetBVLLFixedTexts kDeleteTexts{
    "Not enough bytes to decode Delete Foreign Device Table Entry message",
    "Delete Foreign Device Table Entry Decode Failed",
    "Not enough bytes to encode Delete Foreign Device Table Entry message",
    "Delete Foreign Device Table Entry Encode Failed",
};

}  // namespace

std::uint16_t BACnetBVLLFixedMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr || length < fixedLength_) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeShort);
        return 0;
    }
    if (BACnetBVLLBase::Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->decodeHeader);
        return 0;
    }
    ReadFields(buffer + kHeaderLength);
    // Octets a longer stated length covers carry nothing: the message keeps
    // its own length, the length it is written back with. A shorter stated
    // length stays, for the data link to refuse the frame by it.
    if (GetLength() > fixedLength_) {
        SetLength(fixedLength_);
    }
    return fixedLength_;
}

std::uint16_t BACnetBVLLFixedMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr || capacity < fixedLength_) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeShort);
        return 0;
    }
    if (BACnetBVLLBase::Encode(buffer, capacity, errorContainer) == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", texts_->encodeHeader);
        return 0;
    }
    WriteFields(buffer + kHeaderLength);
    return fixedLength_;
}

void BACnetBVLLFixedMessage::Reset() {
    BACnetBVLLBase::Reset();
    SetLength(fixedLength_);
    ResetFields();
}

// --- BVLC-Result ---

BACnetBVLCResult::BACnetBVLCResult() : BACnetCloneable(BACnetBVLCFunction::kResult, kLength, kResultTexts, kLogScope) {}

bool BACnetBVLCResult::SetResultCode(std::uint16_t resultCode) {
    resultCode_ = resultCode;
    return true;
}

void BACnetBVLCResult::AddOwnAttributes(RenderableAttributes& attributes) const {
    attributes["resultcode"] = UIntToString(resultCode_);
}

void BACnetBVLCResult::ReadFields(const std::uint8_t* fields) {
    resultCode_ = ReadNetworkU16(fields);
}

void BACnetBVLCResult::WriteFields(std::uint8_t* fields) const {
    WriteNetworkU16(fields, resultCode_);
}

// --- Register-Foreign-Device ---

BACnetRegisterForeignDevice::BACnetRegisterForeignDevice()
    : BACnetCloneable(BACnetBVLCFunction::kRegisterForeignDevice, kLength, kRegisterTexts, kLogScope) {}

void BACnetRegisterForeignDevice::AddOwnAttributes(RenderableAttributes& attributes) const {
    attributes["timetolive"] = UIntToString(timeToLive_);
}

void BACnetRegisterForeignDevice::ReadFields(const std::uint8_t* fields) {
    timeToLive_ = ReadNetworkU16(fields);
}

void BACnetRegisterForeignDevice::WriteFields(std::uint8_t* fields) const {
    WriteNetworkU16(fields, timeToLive_);
}

// --- Delete-Foreign-Device-Table-Entry ---

BACnetDeleteForeignDeviceTableEntry::BACnetDeleteForeignDeviceTableEntry()
    : BACnetCloneable(BACnetBVLCFunction::kDeleteForeignDeviceTableEntry, kLength, kDeleteTexts, kLogScope) {}

bool BACnetDeleteForeignDeviceTableEntry::GetIpAddress(std::uint8_t* address, std::uint16_t length) const {
    if (address == nullptr || length < kBipAddressLength) {
        BACNET_LOG_ERROR("Not enough bytes to get IP address");
        return false;
    }
    std::copy(address_.begin(), address_.end(), address);
    return true;
}

bool BACnetDeleteForeignDeviceTableEntry::SetIpAddress(const std::uint8_t* address, std::uint16_t length) {
    if (address == nullptr || length < kBipAddressLength) {
        BACNET_LOG_ERROR("Not enough bytes to set IP address");
        return false;
    }
    std::copy_n(address, kBipAddressLength, address_.begin());
    return true;
}

void BACnetDeleteForeignDeviceTableEntry::AddOwnAttributes(RenderableAttributes& attributes) const {
    attributes["ipaddress"] = FormatBipAddress(address_.data());
}

void BACnetDeleteForeignDeviceTableEntry::ReadFields(const std::uint8_t* fields) {
    std::copy_n(fields, kBipAddressLength, address_.begin());
}

void BACnetDeleteForeignDeviceTableEntry::WriteFields(std::uint8_t* fields) const {
    std::copy(address_.begin(), address_.end(), fields);
}

}  // namespace ZyrBACnetStack
