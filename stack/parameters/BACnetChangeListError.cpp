/*
 * Handles an error made of two parts in a row: the base's class and code inside context tag 0,
 * then an element number in context tag 1. Decode and Encode let the base helper do the first part
 * and use the octet count it returns as the offset of the second; a 0 from either part makes the
 * whole result 0. The service choice is not read from these octets, so it is given at construction
 * and kept across Decode.
 */
#include "stack/parameters/BACnetChangeListError.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kFirstFailedElementTag = 1;

}  // namespace

BACnetChangeListError::BACnetChangeListError(std::uint32_t serviceChoice) {
    BACnetChangeListError::Reset();
    // Has to follow Reset, which also resets the base that holds the choice.
    SetErrorChoice(serviceChoice);
}

BACnetChangeListError::BACnetChangeListError(std::uint32_t serviceChoice, std::uint32_t errorClass,
                                             std::uint32_t errorCode, std::uint32_t firstFailedElementNumber)
    : BACnetValue(serviceChoice, errorClass, errorCode) {
    // Reset does not run in this constructor, so the number and its tag are both set by hand.
    firstFailedElement_.SetValue(firstFailedElementNumber);
    firstFailedElement_.SetContextTag(kFirstFailedElementTag);
}

std::uint16_t BACnetChangeListError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    // Saved and put back because Reset also clears the base part.
    const std::uint32_t choice = GetErrorChoice();
    Reset();
    SetErrorChoice(choice);
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        return 0;
    }
    // The element number gets only what the error left over: if the error takes 6 of 8 octets, 2
    // remain here and the method returns 8.
    const std::uint16_t elementUsed =
        firstFailedElement_.DecodeWithContext(buffer + used, static_cast<std::uint16_t>(length - used),
                                              errorContainer, kFirstFailedElementTag, false);
    if (elementUsed == 0) {
        BACNET_LOG_ERROR("Failed to decode the first failed element number");
        // The error part has already decoded at this point, so the object is marked invalid
        // explicitly to keep half a result from passing as a whole one.
        SetValid(false);
        return 0;
    }
    return static_cast<std::uint16_t>(used + elementUsed);
}

std::uint16_t BACnetChangeListError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        return 0;
    }
    const std::uint16_t elementUsed = firstFailedElement_.EncodeWithContext(
        buffer + used, static_cast<std::uint16_t>(capacity - used), errorContainer, kFirstFailedElementTag);
    return elementUsed == 0 ? 0 : static_cast<std::uint16_t>(used + elementUsed);
}

std::uint16_t BACnetChangeListError::GetEncodedLength() const {
    // The 2 is the opening and closing tag 0 around the error. An error of 4 octets and an element
    // number of 2 give 8.
    return static_cast<std::uint16_t>(2 + BACnetErrorBase::GetEncodedLength() +
                                      firstFailedElement_.GetEncodedLength());
}

void BACnetChangeListError::Reset() {
    BACnetErrorBase::Reset();
    // Sets 0 rather than resetting the member, so the number keeps a value and a tag even when no
    // failed element is named.
    firstFailedElement_.SetValue(0);
    firstFailedElement_.SetContextTag(kFirstFailedElementTag);
}

bool BACnetChangeListError::IsEqual(const BACnetObjectBase* other) const {
    // The cast gives null for a null pointer as well as for an object of another class, so the one
    // test below covers both.
    const auto* changeList = dynamic_cast<const BACnetChangeListError*>(other);
    return changeList != nullptr && BACnetErrorBase::IsEqual(other) &&
           changeList->GetFirstFailedElementNumber() == GetFirstFailedElementNumber();
}

bool BACnetChangeListError::GetElements(RenderableElementList& elements) const {
    BACnetErrorBase::GetElements(elements);
    RenderableValue::AddElement(elements, &firstFailedElement_, "FirstFailedElementNumber", kFirstFailedElementTag,
                                "context");
    return true;
}

}  // namespace ZyrBACnetStack
