#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetObjectBase;
class BACnetStackCOVSubscription;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// What the SubscribeCOV and SubscribeCOVProperty processors share.

// Every input is there and the request valid; otherwise logs the first
// that is missing (`requestText` for the request) and records abort 0.
bool CheckSubscribeCOVInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                             const BACnetObjectBase* request, const char* requestText, const BACnetDataLink* dataLink,
                             const BACnetNetworkParameters* networkParameters,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site);

// After a create or update: nothing for no subscription (logged; the
// refusal stands), else the Simple-ACK and then the first notification,
// confirmed with the device's next invoke id.
void SendSubscriptionAnswers(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
                             std::uint32_t serviceChoice, std::uint8_t invokeId,
                             BACnetNetworkParameters* networkParameters, std::uint32_t processIdentifier,
                             std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                             const BACnetStackCOVSubscription* subscription, BACnetLogSite site);

}  // namespace ZyrBACnetStack
