#include "stack/services/BACnetOpaqueServiceError.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kOpeningTag0 = 0x0E;
constexpr std::uint8_t kClosingTag0 = 0x0F;

std::uint8_t DatatypeOfServiceError(std::uint32_t serviceChoice) {
    namespace Choice = BACnetConfirmedServiceChoice;
    switch (serviceChoice) {
        case Choice::kAddListElement:
        case Choice::kRemoveListElement: return BACnetStackDatatype::kChangeListError;
        case Choice::kCreateObject: return BACnetStackDatatype::kCreateObjectError;
        case Choice::kWritePropertyMultiple: return BACnetStackDatatype::kWritePropertyMultipleError;
        case Choice::kConfirmedPrivateTransfer: return BACnetStackDatatype::kConfirmedPrivateTransferError;
        case Choice::kVtClose: return BACnetStackDatatype::kVTCloseError;
        case Choice::kSubscribeCovPropertyMultiple: return BACnetStackDatatype::kSubscribeCOVPropertyMultipleError;
        case Choice::kAuthRequest: return BACnetStackDatatype::kAuthRequestError;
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
    const std::uint32_t choice = GetErrorChoice();
    parameters_.clear();
    // [0] opening tag, the error (at least two octets), [0] closing tag.
    if (buffer == nullptr || length < 4 || buffer[0] != kOpeningTag0) {
        BACNET_LOG_ERROR("Failed to decode error ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint16_t used =
        BACnetErrorBase::Decode(buffer + 1, static_cast<std::uint16_t>(length - 1), errorContainer);
    SetErrorChoice(choice);
    const auto closing = static_cast<std::uint16_t>(1 + used);
    if (used == 0 || closing >= length || buffer[closing] != kClosingTag0) {
        BACNET_LOG_ERROR("Failed to decode error ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    parameters_.assign(buffer + closing + 1, buffer + length);
    return length;
}

std::uint16_t BACnetOpaqueServiceError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0 || !IsValid()) {
        // The base refuses these as it refuses them for every error.
        return BACnetErrorBase::Encode(buffer, capacity, errorContainer);
    }
    if (capacity < GetEncodedLength()) {
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t used =
        BACnetErrorBase::Encode(buffer + 1, static_cast<std::uint16_t>(capacity - 1), errorContainer);
    if (used == 0) {
        return 0;
    }
    buffer[0] = kOpeningTag0;
    buffer[1 + used] = kClosingTag0;
    std::copy(parameters_.begin(), parameters_.end(), buffer + 2 + used);
    return static_cast<std::uint16_t>(2 + used + parameters_.size());
}

std::uint16_t BACnetOpaqueServiceError::GetEncodedLength() const {
    return static_cast<std::uint16_t>(2 + BACnetErrorBase::GetEncodedLength() + parameters_.size());
}

void BACnetOpaqueServiceError::Reset() {
    const std::uint32_t choice = GetErrorChoice();
    BACnetErrorBase::Reset();
    SetErrorChoice(choice);
    parameters_.clear();
}

bool BACnetOpaqueServiceError::IsEqual(const BACnetObjectBase* other) const {
    const auto* opaque = dynamic_cast<const BACnetOpaqueServiceError*>(other);
    return opaque != nullptr && BACnetErrorBase::IsEqual(other) && opaque->parameters_ == parameters_;
}

}  // namespace ZyrBACnetStack
