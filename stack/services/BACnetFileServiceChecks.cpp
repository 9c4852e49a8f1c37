#include "stack/services/BACnetFileServiceChecks.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/services/BACnetBusinessLogic.h"

namespace ZyrBACnetStack {

std::optional<std::uint32_t> BACnetFileServiceChecks::CheckRequest(
    const BACnetComplexACKPDU* outgoingPDU, const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
    const BACnetObjectBase* request, const BACnetPrimitiveObjectIdentifier* fileIdentifier, const char* noRequestText,
    BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "error container does not exist");
        return std::nullopt;
    }
    BACnetStackErrorContainer& errors = *errorContainer;
    const char* missing = outgoingPDU == nullptr                      ? "outgoingPDU pointer does not exist"
                          : callbacks == nullptr                      ? "Callback interface does not exist"
                          : device == nullptr                         ? "Device does not exist"
                          : request == nullptr || !request->IsValid() ? noRequestText
                                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return std::nullopt;
    }
    if (fileIdentifier->GetObjectType() != BACnetObjectType::kFile) {
        BACNET_LOG_ERROR_AT(site, "A non-file Object Identifier was provided");
        errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInconsistentObjectType);
        return std::nullopt;
    }
    const std::uint32_t instance = fileIdentifier->GetObjectInstance();
    if (!device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, instance))) {
        BACNET_LOG_ERROR_AT(site, "File Object with instance=[%u] does not exist", instance);
        errors.SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return std::nullopt;
    }
    return instance;
}

bool BACnetFileServiceChecks::ChooseAccess(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                           std::uint32_t fileInstance, bool streamArm, bool recordArm,
                                           bool& streamAccess, BACnetStackErrorContainer& errors, BACnetLogSite site) {
    std::uint32_t fileAccessMethod = 0;
    if (!BACnetBusinessLogic::GetPropertyEnum(
            callbacks, device, BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, fileInstance),
            BACnetPropertyIdentifier::kFileAccessMethod, &fileAccessMethod)) {
        BACNET_LOG_ERROR_AT(site, "Failed to get the fileAccessMethod of file object with instance=[%u]", fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // The request numbers its arms by CHOICE tag; the File object keeps the
    // standard's BACnetFileAccessMethod.
    if (streamArm && fileAccessMethod == BACnetFileAccessMethod::kStreamAccess) {
        streamAccess = true;
        return true;
    }
    if (recordArm && fileAccessMethod == BACnetFileAccessMethod::kRecordAccess) {
        streamAccess = false;
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "Incorrect FileAccessMethod for file object instance=[%u]", fileInstance);
    errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileAccessMethod);
    return false;
}

void BACnetFileServiceChecks::RecordHostRefusal(std::uint32_t errorCode, bool fileFullIsError,
                                                BACnetStackErrorContainer& errors) {
    if (errorCode == BACnetErrorCode::kInvalidFileStartPosition) {
        errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
    } else if (fileFullIsError && errorCode == BACnetErrorCode::kFileFull) {
        errors.SetError(BACnetErrorClass::kObject, BACnetErrorCode::kFileFull);
    } else if (errorCode == BACnetErrorCode::kFileAccessDenied) {
        errors.SetError(BACnetErrorClass::kObject, BACnetErrorCode::kFileAccessDenied);
    } else {
        errors.SetAbort(BACnetAbortReasonCode::kOther);
    }
}

}  // namespace ZyrBACnetStack
