/*
 * Guards the start and handles the end of a COV subscription request. CheckSubscribeCOVInputs runs
 * before any input is used and turns a missing one into an abort for the caller to leave standing.
 * SendSubscriptionAnswers runs once the subscription has been created or updated, and its result
 * decides whether the client hears anything from here.
 */
#include "stack/services/BACnetSubscribeCOVProcessorChecks.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/services/BACnetStackMessageGenerator.h"

namespace ZyrBACnetStack {

bool CheckSubscribeCOVInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                             const BACnetObjectBase* request, const char* requestText, const BACnetDataLink* dataLink,
                             const BACnetNetworkParameters* networkParameters,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    // The first match wins: with both the data link and the network parameters null, only the data
    // link is logged. The null test on the request must stay ahead of IsValid, and an invalid
    // request gets the same text as an absent one.
    const char* missing = callbacks == nullptr                        ? "Callback interface does not exist"
                          : device == nullptr                         ? "Device does not exist"
                          : request == nullptr || !request->IsValid() ? requestText
                          : dataLink == nullptr                       ? "DataLink does not exist"
                          : networkParameters == nullptr              ? "Network parameters does not exist"
                                                                      : nullptr;
    if (missing == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "%s", missing);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return false;
}

void SendSubscriptionAnswers(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
                             std::uint32_t serviceChoice, std::uint8_t invokeId,
                             BACnetNetworkParameters* networkParameters, std::uint32_t processIdentifier,
                             std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                             const BACnetStackCOVSubscription* subscription, BACnetLogSite site) {
    if (subscription == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Error occurred when trying to create or update a cov subscription");
        return;
    }
    // The acknowledgement goes first, so the client learns that its subscription was accepted
    // before the first values for it are sent.
    BACnetStackMessageGenerator::SendSimpleAck(callbacks, device, dataLink, serviceChoice, invokeId, networkParameters);
    BACnetStackMessageGenerator::SendCOVNotificationUsingDataLink(callbacks, device, dataLink, processIdentifier,
                                                                  device->GetDeviceInstance(), objectType, instance,
                                                                  property, subscription);
}

}  // namespace ZyrBACnetStack
