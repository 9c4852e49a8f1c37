/*
 * Turns the error code a host callback returned into an entry in the error container: an Abort, or
 * an Error whose class is derived from the code. Success leaves the container untouched.
 */
#include "stack/db/BACnetCallbackRefusal.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

std::uint32_t ErrorClassForCallbackErrorCode(std::uint32_t errorCode) {
    if (errorCode == BACnetErrorCode::kNoSpaceToWriteProperty || errorCode == BACnetErrorCode::kOutOfMemory) {
        return BACnetErrorClass::kResources;
    }
    return errorCode == BACnetErrorCode::kFileAccessDenied ? BACnetErrorClass::kObject : BACnetErrorClass::kProperty;
}

bool RecordCallbackRefusal(BACnetStackErrorContainer* errorContainer, std::uint32_t errorCode) {
    if (errorCode == BACnetErrorCode::kSuccess) {
        return false;
    }
    if (errorCode == BACnetErrorCode::kAbortOther) {
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
    } else {
        // The class is worked out from the code before both are narrowed to 16 bits:
        // kFileAccessDenied goes in as class kObject plus the code itself.
        errorContainer->SetError(static_cast<std::uint16_t>(ErrorClassForCallbackErrorCode(errorCode)),
                                 static_cast<std::uint16_t>(errorCode));
    }
    return true;
}

}  // namespace ZyrBACnetStack
