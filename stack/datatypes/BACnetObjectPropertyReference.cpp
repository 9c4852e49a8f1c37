#include "stack/datatypes/BACnetObjectPropertyReference.h"

#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetObjectPropertyAddress::Texts kReferenceTexts = {
    "Failed to decode objectIdentifier",     "Failed to decode propertyIdentifier",
    "propertyArrayIndex is present but malformed",
    "Unable to encode the objectIdentifier", "Unable to encode the propertyIdentifier",
    "Unable to encode the propertyArrayIndex", BACnetMemberEncoder::FailureRecord::kAbortOther,
};

}  // namespace

BACnetObjectPropertyReference::BACnetObjectPropertyReference() : BACnetValue(kReferenceTexts) {
    BACnetObjectPropertyReference::Reset();
}

BACnetObjectPropertyReference::BACnetObjectPropertyReference(const BACnetObjectPropertyReference& other) = default;

BACnetObjectPropertyReference& BACnetObjectPropertyReference::operator=(const BACnetObjectPropertyReference& other) =
    default;

BACnetObjectPropertyReference::BACnetObjectPropertyReference(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                                             std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                                             std::uint32_t arrayIndex)
    : BACnetObjectPropertyReference() {
    SetObjectPropertyReference(objectIdentifier, propertyIdentifier, hasArrayIndex, arrayIndex);
}

bool BACnetObjectPropertyReference::SetObjectPropertyReference(
    const BACnetPrimitiveObjectIdentifier& objectIdentifier, std::uint32_t propertyIdentifier, bool hasArrayIndex,
    std::uint32_t arrayIndex) {
    SetValid(false);
    if (!objectIdentifier.IsValid()) {
        BACNET_LOG_ERROR("Failed to set the object identifier");
        return false;
    }
    if (!SetAddress(objectIdentifier.GetObjectType(), objectIdentifier.GetObjectInstance(), propertyIdentifier,
                    hasArrayIndex, arrayIndex, BACNET_LOG_SITE)) {
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetObjectPropertyReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    return DecodeAddressOnly(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetObjectPropertyReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    return EncodeAddressOnly(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                             "Invalid BACnetObjectPropertyReference object");
}

std::uint16_t BACnetObjectPropertyReference::GetEncodedLength() const {
    return GetAddressEncodedLength();
}

void BACnetObjectPropertyReference::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
}

bool BACnetObjectPropertyReference::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameAddress(*same);
}

bool BACnetObjectPropertyReference::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    return true;
}

}  // namespace ZyrBACnetStack
