#include "stack/sc/BACnetAddress.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/sc/BACnetSCMemberCodec.h"

#include <new>

namespace ZyrBACnetStack {

BACnetAddress::BACnetAddress() {
    BACnetAddress::Reset();
}

BACnetAddress::BACnetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength) {
    BACnetAddress::Reset();
    if (!SetAddress(networkNumber, mac, macLength)) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetAddress::BACnetAddress", "Failed to set the address");
    }
}

BACnetAddress::BACnetAddress(const BACnetAddress& other) : BACnetObjectBase() {
    BACnetAddress::Reset();
    *this = other;
}

BACnetAddress& BACnetAddress::operator=(const BACnetAddress& other) {
    if (this == &other) {
        return *this;
    }
    networkNumber_.SetValid(networkNumber_.SetValue(other.networkNumber_.GetValue() & 0xFFFFu));
    const std::uint8_t macLength = other.GetMacAddressLength();
    macAddress_.SetValid(macAddress_.SetValue(macLength == 0 ? nullptr : other.macAddress_.GetValue(), macLength));
    BACnetObjectBase::operator=(other);
    return *this;
}

BACnetObjectBase* BACnetAddress::Clone() const {
    return new (std::nothrow) BACnetAddress(*this);
}

void BACnetAddress::Reset() {
    networkNumber_.Reset();
    macAddress_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetAddress::SetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength) {
    const bool numberSet = networkNumber_.SetValue(networkNumber);
    const bool macSet = macAddress_.SetValue(mac, macLength);
    SetValid(numberSet && macSet);
    return IsValid();
}

const std::uint8_t* BACnetAddress::GetMacAddress() const {
    return macAddress_.GetLength() == 0 ? nullptr : macAddress_.GetValue();
}

std::uint16_t BACnetAddress::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer) {
    static constexpr const char* kMethod = "ZyrBACnetStack::BACnetAddress::Decode";
    BACnetSCMemberCodec members(buffer, length, errorContainer, kMethod);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!members.Application(networkNumber_, "Failed to decode networkNumber") ||
        !members.Application(macAddress_, "Failed to decode macAddress")) {
        return 0;
    }
    if (macAddress_.GetLength() > kMaxMacLength) {
        BACNET_LOG_ERROR(kMethod, "Invalid macAddress length=[%u], must be at most 255",
                         static_cast<unsigned>(macAddress_.GetLength()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return members.Done();
}

std::uint16_t BACnetAddress::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer) const {
    static constexpr const char* kMethod = "ZyrBACnetStack::BACnetAddress::Encode";
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, kMethod, "Invalid BACnetAddress object")) {
        return 0;
    }
    BACnetSCMemberCodec members(buffer, capacity, errorContainer, kMethod);
    if (!members.WritePlain(networkNumber_, "Failed to encode networkNumber") ||
        !members.WritePlain(macAddress_, "Failed to encode macAddress")) {
        return 0;
    }
    return members.Done();
}

std::uint16_t BACnetAddress::GetEncodedLength() const {
    return static_cast<std::uint16_t>(networkNumber_.GetEncodedLength() + macAddress_.GetEncodedLength());
}

bool BACnetAddress::IsEqual(const BACnetObjectBase* other) const {
    const auto* address = AsSameDatatype(*this, other);
    return address != nullptr && address->networkNumber_.GetValue() == networkNumber_.GetValue() &&
           address->macAddress_.IsEqual(&macAddress_);
}

bool BACnetAddress::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &networkNumber_, "NetworkNumber", RenderableElement::kNoContextTag, {});
    RenderableValue::AddElement(elements, &macAddress_, "MacAddress", RenderableElement::kNoContextTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
