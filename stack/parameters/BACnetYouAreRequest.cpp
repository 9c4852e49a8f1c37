#include "stack/parameters/BACnetYouAreRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

void BACnetYouAreRequest::Reset() {
    BACnetObjectBase::Reset();
    identity_.Reset();
    deviceIdentifier_.Reset();
    deviceMACAddress_.Reset();
}

std::uint16_t BACnetYouAreRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!identity_.Decode(decoder, "You-Are")) {
        return 0;
    }
    const auto refuse = [&decoder](std::uint8_t reason) {
        RecordReject(decoder.Errors(), reason);
        return std::uint16_t{0};
    };
    while (decoder.Remaining() != 0) {
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR("Failed to peek the next optional field's tag");
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
        const bool application = !tag.IsContextSpecific();
        if (application && tag.GetTagNumber() == BACnetStackDatatype::kObjectIdentifier) {
            if (HasDeviceIdentifier()) {
                BACNET_LOG_ERROR("Duplicate optional device identifier field");
                return refuse(BACnetRejectReasonCode::kInvalidTag);
            }
            if (!decoder.Application(deviceIdentifier_, "Failed to decode optional device identifier")) {
                return 0;
            }
            if (deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
                BACNET_LOG_ERROR("You-Are device identifier must be object type=device, got=[%s]",
                                 BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
                deviceIdentifier_.Reset();
                return refuse(BACnetRejectReasonCode::kInvalidTag);
            }
        } else if (application && tag.GetTagNumber() == BACnetStackDatatype::kOctetString) {
            if (HasDeviceMACAddress()) {
                BACNET_LOG_ERROR("Duplicate optional device MAC address field");
                return refuse(BACnetRejectReasonCode::kInvalidTag);
            }
            if (!decoder.Application(deviceMACAddress_, "Failed to decode optional device MAC address")) {
                return 0;
            }
        } else {
            BACNET_LOG_ERROR("Unexpected trailing tag in You-Are-Request: tagNumber=[%u]",
                             static_cast<unsigned>(tag.GetTagNumber()));
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
    }
    if (!HasDeviceIdentifier() && !HasDeviceMACAddress()) {
        BACNET_LOG_ERROR("You-Are-Request requires at least one of device-identifier or device-MAC-address");
        return refuse(BACnetRejectReasonCode::kMissingRequiredParameter);
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetYouAreRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetYouAreRequest object") || !identity_.Encode(encoder) ||
        (HasDeviceIdentifier() &&
         !encoder.Plain(deviceIdentifier_, "Failed to encode optional device identifier", kRecord)) ||
        (HasDeviceMACAddress() &&
         !encoder.Plain(deviceMACAddress_, "Failed to encode optional device MAC address", kRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetYouAreRequest::GetEncodedLength() const {
    const std::uint16_t identifier = HasDeviceIdentifier() ? deviceIdentifier_.GetEncodedLength() : 0;
    const std::uint16_t mac = HasDeviceMACAddress() ? deviceMACAddress_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(identity_.GetEncodedLength() + identifier + mac);
}

bool BACnetYouAreRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && identity_.IsEqual(same->identity_) &&
           IsSameOptionalMember(deviceIdentifier_, same->deviceIdentifier_) &&
           IsSameOptionalMember(deviceMACAddress_, same->deviceMACAddress_);
}

bool BACnetYouAreRequest::GetElements(RenderableElementList& elements) const {
    constexpr std::uint16_t kNoTag = BACnetObjectBase::kNoContextTag;
    identity_.AddElements(elements);
    if (HasDeviceIdentifier()) {
        RenderableValue::AddElement(elements, &deviceIdentifier_, "DeviceIdentifier", kNoTag, "");
    }
    if (HasDeviceMACAddress()) {
        RenderableValue::AddElement(elements, &deviceMACAddress_, "DeviceMACAddress", kNoTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
