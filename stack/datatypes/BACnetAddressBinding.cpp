#include "stack/datatypes/BACnetAddressBinding.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

#include <new>

namespace ZyrBACnetStack {

BACnetAddressBinding::BACnetAddressBinding() {
    BACnetAddressBinding::Reset();
}

bool BACnetAddressBinding::SetAddressBinding(std::uint32_t deviceInstance, std::uint16_t networkNumber,
                                             const std::uint8_t* macAddress, std::uint8_t macLength) {
    SetValid(false);
    if (!deviceIdentifier_.SetValue(BACnetObjectType::kDevice, deviceInstance)) {
        BACNET_LOG_ERROR("Failed to set the device identifier");
        return false;
    }
    if (!deviceAddress_.SetAddress(networkNumber, macAddress, macLength)) {
        BACNET_LOG_ERROR("Failed to set the address");
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetAddressBinding::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Application(deviceIdentifier_, "Failed to decode deviceIdentifier")) {
        return 0;
    }
    if (deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "deviceIdentifier objectType=[%s] is not Device",
                            BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!decoder.Plain(deviceAddress_, "Failed to decode deviceAddress")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetAddressBinding::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetAddressBinding object") ||
        !encoder.Plain(deviceIdentifier_, "Failed to encode deviceIdentifier", Record::kKeepMemberRecord) ||
        !encoder.Plain(deviceAddress_, "Failed to encode deviceAddress", Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetAddressBinding::GetEncodedLength() const {
    return static_cast<std::uint16_t>(deviceIdentifier_.GetEncodedLength() + deviceAddress_.GetEncodedLength());
}

void BACnetAddressBinding::Reset() {
    BACnetObjectBase::Reset();
    deviceIdentifier_.Reset();
    deviceAddress_.Reset();
}

bool BACnetAddressBinding::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && deviceIdentifier_.IsEqual(&same->deviceIdentifier_) &&
           deviceAddress_.IsEqual(&same->deviceAddress_);
}

bool BACnetAddressBinding::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &deviceIdentifier_, "DeviceIdentifier", kNoContextTag, "");
    RenderableValue::AddElement(elements, &deviceAddress_, "DeviceAddress", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
