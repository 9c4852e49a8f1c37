#pragma once

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Recording into an error container that a caller may have left out: a
// codec given no container still fails by its result, it just records
// nothing.

inline void RecordReject(BACnetStackErrorContainer* errorContainer, std::uint8_t reason) {
    if (errorContainer != nullptr) {
        errorContainer->SetReject(reason);
    }
}

inline void RecordAbort(BACnetStackErrorContainer* errorContainer, std::uint8_t reason) {
    if (errorContainer != nullptr) {
        errorContainer->SetAbort(reason);
    }
}

// Records the abort unless an earlier step has recorded an outcome already.
inline void RecordAbortUnlessSet(BACnetStackErrorContainer* errorContainer, std::uint8_t reason) {
    if (errorContainer != nullptr && !errorContainer->IsSet()) {
        errorContainer->SetAbort(reason);
    }
}

inline void RecordRejectUnlessSet(BACnetStackErrorContainer* errorContainer, std::uint8_t reason) {
    if (errorContainer != nullptr && !errorContainer->IsSet()) {
        errorContainer->SetReject(reason);
    }
}

// Whether an encoder ran out of room (abort segmentation-not-supported): the
// one refusal that a caller answers by retrying with a larger buffer.
inline bool AsksForMoreRoom(const BACnetStackErrorContainer& errorContainer) {
    return errorContainer.IsSet() && errorContainer.GetKind() == BACnetStackErrorContainer::kAbort &&
           errorContainer.GetCode() == BACnetAbortReasonCode::kSegmentationNotSupported;
}

// The checks an encoder of a whole object makes first: a buffer with room
// ("Invalid parameters") and an object that is valid (`invalidText`). Each
// refusal is logged at `site` and records abort reason 0.
inline bool CheckEncodeArguments(const std::uint8_t* buffer, std::uint16_t capacity, bool valid,
                                 const char* invalidText, BACnetStackErrorContainer* errorContainer,
                                 BACnetLogSite site) {
    const char* refusal = buffer == nullptr || capacity == 0 ? "Invalid parameters" : !valid ? invalidText : nullptr;
    if (refusal == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "%s", refusal);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return false;
}

inline void ClearRecord(BACnetStackErrorContainer* errorContainer) {
    if (errorContainer != nullptr) {
        errorContainer->Clear();
    }
}

}  // namespace ZyrBACnetStack
