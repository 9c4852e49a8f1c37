#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetCOVNotificationMultipleService.h"
#include "stack/parameters/BACnetCOVNotificationService.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/parameters/BACnetOpaqueServiceBody.h"
#include "stack/parameters/BACnetPrivateTransferRequest.h"
#include "stack/parameters/BACnetTextMessageRequest.h"
#include "stack/parameters/BACnetTimeSynchronizationRequest.h"
#include "stack/parameters/BACnetWhoAmIRequest.h"
#include "stack/parameters/BACnetWhoHasRequest.h"
#include "stack/parameters/BACnetWhoIsRequest.h"
#include "stack/parameters/BACnetYouAreRequest.h"
#include "stack/parameters/CloneAs.h"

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
