#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include "stack/enums/BACnetServiceNames.h"
#include "stack/services/BACnetOpaqueServiceBody.h"
#include "stack/services/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

bool HasRequestClass(std::uint32_t serviceChoice) {
    return serviceChoice <= BACnetUnconfirmedServiceChoice::kYouAre &&
           serviceChoice != BACnetUnconfirmedServiceChoice::kWriteGroup &&
           serviceChoice != BACnetUnconfirmedServiceChoice::kUnconfirmedAuditNotification;
}

}  // namespace

BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestFactory(std::uint32_t serviceChoice) {
    // Each service's own class takes its place here as it is added.
    return HasRequestClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueUnconfirmedRequest(serviceChoice)
                                          : nullptr;
}

BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestFactory(const BACnetUnconfirmedServiceRequest* source) {
    if (source == nullptr || !source->IsValid()) {
        return nullptr;
    }
    if (!source->UseCloneForCopy() && !HasRequestClass(source->GetServiceChoice())) {
        return nullptr;
    }
    // Every request class copies itself completely through its Clone.
    return CloneAs<BACnetUnconfirmedServiceRequest>(*source);
}

}  // namespace ZyrBACnetStack
