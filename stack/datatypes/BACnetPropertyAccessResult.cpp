/*
 * Turns an access result into octets and back: the address, an optional device identifier, then
 * one of two arms. Both arms exist side by side as members, and choice_ says which one counts.
 * Decode resets everything, reads the members in tag order, and sets choice_ and then the valid
 * flag after the arm has been read. Encode, GetEncodedLength and IsEqual treat every choice other
 * than kPropertyValue as the error arm, so Encode relies on the valid flag to keep out an object
 * without a choice.
 */
#include "stack/datatypes/BACnetPropertyAccessResult.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Quiet encoder: a failing address member leaves only its own record.
constexpr BACnetObjectPropertyAddress::Texts kResultTexts = {
    "object-id", "property-id", "propertyArrayIndex is present but malformed", nullptr, nullptr, nullptr,
    BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
};

}  // namespace

BACnetPropertyAccessResult::BACnetPropertyAccessResult() : BACnetObjectPropertyAddress(kResultTexts) {
    // The class is named because a virtual call made in a constructor does not reach a class
    // derived from this one. It starts the object with no arm chosen.
    BACnetPropertyAccessResult::Reset();
}

std::uint16_t BACnetPropertyAccessResult::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments(nullptr)) {
        return 0;
    }
    Reset();
    // The order is that of the tags on the wire, 0 to 3. An absent device identifier is no
    // failure: the member just stays not valid, which HasDeviceIdentifier reports.
    if (!DecodeAddress(decoder) ||
        !decoder.Optional(deviceIdentifier_, kDeviceIdentifierTag, "deviceIdentifier is present but malformed")) {
        return 0;
    }
    BACnetTag tag;
    // The next tag decides the arm, so it is looked at before a decoder is picked.
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "access-result tag");
        // Input that ends here lacks a required member, while octets that do not form a tag are an
        // invalid tag. A reason recorded earlier is kept.
        RecordRejectUnlessSet(decoder.Errors(), decoder.Remaining() == 0
                                                    ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                    : BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    // The enumerators double as the context tag numbers, so 4 on the wire gives kPropertyValue and
    // 5 gives kPropertyAccessError.
    if (tag.IsContextTag(kPropertyValue)) {
        if (!decoder.Required(propertyValue_, kPropertyValue, "property-value")) {
            return 0;
        }
        // Set after the arm has decoded, so a failed arm leaves kNoChoice behind.
        choice_ = kPropertyValue;
    } else if (tag.IsContextTag(kPropertyAccessError)) {
        if (!decoder.Required(propertyAccessError_, kPropertyAccessError, "property-access-error")) {
            return 0;
        }
        propertyAccessError_.SetContextTag(kPropertyAccessError);
        choice_ = kPropertyAccessError;
    } else {
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPropertyAccessResult::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The conditions write as they are tested, in tag order, and the first failure ends the
    // encoding with 0. An absent device identifier writes nothing.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetPropertyAccessResult",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !EncodeAddress(encoder) ||
        (HasDeviceIdentifier() &&
         !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag, nullptr, Record::kKeepMemberRecord))) {
        return 0;
    }
    const bool encoded = choice_ == kPropertyValue
                             ? encoder.Context(propertyValue_, kPropertyValue, "access-result", Record::kKeepMemberRecord)
                             : encoder.Context(propertyAccessError_, kPropertyAccessError, "access-result",
                                               Record::kKeepMemberRecord);
    return encoded ? encoder.Written() : 0;
}

BACnetObjectBase* BACnetPropertyAccessResult::Clone() const {
    auto* copy = new (std::nothrow) BACnetPropertyAccessResult(*this);
    // A copy constructor cannot return a failure, so a holder that lost its value shows by
    // differing validity. With the error arm chosen both holders are normally not valid and the
    // copy stands.
    if (copy != nullptr && copy->propertyValue_.IsValid() != propertyValue_.IsValid()) {
        // The holder could not copy its value (memory ran out).
        delete copy;
        return nullptr;
    }
    return copy;
}

std::uint8_t BACnetPropertyAccessResult::GetDatatype() const {
    return BACnetStackDatatype::kPropertyAccessResult;
}

std::uint16_t BACnetPropertyAccessResult::GetEncodedLength() const {
    // Summed in 32 bits so that the total can pass 65535 without wrapping before it is capped.
    std::uint32_t length = GetAddressEncodedLength();
    if (HasDeviceIdentifier()) {
        length += deviceIdentifier_.GetEncodedLength();
    }
    // The two arms are of different classes; casting one to the base gives the conditional a
    // common type, and the result is bound by reference without a copy.
    const BACnetObjectBase& arm = choice_ == kPropertyValue ? static_cast<const BACnetObjectBase&>(propertyValue_)
                                                            : propertyAccessError_;
    // Tags 4 and 5 take one octet each for opening and closing: an address of 10 octets, a device
    // identifier of 5 and an arm of 5 make 22.
    length += arm.GetEncodedLength() + 2u;
    // A sum of 65540 is reported as 65535; the cast alone would give 4.
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetPropertyAccessResult::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    deviceIdentifier_.Reset();
    choice_ = kNoChoice;
    propertyValue_.Reset();
    propertyAccessError_.Reset();
}

bool BACnetPropertyAccessResult::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The choices must match before an arm is compared, since the test below looks at the choice
    // of this object alone. Two objects without a choice go on to compare their error members.
    if (same == nullptr || !IsSameOptionalMember(deviceIdentifier_, same->deviceIdentifier_) ||
        choice_ != same->choice_) {
        return false;
    }
    const bool armEqual = choice_ == kPropertyValue ? propertyValue_.IsEqual(&same->propertyValue_)
                                                    : propertyAccessError_.IsEqual(&same->propertyAccessError_);
    return armEqual && IsSameAddress(*same);
}

bool BACnetPropertyAccessResult::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"ObjectIdentifier", "PropertyIdentifier", "PropertyArrayIndex"}, true);
    if (HasDeviceIdentifier()) {
        AddContextElement(elements, deviceIdentifier_, "DeviceIdentifier", kDeviceIdentifierTag);
    }
    // Both arms are handed on without asking choice_; after a decode the arm not chosen is still
    // as Reset left it.
    AddContextElement(elements, propertyValue_, "PropertyValue", kPropertyValue);
    AddContextElement(elements, propertyAccessError_, "PropertyAccessError", kPropertyAccessError);
    return true;
}

}  // namespace ZyrBACnetStack
