#include "stack/datatypes/BACnetPropertyReference.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPropertyReference::BACnetPropertyReference() {
    BACnetPropertyReference::Reset();
}

BACnetPropertyReference::BACnetPropertyReference(std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                                 std::uint32_t arrayIndex)
    : BACnetPropertyReference() {
    SetPropertyReference(propertyIdentifier, hasArrayIndex, arrayIndex);
}

bool BACnetPropertyReference::SetPropertyReference(std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                                   std::uint32_t arrayIndex) {
    propertyIdentifier_.SetValue(propertyIdentifier);
    propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
    SetOptionalUnsigned(arrayIndex_, hasArrayIndex, arrayIndex, kArrayIndexTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetPropertyReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters ")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode property identifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "propertyArrayIndex is present but malformed")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPropertyReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetPropertyReference object") ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, "Unable to encode the property identifier",
                         Record::kAbortOther) ||
        (HasArrayIndex() &&
         !encoder.Context(arrayIndex_, kArrayIndexTag, "Unable to encode the property array index", Record::kAbortOther))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetPropertyReference::GetEncodedLength() const {
    const std::uint16_t index = HasArrayIndex() ? arrayIndex_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(propertyIdentifier_.GetEncodedLength() + index);
}

void BACnetPropertyReference::Reset() {
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetPropertyReference::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(arrayIndex_, same->arrayIndex_) &&
           propertyIdentifier_.IsEqual(&same->propertyIdentifier_);
}

bool BACnetPropertyReference::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, propertyIdentifier_, "", kPropertyIdentifierTag);
    if (HasArrayIndex()) {
        AddContextElement(elements, arrayIndex_, "PropertyArrayIndex", kArrayIndexTag);
    }
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetPropertyReference);

}  // namespace ZyrBACnetStack
