#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetStackClock.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

bool BACnetDBDevice::BuildActiveCovSubscriptions(BACnetStackCallbackTable* callbacks,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value,
                                                 BACnetStackActiveCOVSubscriptions::ListForm form) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbacks do not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    if (!BACnetStackClock::HasMonotonicTime(callbacks)) {
        BACNET_LOG_ERROR("GetSystemTime callback does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    const BACnetStackActiveCOVSubscriptions::PropertyReader reader =
        [this, callbacks](std::uint16_t objectType, std::uint32_t instance,
                          std::uint32_t propertyIdentifier) -> std::unique_ptr<BACnetAbstractSyntaxType> {
        if (!IsPropertyEnabled(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance),
                               propertyIdentifier)) {
            return nullptr;
        }
        std::unique_ptr<BACnetAbstractSyntaxType> read(new (std::nothrow) BACnetAbstractSyntaxType());
        BACnetStackErrorContainer ignored;
        if (read == nullptr || !PropertyAccess().GetProperty(this, objectType, instance, propertyIdentifier, false, 0,
                                                             callbacks, &ignored, read.get(), nullptr)) {
            return nullptr;
        }
        return read;
    };
    if (!activeCovSubscriptions_.GetActiveCOVSubscriptions(now, value, reader, form)) {
        BACNET_LOG_ERROR("Error occurred while getting the active cov subscriptions");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

void BACnetDBDevice::ReportValueChange(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) {
    if (stackInterface_ != nullptr && IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, propertyIdentifier);
    }
}

}  // namespace ZyrBACnetStack
