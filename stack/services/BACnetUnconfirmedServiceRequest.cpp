#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include "stack/services/BACnetOpaqueServiceBody.h"
#include "stack/services/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kLargestUnconfirmedChoice = 14;
constexpr std::uint32_t kWriteGroup = 10;
constexpr std::uint32_t kUnconfirmedAuditNotification = 12;

bool HasRequestClass(std::uint32_t serviceChoice) {
    return serviceChoice <= kLargestUnconfirmedChoice && serviceChoice != kWriteGroup &&
           serviceChoice != kUnconfirmedAuditNotification;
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
