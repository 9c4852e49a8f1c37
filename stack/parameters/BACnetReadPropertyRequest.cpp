/*
 * Carries a request to read one property, which consists of an address and nothing more. Each
 * operation is therefore a short call into the shared address base, with this class supplying log
 * texts and the validity flag. Setting an address clears the old one first, and the request is
 * valid only if the new one is accepted.
 */
#include "stack/parameters/BACnetReadPropertyRequest.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetReadPropertyRequest::BACnetReadPropertyRequest() : BACnetValue(kAddressTexts) {
    BACnetReadPropertyRequest::Reset();
}

BACnetReadPropertyRequest::BACnetReadPropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                     std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                     std::uint32_t arrayIndex)
    : BACnetReadPropertyRequest() {
    if (!SetReadPropertyRequest(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to set the read proeprty request");
    }
}

bool BACnetReadPropertyRequest::SetReadPropertyRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                       std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                       std::uint32_t arrayIndex) {
    // Clearing comes before the check, so a refused address does not leave the previous one
    // behind.
    Reset();
    SetValid(SetAddress(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, BACNET_LOG_SITE));
    return IsValid();
}

std::uint16_t BACnetReadPropertyRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    // The base does the whole job, including the argument checks; the log site is passed so that
    // messages point to this class.
    return DecodeAddressOnly(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetReadPropertyRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    return EncodeAddressOnly(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                             "Invalid BACnetReadPropertyRequest object");
}

std::uint16_t BACnetReadPropertyRequest::GetEncodedLength() const {
    // Needs no cap: each of the three members takes a tag octet and at most four octets of
    // content, so the sum never passes 15. Property 85 without an index gives 5 + 2 = 7.
    return GetAddressEncodedLength();
}

void BACnetReadPropertyRequest::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
}

bool BACnetReadPropertyRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // `AsSameValue` gives null for an object that cannot be compared with this one, so the null
    // test must come first.
    return same != nullptr && IsSameAddress(*same);
}

bool BACnetReadPropertyRequest::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    return true;
}

}  // namespace ZyrBACnetStack
