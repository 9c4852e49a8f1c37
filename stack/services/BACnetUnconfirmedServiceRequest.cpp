#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include "stack/enums/BACnetServiceNames.h"
#include "stack/services/BACnetCOVNotificationMultipleService.h"
#include "stack/services/BACnetCOVNotificationService.h"
#include "stack/services/BACnetEventNotificationRequests.h"
#include "stack/services/BACnetIAmRequest.h"
#include "stack/services/BACnetIHaveRequest.h"
#include "stack/services/BACnetOpaqueServiceBody.h"
#include "stack/services/BACnetPrivateTransferRequest.h"
#include "stack/services/BACnetTextMessageRequest.h"
#include "stack/services/BACnetTimeSynchronizationRequest.h"
#include "stack/services/BACnetWhoAmIRequest.h"
#include "stack/services/BACnetWhoHasRequest.h"
#include "stack/services/BACnetWhoIsRequest.h"
#include "stack/services/BACnetYouAreRequest.h"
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
    switch (serviceChoice) {
        case BACnetUnconfirmedServiceChoice::kIAm: return new (std::nothrow) BACnetIAmRequest();
        case BACnetUnconfirmedServiceChoice::kIHave: return new (std::nothrow) BACnetIHaveRequest();
        case BACnetUnconfirmedServiceChoice::kWhoHas: return new (std::nothrow) BACnetWhoHasRequest();
        case BACnetUnconfirmedServiceChoice::kWhoIs: return new (std::nothrow) BACnetWhoIsRequest();
        case BACnetUnconfirmedServiceChoice::kUnconfirmedTextMessage:
            return new (std::nothrow) BACnetUnconfirmedTextMessageRequest();
        case BACnetUnconfirmedServiceChoice::kTimeSynchronization:
            return new (std::nothrow) BACnetTimeSynchronizationRequest();
        case BACnetUnconfirmedServiceChoice::kUtcTimeSynchronization:
            return new (std::nothrow) BACnetUTCTimeSynchronizationRequest();
        case BACnetUnconfirmedServiceChoice::kWhoAmI: return new (std::nothrow) BACnetWhoAmIRequest();
        case BACnetUnconfirmedServiceChoice::kYouAre: return new (std::nothrow) BACnetYouAreRequest();
        case BACnetUnconfirmedServiceChoice::kUnconfirmedPrivateTransfer:
            return new (std::nothrow) BACnetUnconfirmedPrivateTransferRequest();
        case BACnetUnconfirmedServiceChoice::kUnconfirmedEventNotification:
            return new (std::nothrow) BACnetUnconfirmedEventNotificationRequest();
        case BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotification:
            return new (std::nothrow) BACnetUnconfirmedCOVNotificationRequest();
        case BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotificationMultiple:
            return new (std::nothrow) BACnetUnconfirmedCOVNotificationMultipleRequest();
        default:
            // The services whose classes the stack does not have yet pass
            // through whole as their octets.
            return HasRequestClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueUnconfirmedRequest(serviceChoice)
                                                  : nullptr;
    }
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
