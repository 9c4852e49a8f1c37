#include "stack/sc/BACnetAddress.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

BACnetAddress::BACnetAddress() {
    Reset();
}

BACnetAddress::BACnetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength)
    : BACnetAddress() {
    if (!SetAddress(networkNumber, mac, macLength)) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetAddress::BACnetAddress", "Failed to set the address");
    }
}

BACnetAddress::BACnetAddress(const BACnetAddress& other) : BACnetAddress() {
    CopyFrom(other);
}

BACnetAddress& BACnetAddress::operator=(const BACnetAddress& other) {
    if (this != &other) {
        Reset();
        CopyFrom(other);
    }
    return *this;
}

void BACnetAddress::CopyFrom(const BACnetAddress& other) {
    networkNumber_.SetValue(other.networkNumber_.GetValue() & 0xFFFF);
    networkNumber_.SetValid(other.networkNumber_.IsValid());
    const std::uint8_t macLength = other.GetMacAddressLength();
    macAddress_.SetValue(macLength > 0 ? other.GetMacAddress() : nullptr, macLength);
    macAddress_.SetValid(other.macAddress_.IsValid());
    SetValid(other.IsValid());
}

std::uint16_t BACnetAddress::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer) {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetAddress::Decode";
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR(kMethod, "Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    const std::uint16_t numberOctets = networkNumber_.Decode(buffer, length, errorContainer);
    if (numberOctets == 0) {
        BACNET_LOG_ERROR(kMethod, "Failed to decode networkNumber");
        return 0;
    }
    const std::uint16_t macOctets =
        macAddress_.Decode(buffer + numberOctets, static_cast<std::uint16_t>(length - numberOctets), errorContainer);
    if (macOctets == 0) {
        BACNET_LOG_ERROR(kMethod, "Failed to decode macAddress");
        return 0;
    }
    SetValid(true);
    return static_cast<std::uint16_t>(numberOctets + macOctets);
}

std::uint16_t BACnetAddress::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer) const {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetAddress::Encode";
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, kMethod, "Invalid address")) {
        return 0;
    }
    const std::uint16_t numberOctets = networkNumber_.Encode(buffer, capacity, errorContainer);
    if (numberOctets == 0) {
        BACNET_LOG_ERROR(kMethod, "Failed to encode networkNumber");
        return 0;
    }
    const std::uint16_t macOctets =
        macAddress_.Encode(buffer + numberOctets, static_cast<std::uint16_t>(capacity - numberOctets), errorContainer);
    if (macOctets == 0) {
        BACNET_LOG_ERROR(kMethod, "Failed to encode macAddress");
        return 0;
    }
    return static_cast<std::uint16_t>(numberOctets + macOctets);
}

BACnetObjectBase* BACnetAddress::Clone() const {
    return new (std::nothrow) BACnetAddress(*this);
}

std::uint16_t BACnetAddress::GetEncodedLength() const {
    return static_cast<std::uint16_t>(networkNumber_.GetEncodedLength() + macAddress_.GetEncodedLength());
}

void BACnetAddress::Reset() {
    networkNumber_.Reset();
    macAddress_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetAddress::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != kDatatype) {
        return false;
    }
    const auto* address = static_cast<const BACnetAddress*>(other);
    const std::uint8_t length = GetMacAddressLength();
    return GetNetworkNumber() == address->GetNetworkNumber() && length == address->GetMacAddressLength() &&
           (length == 0 || std::equal(GetMacAddress(), GetMacAddress() + length, address->GetMacAddress()));
}

bool BACnetAddress::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &networkNumber_, "NetworkNumber", RenderableElement::kNoContextTag, {});
    RenderableValue::AddElement(elements, &macAddress_, "MacAddress", RenderableElement::kNoContextTag, {});
    return true;
}

bool BACnetAddress::SetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength) {
    const bool numberSet = networkNumber_.SetValue(networkNumber);
    const bool macSet = macAddress_.SetValue(mac, macLength);
    SetValid(numberSet && macSet);
    return IsValid();
}

}  // namespace ZyrBACnetStack
