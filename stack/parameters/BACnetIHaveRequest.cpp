#include "stack/parameters/BACnetIHaveRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

BACnetIHaveRequest::BACnetIHaveRequest() {
    BACnetIHaveRequest::Reset();
}

BACnetIHaveRequest::BACnetIHaveRequest(std::uint32_t deviceInstance, std::uint16_t objectType,
                                       std::uint32_t objectInstance, std::string_view objectName)
    : BACnetIHaveRequest() {
    if (!SetIHaveRequest(deviceInstance, objectType, objectInstance, objectName)) {
        BACNET_LOG_ERROR("Failed to set the i have request");
    }
}

bool BACnetIHaveRequest::SetIHaveRequest(std::uint32_t deviceInstance, std::uint16_t objectType,
                                         std::uint32_t objectInstance, std::string_view objectName) {
    SetValid(false);
    if (!deviceIdentifier_.SetValue(BACnetObjectType::kDevice, deviceInstance)) {
        BACNET_LOG_ERROR("Failed to set the device identifier");
        return false;
    }
    objectIdentifier_.SetValue(static_cast<std::uint16_t>(objectType & BACnetObjectIdentifier::kMaxObjectType),
                               objectInstance & BACnetObjectIdentifier::kMaxInstance);
    if (!objectName_.SetValue(objectName, 0)) {
        BACNET_LOG_ERROR("Failed to set the object name");
        return false;
    }
    SetValid(true);
    return true;
}

void BACnetIHaveRequest::Reset() {
    BACnetObjectBase::Reset();
    deviceIdentifier_.Reset();
    objectIdentifier_.Reset();
    objectName_.Reset();
}

std::uint16_t BACnetIHaveRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Application(deviceIdentifier_, "Failed to decode device identifier")) {
        return 0;
    }
    if (deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR("I-Have device identifier must be object type=device, got=[%s]",
                         BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Application(objectIdentifier_, "Failed to decode object identifier") ||
        !decoder.Application(objectName_, "Failed to decode object name")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetIHaveRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid object") ||
        !encoder.Plain(deviceIdentifier_, "Failed to encode device identifier", kKeepRecord) ||
        !encoder.Plain(objectIdentifier_, "Failed to encode object identifier", kKeepRecord) ||
        !encoder.Plain(objectName_, "Failed to encode object name", kKeepRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetIHaveRequest::GetEncodedLength() const {
    return static_cast<std::uint16_t>(deviceIdentifier_.GetEncodedLength() + objectIdentifier_.GetEncodedLength() +
                                      objectName_.GetEncodedLength());
}

bool BACnetIHaveRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->deviceIdentifier_.IsEqual(&deviceIdentifier_) &&
           same->objectIdentifier_.IsEqual(&objectIdentifier_) && same->objectName_.IsEqual(&objectName_);
}

bool BACnetIHaveRequest::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    RenderableValue::AddElement(elements, &deviceIdentifier_, "DeviceIdentifier", kNoTag, {});
    RenderableValue::AddElement(elements, &objectIdentifier_, "ObjectIdentifier", kNoTag, {});
    RenderableValue::AddElement(elements, &objectName_, "ObjectName", kNoTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
