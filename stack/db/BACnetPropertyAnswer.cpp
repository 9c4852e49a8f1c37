#include "stack/db/BACnetPropertyAnswer.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

bool BACnetPropertyAnswer::Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* object,
                                  BACnetStackErrorContainer& errorContainer, BACnetLogSite site) {
    if (object != nullptr && value.InsertObjectAndTakeOwnership(object)) {
        return true;
    }
    delete object;
    BACNET_LOG_ERROR_AT(site, "Out of memory building the answer");
    errorContainer.SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOutOfMemory);
    return false;
}

bool BACnetPropertyAnswer::Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* object,
                                  BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    BACnetStackErrorContainer unused;
    return Append(value, object, errorContainer != nullptr ? *errorContainer : unused, site);
}

bool BACnetPropertyAnswer::HasContainers(const BACnetStackErrorContainer* errorContainer,
                                         const BACnetAbstractSyntaxType* value, BACnetLogSite site) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR_AT(site, "value container does not exist");
        return false;
    }
    return true;
}

bool BACnetPropertyAnswer::Refuse(BACnetStackErrorContainer& errorContainer, std::uint16_t errorCode) {
    errorContainer.SetError(BACnetErrorClass::kProperty, errorCode);
    return false;
}

bool BACnetPropertyAnswer::Refuse(BACnetStackErrorContainer* errorContainer, std::uint16_t errorCode) {
    return errorContainer != nullptr ? Refuse(*errorContainer, errorCode) : false;
}

}  // namespace ZyrBACnetStack
