#include "stack/datatypes/BACnetPropertyValue.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

bool IsPriority(std::uint32_t priority) {
    return priority >= 1 && priority <= BACnetPropertyValue::kLowestPriority;
}

}  // namespace

BACnetPropertyValue::BACnetPropertyValue() {
    BACnetPropertyValue::Reset();
}

BACnetPropertyValue::BACnetPropertyValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value,
                                         bool hasArrayIndex, std::uint32_t arrayIndex, bool hasPriority,
                                         std::uint8_t priority)
    : BACnetPropertyValue() {
    if (!SetPropertyValue(propertyIdentifier, value, hasArrayIndex, arrayIndex, hasPriority, priority)) {
        BACNET_LOG_ERROR("Failed to set the property value");
    }
}

bool BACnetPropertyValue::SetPropertyValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value,
                                           bool hasArrayIndex, std::uint32_t arrayIndex, bool hasPriority,
                                           std::uint8_t priority) {
    SetValid(false);
    SetPropertyIdentifier(propertyIdentifier);
    if (!SetValue(value)) {
        BACNET_LOG_ERROR("Failed to set the property value");
        return false;
    }
    SetOptionalUnsigned(arrayIndex_, hasArrayIndex, arrayIndex, kArrayIndexTag);
    if (hasPriority && !IsPriority(priority)) {
        BACNET_LOG_ERROR("Failed to set the priority");
        priority_.Reset();
        return false;
    }
    SetOptionalUnsigned(priority_, hasPriority, priority, kPriorityTag);
    SetValid(true);
    return true;
}

bool BACnetPropertyValue::SetValue(BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters - propertyValue is NULL");
        return false;
    }
    value_.reset(value);
    return true;
}

bool BACnetPropertyValue::SetPropertyIdentifier(std::uint32_t propertyIdentifier) {
    const bool set = propertyIdentifier_.SetValue(propertyIdentifier);
    propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
    return set;
}

bool BACnetPropertyValue::DecodeHead(BACnetMemberDecoder& decoder) {
    if (!decoder.CheckArguments("Invalid parameters")) {
        return false;
    }
    Reset();
    if (!decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode propertyIdentifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "PropertyArrayIndex is present but malformed")) {
        return false;
    }
    return true;
}

std::uint16_t BACnetPropertyValue::DecodeTail(BACnetMemberDecoder& decoder) {
    if (!decoder.Optional(priority_, kPriorityTag, "Priority is present but malformed")) {
        return 0;
    }
    if (IsPriorityPresent() && !IsPriority(priority_.GetValue())) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Priority out of range (1-16)");
        priority_.Reset();
        return decoder.Consumed();
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPropertyValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!DecodeHead(decoder)) {
        return 0;
    }
    if (!DecodeHeldValue(decoder, value_, kValueTag, "Failed to decode propertyValue")) {
        value_.reset();
        return 0;
    }
    return DecodeTail(decoder);
}

std::uint16_t BACnetPropertyValue::DecodeWithObjectType(const std::uint8_t* buffer, std::uint16_t length,
                                                        std::uint16_t objectType,
                                                        BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer,
                                BACNET_LOG_SITE);
    if (!DecodeHead(decoder)) {
        return 0;
    }
    value_.reset(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value_ == nullptr) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return 0;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode tag for propertyValue");
        RecordRejectUnlessSet(decoder.Errors(), decoder.Remaining() == 0
                                                    ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                    : BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!tag.IsOpeningTag(kValueTag)) {
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid tag, expecting the Property Value tag (2)");
        return 0;
    }
    if (DecodeWrittenValue(decoder, tag, *value_, kValueTag, objectType, propertyIdentifier_.GetValue(),
                           HasArrayIndex(), arrayIndex_.GetValue())) {
        return DecodeTail(decoder);
    }
    // A value its property's datatype refuses, in well-formed tags: the
    // element keeps the property's error and the octets after it decode.
    const std::uint16_t refused = RecordWrittenValueRefusal(decoder, tag, kValueTag, std::nullopt);
    if (refused == 0 || !decoder.Advance(refused)) {
        return 0;
    }
    const ValueRefusal refusal{decoder.Errors()->GetErrorClass(), decoder.Errors()->GetCode()};
    decoder.Errors()->Clear();
    value_->Reset();
    const std::uint16_t octets = DecodeTail(decoder);
    SetValid(false);
    if (octets != 0) {
        refusal_ = refusal;
    }
    return octets;
}

std::uint16_t BACnetPropertyValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetPropertyValue object") ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, "Failed to encode the propertyIdentifier",
                         Record::kKeepMemberRecord) ||
        (HasArrayIndex() && !encoder.Context(arrayIndex_, kArrayIndexTag, "Failed to encode the propertyArrayIndex",
                                             Record::kKeepMemberRecord))) {
        return 0;
    }
    if (value_ == nullptr) {
        BACNET_LOG_FYI_AT(encoder.Site(), "Value does not exist");
        return 0;
    }
    if (!encoder.Context(*value_, kValueTag, "Failed to encode the propertyValue", Record::kKeepMemberRecord) ||
        (IsPriorityPresent() &&
         !encoder.Context(priority_, kPriorityTag, "Failed to encode the priority", Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetPropertyValue::Clone() const {
    if (value_ == nullptr) {
        BACNET_LOG_ERROR("Cannot clone a BACnetPropertyValue with no value set");
        return nullptr;
    }
    std::unique_ptr<BACnetPropertyValue> copy(new (std::nothrow) BACnetPropertyValue());
    auto* value = static_cast<BACnetAbstractSyntaxType*>(value_->Clone());
    if (copy == nullptr || value == nullptr) {
        delete value;
        return nullptr;
    }
    copy->SetPropertyValue(propertyIdentifier_.GetValue(), value, HasArrayIndex(), arrayIndex_.GetValue(),
                           IsPriorityPresent(), static_cast<std::uint8_t>(priority_.GetValue()));
    copy->SetValid(IsValid());
    copy->refusal_ = refusal_;
    return copy.release();
}

std::uint8_t BACnetPropertyValue::GetDatatype() const {
    return BACnetStackDatatype::kPropertyValue;
}

std::uint16_t BACnetPropertyValue::GetEncodedLength() const {
    std::uint32_t length = propertyIdentifier_.GetEncodedLength();
    if (HasArrayIndex()) {
        length += arrayIndex_.GetEncodedLength();
    }
    if (value_ != nullptr) {
        length += value_->GetEncodedLength() + 2u;
    }
    if (IsPriorityPresent()) {
        length += priority_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetPropertyValue::Reset() {
    BACnetObjectBase::Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    priority_.Reset();
    value_.reset();
    refusal_.reset();
}

bool BACnetPropertyValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr || !IsSameOptionalMember(arrayIndex_, same->arrayIndex_) ||
        !IsSameOptionalMember(priority_, same->priority_) ||
        !propertyIdentifier_.IsEqual(&same->propertyIdentifier_)) {
        return false;
    }
    return IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetPropertyValue::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, propertyIdentifier_, "", kPropertyIdentifierTag);
    if (HasArrayIndex()) {
        AddContextElement(elements, arrayIndex_, "PropertyArrayIndex", kArrayIndexTag);
    }
    RenderableValue::AddElement(elements, value_.get(), "Value", kValueTag, "context");
    if (IsPriorityPresent()) {
        AddContextElement(elements, priority_, "Priority", kPriorityTag);
    }
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetPropertyValue);

}  // namespace ZyrBACnetStack
