/*
 * Holds a property value together with the device, object, property and optional array index it
 * belongs to. The value itself is a separately allocated object owned through a unique_ptr, which
 * is why copying is written out by hand and clones it. Content arrives through Decode or by
 * copying, as there is no setter. Decode marks the object valid after its last member, a copy is
 * valid only if its source was and the clone matches, and Encode needs both validity and a held
 * value.
 */
#include "stack/datatypes/BACnetDeviceObjectPropertyValue.h"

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

BACnetDeviceObjectPropertyValue::BACnetDeviceObjectPropertyValue() {
    BACnetDeviceObjectPropertyValue::Reset();
}

BACnetDeviceObjectPropertyValue::BACnetDeviceObjectPropertyValue(const BACnetDeviceObjectPropertyValue& other)
    : BACnetValue(other),
      deviceIdentifier_(other.deviceIdentifier_),
      objectIdentifier_(other.objectIdentifier_),
      propertyIdentifier_(other.propertyIdentifier_),
      arrayIndex_(other.arrayIndex_),
      value_(CloneHeldValue(other.value_.get())) {
    // Compares whether each side holds a value. If the source holds one but the clone came back
    // null, the test is false and the copy is not valid, instead of claiming a value it lacks.
    // When neither side holds one, the copy takes over the source's validity.
    SetValid(other.IsValid() && (other.value_ == nullptr) == (value_ == nullptr));
}

BACnetDeviceObjectPropertyValue& BACnetDeviceObjectPropertyValue::operator=(
    const BACnetDeviceObjectPropertyValue& other) {
    // Assigning an object to itself must change nothing. Without this test a clone that came back
    // null would replace, and so destroy, the only held value.
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        deviceIdentifier_ = other.deviceIdentifier_;
        objectIdentifier_ = other.objectIdentifier_;
        propertyIdentifier_ = other.propertyIdentifier_;
        arrayIndex_ = other.arrayIndex_;
        value_ = CloneHeldValue(other.value_.get());
        // Same rule as in the copy constructor. It comes last, after the clone, because the result
        // depends on whether value_ was filled.
        SetValid(other.IsValid() && (other.value_ == nullptr) == (value_ == nullptr));
    }
    return *this;
}

std::uint16_t BACnetDeviceObjectPropertyValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer,
                                BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(deviceIdentifier_, kDeviceIdentifierTag, "Failed to decode device-identifier")) {
        return 0;
    }
    // Checked before the other members are read. The identifier itself decoded without error, so
    // the decoder has no failure to report, and the log entry and reject reason are set here by
    // hand. The refused identifier stays in the member, but the object is not marked valid.
    if (deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "device-identifier must be object type=device, got=[%s]",
                            BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    // Members are read in ascending tag order, 1 to 4. The array index alone may be missing; the
    // held value comes last, and validity is set only once it has been decoded.
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode object-identifier") ||
        !decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode property-identifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "propertyArrayIndex is present but malformed") ||
        !DecodeHeldValue(decoder, value_, kValueTag, "Failed to decode property-value")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDeviceObjectPropertyValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    constexpr Record kKeep = Record::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer,
                                BACNET_LOG_SITE);
    // The null test on value_ must come first in the chain, since the last step dereferences it.
    // The members are passed no failure text and kKeepMemberRecord, unlike the reference types,
    // which supply a text and kAbortOther for theirs.
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid BACnetDeviceObjectPropertyValue object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag, nullptr, kKeep) ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, nullptr, kKeep) ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, nullptr, kKeep) ||
        (HasArrayIndex() && !encoder.Context(arrayIndex_, kArrayIndexTag, nullptr, kKeep)) ||
        !encoder.Context(*value_, kValueTag, nullptr, kKeep)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDeviceObjectPropertyValue::GetEncodedLength() const {
    // Starts at 2, two octets that no member reports in its own length. They are counted even when
    // no value is held.
    std::uint32_t length = 2u + deviceIdentifier_.GetEncodedLength();
    length += objectIdentifier_.GetEncodedLength();
    length += propertyIdentifier_.GetEncodedLength();
    if (HasArrayIndex()) {
        length += arrayIndex_.GetEncodedLength();
    }
    if (value_ != nullptr) {
        length += value_->GetEncodedLength();
    }
    // Summed in 32 bits and capped, because a large held value can push the total past 16 bits. A
    // sum of 65545 is returned as 65535, where a plain cast would give 9.
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetDeviceObjectPropertyValue::Reset() {
    BACnetObjectBase::Reset();
    deviceIdentifier_.Reset();
    objectIdentifier_.Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    // Destroys the held value, so a pointer obtained earlier from GetValue dangles after this.
    // Decode calls Reset and has the same effect.
    value_.reset();
}

bool BACnetDeviceObjectPropertyValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The array index goes through the optional comparison because it may be absent on both sides.
    // The identifiers are required members and are compared directly.
    return same != nullptr && IsSameHeldValue(value_.get(), same->value_.get()) &&
           deviceIdentifier_.IsEqual(&same->deviceIdentifier_) && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           propertyIdentifier_.IsEqual(&same->propertyIdentifier_) && IsSameOptionalMember(arrayIndex_, same->arrayIndex_);
}

bool BACnetDeviceObjectPropertyValue::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &deviceIdentifier_, "DeviceIdentifier", kNoContextTag, "");
    RenderableValue::AddElement(elements, &objectIdentifier_, "ObjectIdentifier", kNoContextTag, "");
    RenderableValue::AddElement(elements, &propertyIdentifier_, "PropertyIdentifier", kNoContextTag, "");
    // An absent index produces no element, so the position of the value element in the list
    // varies. Elements here carry no context tag, although Encode writes tags 0 to 4.
    if (HasArrayIndex()) {
        RenderableValue::AddElement(elements, &arrayIndex_, "PropertyArrayIndex", kNoContextTag, "");
    }
    RenderableValue::AddElement(elements, value_.get(), "PropertyValue", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
