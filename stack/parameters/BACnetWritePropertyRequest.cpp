#include "stack/parameters/BACnetWritePropertyRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <optional>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetObjectPropertyAddressTexts kAddressTexts = {
    "Failed to decode objectIdentifier",
    "Failed to decode propertyIdentifier",
    "propertyArrayIndex is present but malformed",
    "Failed to encode objectIdentifier",
    "Failed to encode propertyIdentifier",
    "Failed to encode propertyArrayIndex",
    BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
};

bool IsPriorityInRange(std::uint32_t priority) {
    return priority >= BACnetWritePropertyRequest::kHighestPriority &&
           priority <= BACnetWritePropertyRequest::kLowestPriority;
}

}  // namespace

BACnetWritePropertyRequest::BACnetWritePropertyRequest() : BACnetValue(kAddressTexts) {
    BACnetWritePropertyRequest::Reset();
}

BACnetWritePropertyRequest::BACnetWritePropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                       std::uint32_t propertyIdentifier,
                                                       const BACnetAbstractSyntaxType* value, bool useArrayIndex,
                                                       std::uint32_t arrayIndex, bool usePriority,
                                                       std::uint8_t priority)
    : BACnetWritePropertyRequest() {
    if (!SetWritePropertyRequest(objectType, objectInstance, propertyIdentifier, value, useArrayIndex, arrayIndex,
                                 usePriority, priority)) {
        BACNET_LOG_ERROR("Failed to set the write property request");
    }
}

bool BACnetWritePropertyRequest::SetWritePropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                         std::uint32_t propertyIdentifier,
                                                         const BACnetAbstractSyntaxType* value, bool useArrayIndex,
                                                         std::uint32_t arrayIndex, bool usePriority,
                                                         std::uint8_t priority) {
    SetValid(false);
    if (!SetAddress(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, BACNET_LOG_SITE)) {
        return false;
    }
    if (!SetPropertyValue(value)) {
        BACNET_LOG_ERROR("Failed to set the property value");
        return false;
    }
    if (!SetPriority(usePriority, priority)) {
        BACNET_LOG_ERROR("Failed to set the priority");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetWritePropertyRequest::SetPropertyValue(const BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters, propertyValue is NULL");
        return false;
    }
    propertyValue_ = *value;
    if (value->IsValid() && !propertyValue_.IsValid()) {
        BACNET_LOG_ERROR("Out of memory when copying the property value");
        return false;
    }
    return true;
}

bool BACnetWritePropertyRequest::SetPriority(bool usePriority, std::uint8_t priority) {
    if (usePriority && !IsPriorityInRange(priority)) {
        BACNET_LOG_ERROR("Invalid priority=[%u]. Must be between %u and %u inclusively",
                         static_cast<unsigned>(priority), static_cast<unsigned>(kHighestPriority),
                         static_cast<unsigned>(kLowestPriority));
        return false;
    }
    SetOptionalUnsigned(priority_, usePriority, priority, kPriorityTag);
    return true;
}

std::uint16_t BACnetWritePropertyRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeAddress(decoder) || !DecodePropertyValue(decoder) ||
        !decoder.Optional(priority_, kPriorityTag, "priority is present but malformed")) {
        return 0;
    }
    if (IsPriorityPresent() && !IsPriorityInRange(priority_.GetValue())) {
        BACNET_LOG_ERROR("WriteProperty priority out of %u..%u range", static_cast<unsigned>(kHighestPriority),
                         static_cast<unsigned>(kLowestPriority));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

bool BACnetWritePropertyRequest::DecodePropertyValue(BACnetMemberDecoder& decoder) {
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode tag for propertyValue");
        RecordRejectUnlessSet(decoder.Errors(), decoder.Remaining() == 0
                                                    ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                    : BACnetRejectReasonCode::kInvalidTag);
        return false;
    }
    if (!tag.IsContextTag(kPropertyValueTag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Missing or mistagged mandatory propertyValue (context 3)");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kMissingRequiredParameter);
        return false;
    }
    if (DecodeWrittenValue(decoder, tag, propertyValue_, kPropertyValueTag, objectIdentifier_.GetObjectType(),
                           propertyIdentifier_.GetValue(), HasArrayIndex(), arrayIndex_.GetValue())) {
        return true;
    }
    // A value whose tags are well formed but that its datatype refuses is
    // the property's error, not a malformed request.
    RecordWrittenValueRefusal(decoder, tag, kPropertyValueTag, std::nullopt);
    return false;
}

std::uint16_t BACnetWritePropertyRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetWritePropertyRequest object") || !EncodeAddress(encoder) ||
        !encoder.Context(propertyValue_, kPropertyValueTag, "Failed to encode propertyValue",
                         Record::kKeepMemberRecord) ||
        (IsPriorityPresent() &&
         !encoder.Context(priority_, kPriorityTag, "Failed to encode priority", Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetWritePropertyRequest::GetEncodedLength() const {
    std::uint32_t length = GetAddressEncodedLength() + propertyValue_.GetEncodedLength() + 2u;
    if (IsPriorityPresent()) {
        length += priority_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetWritePropertyRequest::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    propertyValue_.Reset();
    priority_.Reset();
}

bool BACnetWritePropertyRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameAddress(*same) && propertyValue_.IsEqual(&same->propertyValue_) &&
           IsSameOptionalMember(priority_, same->priority_);
}

bool BACnetWritePropertyRequest::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    AddContextElement(elements, propertyValue_, "PropertyValue", kPropertyValueTag);
    if (IsPriorityPresent()) {
        AddContextElement(elements, priority_, "Priority", kPriorityTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
