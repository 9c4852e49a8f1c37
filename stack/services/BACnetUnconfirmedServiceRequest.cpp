#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include "stack/services/CloneAs.h"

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

BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestFactory(std::uint32_t /*serviceChoice*/) {
    // The request classes are created here as the services that use them are
    // added to the stack; until then a choice has no class.
    return nullptr;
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
