/*
 * Creates confirmed service requests, either new for a service choice or as a copy of an existing
 * request. Both factories go by the list in HasRequestClass, treat getAlarmSummary apart because
 * it has no parameters, and hand the caller a raw pointer or null.
 */
#include "stack/services/BACnetConfirmedServiceRequest.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/services/BACnetOpaqueServiceBody.h"
#include "stack/services/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kGetAlarmSummary = 3;
constexpr std::uint32_t kLargestConfirmedChoice = 31;

// The site is a parameter so that both factories share the text while each entry keeps its own
// place.
void LogGetAlarmSummaryHasNoRequest(BACnetLogSite site) {
    BACNET_LOG_ERROR_AT(site, "no parameters for getAlarmSummary service, no request created");
}

// The confirmed choices whose requests have a class of their own.
bool HasRequestClass(std::uint32_t serviceChoice) {
    switch (serviceChoice) {
        case 0: case 1: case 2:
        case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
        case 14: case 15: case 16: case 17: case 18: case 19: case 20:
        case 26:
        case 28: case 29: case 30: case 31:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Null has three causes: getAlarmSummary, which is logged, and a choice without a class (such as
// 4) or failed memory, which are not.
BACnetConfirmedServiceRequest* BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(
    std::uint32_t serviceChoice) {
    if (serviceChoice == kGetAlarmSummary) {
        LogGetAlarmSummaryHasNoRequest(BACNET_LOG_SITE);
        return nullptr;
    }
    // Each service's own class takes its place here as it is added.
    return HasRequestClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueConfirmedRequest(serviceChoice) : nullptr;
}

BACnetConfirmedServiceRequest* BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(
    const BACnetConfirmedServiceRequest* source) {
    if (source == nullptr || !source->IsValid()) {
        return nullptr;
    }
    const std::uint32_t serviceChoice = source->GetServiceChoice();
    // A source that asks for cloning skips the choice checks, so its choice may lie outside the
    // list. For other sources, choices 40 and 4 give null silently, while 3 is logged.
    if (!source->UseCloneForCopy()) {
        if (serviceChoice > kLargestConfirmedChoice) {
            return nullptr;
        }
        if (serviceChoice == kGetAlarmSummary) {
            LogGetAlarmSummaryHasNoRequest(BACNET_LOG_SITE);
            return nullptr;
        }
        if (!HasRequestClass(serviceChoice)) {
            return nullptr;
        }
    }
    // Every request class copies itself completely through its Clone.
    return CloneAs<BACnetConfirmedServiceRequest>(*source);
}

}  // namespace ZyrBACnetStack
