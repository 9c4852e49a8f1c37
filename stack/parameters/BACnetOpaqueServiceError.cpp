/*
 * Carries a service error as two parts: the error class and code, decoded by the base class from
 * context tag 0, and the remaining octets, held in a vector without being interpreted. One switch
 * from service choice to datatype number drives both the constructor and the static query. The
 * datatype is fixed at construction, while decoding and resetting change the rest.
 */
#include "stack/parameters/BACnetOpaqueServiceError.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

std::uint8_t DatatypeOfServiceError(std::uint32_t serviceChoice) {
    namespace Choice = BACnetConfirmedServiceChoice;
    switch (serviceChoice) {
        case Choice::kAddListElement:
        case Choice::kRemoveListElement: return BACnetStackDatatype::kChangeListError;
        case Choice::kCreateObject: return BACnetStackDatatype::kCreateObjectError;
        case Choice::kConfirmedPrivateTransfer: return BACnetStackDatatype::kConfirmedPrivateTransferError;
        case Choice::kVtClose: return BACnetStackDatatype::kVTCloseError;
        case Choice::kSubscribeCovPropertyMultiple: return BACnetStackDatatype::kSubscribeCOVPropertyMultipleError;
        case Choice::kAuthRequest: return BACnetStackDatatype::kAuthRequestError;
        // The default doubles as the answer "class and code only", which HasServiceParameters
        // tests for, so adding a case here also changes that answer.
        default: return BACnetStackDatatype::kErrorBase;
    }
}

}  // namespace

BACnetOpaqueServiceError::BACnetOpaqueServiceError(std::uint32_t serviceChoice)
    : datatype_(DatatypeOfServiceError(serviceChoice)) {
    SetErrorChoice(serviceChoice);
}

bool BACnetOpaqueServiceError::HasServiceParameters(std::uint32_t serviceChoice) {
    return DatatypeOfServiceError(serviceChoice) != BACnetStackDatatype::kErrorBase;
}

std::uint16_t BACnetOpaqueServiceError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    // Cleared before decoding, so a failed decode leaves no octets from an earlier one.
    parameters_.clear();
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        return 0;
    }
    // Everything after the error is taken, so length must end where this error ends. If the error
    // uses 6 of 9 octets, 3 are kept and 9 is returned.
    parameters_.assign(buffer + used, buffer + length);
    return length;
}

std::uint16_t BACnetOpaqueServiceError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        return 0;
    }
    std::copy(parameters_.begin(), parameters_.end(), buffer + used);
    return static_cast<std::uint16_t>(used + parameters_.size());
}

std::uint16_t BACnetOpaqueServiceError::GetEncodedLength() const {
    // The 2 counts the opening and closing tag around the error, one octet each for tag number 0.
    return static_cast<std::uint16_t>(2 + BACnetErrorBase::GetEncodedLength() + parameters_.size());
}

void BACnetOpaqueServiceError::Reset() {
    const std::uint32_t choice = GetErrorChoice();
    BACnetErrorBase::Reset();
    // Put back after the base reset so that the choice still matches datatype_, which does not
    // change.
    SetErrorChoice(choice);
    parameters_.clear();
}

bool BACnetOpaqueServiceError::IsEqual(const BACnetObjectBase* other) const {
    // The cast gives null for a null pointer or another class, and both compare unequal.
    const auto* opaque = dynamic_cast<const BACnetOpaqueServiceError*>(other);
    return opaque != nullptr && BACnetErrorBase::IsEqual(other) && opaque->parameters_ == parameters_;
}

}  // namespace ZyrBACnetStack
