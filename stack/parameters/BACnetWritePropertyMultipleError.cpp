#include "stack/parameters/BACnetWritePropertyMultipleError.h"

#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kErrorTag = 0;
constexpr std::uint8_t kFirstFailedWriteAttemptTag = 1;

}  // namespace

BACnetWritePropertyMultipleError::BACnetWritePropertyMultipleError() {
    BACnetWritePropertyMultipleError::Reset();
}

BACnetWritePropertyMultipleError::BACnetWritePropertyMultipleError(
    std::uint32_t errorClass, std::uint32_t errorCode, const BACnetObjectPropertyReference& firstFailedWriteAttempt)
    : BACnetValue(kServiceChoice, errorClass, errorCode), firstFailedWriteAttempt_(firstFailedWriteAttempt) {
    if (!firstFailedWriteAttempt_.IsValid()) {
        SetValid(false);
    }
}

std::uint16_t BACnetWritePropertyMultipleError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                       BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        BACNET_LOG_ERROR("Failed to decode the error");
        return 0;
    }
    const std::uint16_t referenceUsed = firstFailedWriteAttempt_.DecodeWithContext(
        buffer + used, static_cast<std::uint16_t>(length - used), errorContainer, kFirstFailedWriteAttemptTag, false);
    if (referenceUsed == 0) {
        BACNET_LOG_ERROR("Failed to decode firstFailedWriteAttempt");
        RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    return static_cast<std::uint16_t>(used + referenceUsed);
}

std::uint16_t BACnetWritePropertyMultipleError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                       BACnetStackErrorContainer* errorContainer) const {
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        return 0;
    }
    const std::uint16_t referenceUsed = firstFailedWriteAttempt_.EncodeWithContext(
        buffer + used, static_cast<std::uint16_t>(capacity - used), errorContainer, kFirstFailedWriteAttemptTag);
    if (referenceUsed == 0) {
        BACNET_LOG_ERROR("Unable to encode the firstFailedWriteAttempt");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    return static_cast<std::uint16_t>(used + referenceUsed);
}

std::uint16_t BACnetWritePropertyMultipleError::GetEncodedLength() const {
    return static_cast<std::uint16_t>(2 + BACnetErrorBase::GetEncodedLength() + 2 +
                                      firstFailedWriteAttempt_.GetEncodedLength());
}

void BACnetWritePropertyMultipleError::Reset() {
    BACnetErrorBase::Reset();
    SetErrorChoice(kServiceChoice);
    firstFailedWriteAttempt_.Reset();
}

bool BACnetWritePropertyMultipleError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = dynamic_cast<const BACnetWritePropertyMultipleError*>(other);
    return same != nullptr && BACnetErrorBase::IsEqual(other) &&
           firstFailedWriteAttempt_.IsEqual(&same->firstFailedWriteAttempt_);
}

bool BACnetWritePropertyMultipleError::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, GetError(), "", kErrorTag);
    AddContextElement(elements, firstFailedWriteAttempt_, "", kFirstFailedWriteAttemptTag);
    return true;
}

}  // namespace ZyrBACnetStack
