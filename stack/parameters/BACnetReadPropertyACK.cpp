/*
 * Builds, reads and writes the answer to a read of one property. The address members come from the
 * shared address base, while the value sits in a `std::unique_ptr` that the ACK owns. Setting or
 * decoding begins with a reset, fills the address, then the value, and marks the ACK valid at the
 * end. Encoding follows the same order and stops at the first part that fails, returning 0. A
 * valid ACK may still hold no value, so the encoding methods test for the value separately from
 * validity.
 */
#include "stack/parameters/BACnetReadPropertyACK.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"

#include <new>

namespace ZyrBACnetStack {

BACnetReadPropertyACK::BACnetReadPropertyACK() : BACnetTypeCode(BACnetReadPropertyRequest::kAddressTexts) {
    // The class name is spelled out because a virtual call made in a constructor does not reach
    // classes derived from this one.
    BACnetReadPropertyACK::Reset();
}

BACnetReadPropertyACK::BACnetReadPropertyACK(std::uint16_t objectType, std::uint32_t objectInstance,
                                             std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value,
                                             bool useArrayIndex, std::uint32_t arrayIndex)
    : BACnetReadPropertyACK() {
    // A constructor has no result to return, so after a refusal the caller learns of it from
    // `IsValid()`.
    if (!SetReadPropertyACK(objectType, objectInstance, propertyIdentifier, value, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to set the read property ack");
    }
}

bool BACnetReadPropertyACK::SetReadPropertyACK(std::uint16_t objectType, std::uint32_t objectInstance,
                                               std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value,
                                               bool useArrayIndex, std::uint32_t arrayIndex) {
    // This deletes the value held so far, so `value` must not be the pointer that
    // `GetPropertyValue()` returned from this same ACK.
    Reset();
    // Ownership passes before the address is checked: the caller must not delete `value`, even
    // when the call returns false.
    value_.reset(value);
    SetValid(SetAddress(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, BACNET_LOG_SITE));
    return IsValid();
}

std::uint16_t BACnetReadPropertyACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Comes after the argument check, so a call with unusable arguments leaves the earlier
    // contents in place.
    Reset();
    if (!DecodeAddress(decoder)) {
        return 0;
    }
    const std::uint16_t objectType = objectIdentifier_.GetObjectType();
    const std::uint32_t property = propertyIdentifier_.GetValue();
    // The datatype has to be looked up, as it depends on the address just decoded: Present_Value
    // is a REAL in an Analog Input but an enumeration in a Binary Input. An array index matters
    // too, since it selects one element instead of the whole array.
    const std::uint8_t datatype =
        BACnetPropertyDatatype::GetDatatype(objectType, property, HasArrayIndex(), arrayIndex_.GetValue());
    // With `std::nothrow`, a lack of memory comes back as null and can be answered with an abort
    // instead of an exception.
    value_.reset(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value_ == nullptr) {
        BACNET_LOG_ERROR("Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return 0;
    }
    const std::uint16_t octets =
        datatype == BACnetStackDatatype::kProprietary
            ? value_->DecodeProprietaryValue(decoder.Position(), decoder.Remaining(), kPropertyValueTag,
                                             decoder.Errors())
            : value_->DecodeByDatatype(decoder.Position(), decoder.Remaining(), decoder.Errors(), kPropertyValueTag,
                                       objectType, property, datatype);
    // A decoded value takes at least its opening and closing tag, so 0 octets can only mean
    // failure. The generic reject reason is a fallback for when the value's decoder has recorded
    // nothing more precise.
    if (octets == 0 || !decoder.Advance(octets)) {
        BACNET_LOG_ERROR("Failed to decode propertyValue");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
        value_.reset();
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadPropertyACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadPropertyACK object") || !EncodeAddress(encoder)) {
        return 0;
    }
    // Reached by an ACK that was set with a null value. The address is already in the buffer by
    // now, so a caller must go by the returned 0 and not by the buffer's contents.
    if (value_ == nullptr) {
        BACNET_LOG_ERROR("PropertyValue does not exist");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    // No log text is passed, so that the failure can be sorted first: running out of room stays
    // silent, anything else is logged here.
    if (!encoder.Context(*value_, kPropertyValueTag, nullptr, Record::kKeepMemberRecord)) {
        if (!BACnetMemberEncoder::IsOutOfRoom(encoder.Errors())) {
            BACNET_LOG_ERROR("Failed to encode propertyValue");
        }
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetReadPropertyACK::EncodeFixedPrologue(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer) const {
    // The first condition that applies supplies the text. The value must exist although none of
    // its octets are written here.
    const char* refusal = buffer == nullptr || capacity == 0 ? "Invalid parameters"
                          : !IsValid()                       ? "Invalid BACnetReadPropertyACK object"
                          : value_ == nullptr                ? "PropertyValue does not exist"
                                                             : nullptr;
    if (refusal != nullptr) {
        BACNET_LOG_ERROR("%s", refusal);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Ends after the opening tag, the single octet 0x3E for context tag 3. The caller has to
    // append the value's octets and the closing tag 0x3F.
    if (!EncodeAddress(encoder) ||
        !encoder.Bracket(kPropertyValueTag, true, "Failed to encode the propertyValue opening tag")) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetReadPropertyACK::Clone() const {
    std::unique_ptr<BACnetReadPropertyACK> copy(new (std::nothrow) BACnetReadPropertyACK());
    if (copy == nullptr) {
        return nullptr;
    }
    // The address is set with a null value, and the value is attached afterwards, because
    // `SetReadPropertyACK` resets whatever the copy holds. An ACK that is not valid passes on no
    // address.
    if (IsValid() &&
        !copy->SetReadPropertyACK(objectIdentifier_.GetObjectType(), objectIdentifier_.GetObjectInstance(),
                                  propertyIdentifier_.GetValue(), nullptr, HasArrayIndex(), arrayIndex_.GetValue())) {
        BACNET_LOG_ERROR("Failed to set the cloned values");
        return nullptr;
    }
    if (value_ != nullptr) {
        copy->value_ = CloneHeldValue(value_.get());
        if (copy->value_ == nullptr) {
            BACNET_LOG_ERROR("Out of memory when cloning the property value");
            return nullptr;
        }
    }
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint16_t BACnetReadPropertyACK::GetEncodedLength() const {
    std::uint32_t length = GetAddressEncodedLength();
    // The 2 octets are the opening and closing tag around the value, one each. A missing or not
    // valid value adds nothing.
    if (value_ != nullptr && value_->IsValid()) {
        length += value_->GetEncodedLength() + 2u;
    }
    // The sum is kept in 32 bits and capped: 12 address octets, a value of 65530 and 2 tags make
    // 65544, which would wrap to 8 in 16 bits but is reported as 65535.
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetReadPropertyACK::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    value_.reset();
}

bool BACnetReadPropertyACK::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameAddress(*same) && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetReadPropertyACK::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    // An ACK without a value lists its address alone and still returns true.
    if (value_ != nullptr) {
        AddContextElement(elements, *value_, "PropertyValue", kPropertyValueTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
