#include "stack/datatypes/BACnetReadResult.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetReadResult::BACnetReadResult() {
    BACnetReadResult::Reset();
}

BACnetReadResult::BACnetReadResult(std::uint32_t propertyIdentifier, const BACnetError& error, bool useArrayIndex,
                                   std::uint32_t arrayIndex)
    : BACnetReadResult() {
    if (!SetReadResult(propertyIdentifier, error, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to set the read result");
    }
}

BACnetReadResult::BACnetReadResult(std::uint32_t propertyIdentifier, BACnetObjectBase* value, bool useArrayIndex,
                                   std::uint32_t arrayIndex)
    : BACnetReadResult() {
    if (!SetReadResult(propertyIdentifier, value, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to set the read result");
    }
}

BACnetReadResult::BACnetReadResult(const BACnetReadResult& other)
    : BACnetObjectBase(other),
      propertyIdentifier_(other.propertyIdentifier_),
      arrayIndex_(other.arrayIndex_),
      error_(other.error_) {
    if (other.value_ != nullptr) {
        value_.reset(other.value_->Clone());
        if (value_ == nullptr) {
            BACNET_LOG_ERROR("propertyValue is NULL");
        }
    }
}

bool BACnetReadResult::SetAddress(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex) {
    propertyIdentifier_.SetValue(propertyIdentifier);
    propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
    SetOptionalUnsigned(arrayIndex_, useArrayIndex, arrayIndex, kArrayIndexTag);
    return true;
}

bool BACnetReadResult::SetReadResult(std::uint32_t propertyIdentifier, const BACnetError& error, bool useArrayIndex,
                                     std::uint32_t arrayIndex) {
    Reset();
    if (!error_.SetError(error.GetErrorClass(), error.GetErrorCode())) {
        BACNET_LOG_ERROR("Failed to set the property access error");
        return false;
    }
    SetValid(SetAddress(propertyIdentifier, useArrayIndex, arrayIndex));
    return IsValid();
}

bool BACnetReadResult::SetReadResult(std::uint32_t propertyIdentifier, BACnetObjectBase* value, bool useArrayIndex,
                                     std::uint32_t arrayIndex) {
    Reset();
    if (value == nullptr) {
        BACNET_LOG_ERROR("propertyValue is NULL");
        BACNET_LOG_ERROR("Failed to set the property value");
        return false;
    }
    value_.reset(value);
    SetValid(SetAddress(propertyIdentifier, useArrayIndex, arrayIndex));
    return IsValid();
}

std::uint16_t BACnetReadResult::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    return DecodeResult(decoder, kNoObjectType);
}

std::uint16_t BACnetReadResult::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer, std::uint16_t objectType) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    return DecodeResult(decoder, objectType);
}

std::uint16_t BACnetReadResult::DecodeResult(BACnetMemberDecoder& decoder, std::uint16_t objectType) {
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode propertyIdentifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "propertyArrayIndex is present but malformed")) {
        return 0;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode tag for propertyValue or propertyAccessError");
        RecordRejectUnlessSet(decoder.Errors(), decoder.Remaining() == 0
                                                    ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                    : BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (tag.IsContextTag(kPropertyValueTag)) {
        std::unique_ptr<BACnetAbstractSyntaxType> value;
        if (objectType == kNoObjectType) {
            const bool decoded = DecodeHeldValue(decoder, value, kPropertyValueTag, "Failed to decode propertyValue");
            if (!decoded) {
                return 0;
            }
        } else {
            value.reset(new (std::nothrow) BACnetAbstractSyntaxType());
            if (value == nullptr) {
                BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
                decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return 0;
            }
            const std::uint32_t property = propertyIdentifier_.GetValue();
            const std::uint8_t datatype =
                BACnetPropertyDatatype::GetDatatype(objectType, property, HasArrayIndex(), arrayIndex_.GetValue());
            const std::uint16_t octets =
                datatype == BACnetStackDatatype::kProprietary
                    ? value->DecodeProprietaryValue(decoder.Position(), decoder.Remaining(), kPropertyValueTag,
                                                    decoder.Errors())
                    : value->DecodeByDatatype(decoder.Position(), decoder.Remaining(), decoder.Errors(),
                                              kPropertyValueTag, objectType, property, datatype);
            if (octets == 0 || !decoder.Advance(octets)) {
                BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode propertyValue");
                RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
                return 0;
            }
        }
        value_ = std::move(value);
    } else if (tag.IsContextTag(kPropertyAccessErrorTag)) {
        if (!decoder.Required(error_, kPropertyAccessErrorTag, "Failed to decode propertyAccessError")) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR_AT(decoder.Site(),
                            "Invalid tag here, expecting propertyValue context 4 or propertyAccessError context 5");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadResult::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadResult object") ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, "Failed to encode propertyIdentifier",
                         Record::kKeepMemberRecord) ||
        (HasArrayIndex() && !encoder.Context(arrayIndex_, kArrayIndexTag, "Failed to encode propertyArrayIndex",
                                             Record::kKeepMemberRecord))) {
        return 0;
    }
    if (IsPropertyValuePresent()) {
        if (!encoder.Context(*value_, kPropertyValueTag, nullptr, Record::kKeepMemberRecord)) {
            if (!BACnetMemberEncoder::IsOutOfRoom(encoder.Errors())) {
                BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode propertyValue");
            }
            return 0;
        }
        return encoder.Written();
    }
    if (!error_.IsValid()) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "Both propertyValue and PropertyAccessError are not set");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!encoder.Context(error_, kPropertyAccessErrorTag, "Failed to encode propertyAccessError",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetReadResult::Clone() const {
    auto* copy = new (std::nothrow) BACnetReadResult(*this);
    if (copy != nullptr && value_ != nullptr && copy->value_ == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

std::uint8_t BACnetReadResult::GetDatatype() const {
    return BACnetStackDatatype::kReadResult;
}

std::uint16_t BACnetReadResult::GetEncodedLength() const {
    std::uint32_t length = propertyIdentifier_.GetEncodedLength();
    if (HasArrayIndex()) {
        length += arrayIndex_.GetEncodedLength();
    }
    if (IsPropertyValuePresent()) {
        length += value_->GetEncodedLength() + 2u;
    } else if (error_.IsValid()) {
        length += error_.GetEncodedLength() + 2u;
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetReadResult::Reset() {
    BACnetObjectBase::Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    value_.reset();
    error_.Reset();
}

bool BACnetReadResult::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr || !propertyIdentifier_.IsEqual(&same->propertyIdentifier_) ||
        !IsSameOptionalMember(arrayIndex_, same->arrayIndex_)) {
        return false;
    }
    if (IsPropertyValuePresent() || same->IsPropertyValuePresent()) {
        return IsPropertyValuePresent() && same->IsPropertyValuePresent() && value_->IsEqual(same->value_.get());
    }
    return error_.IsValid() && same->error_.IsValid() && error_.IsEqual(&same->error_);
}

bool BACnetReadResult::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, propertyIdentifier_, "", kPropertyIdentifierTag);
    if (HasArrayIndex()) {
        AddContextElement(elements, arrayIndex_, "PropertyArrayIndex", kArrayIndexTag);
    }
    if (IsPropertyValuePresent()) {
        AddContextElement(elements, *value_, "PropertyValue", kPropertyValueTag);
    } else if (error_.IsValid()) {
        AddContextElement(elements, error_, "PropertyAccessError", kPropertyAccessErrorTag);
    }
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetReadResult);

}  // namespace ZyrBACnetStack
