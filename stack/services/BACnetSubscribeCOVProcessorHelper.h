#pragma once

#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetObjectBase;
class BACnetCOVNotificationRequest;
class BACnetDataLink;
class BACnetDBDevice;
class BACnetNetworkParameters;
class BACnetStackCOVSubscription;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// Turns SubscribeCOV and SubscribeCOVProperty requests into subscriptions of
// the device's store, captures the baselines their change tests compare
// against, and builds the property values a COV notification carries for
// each kind of object. Static functions without state; reads go through
// the business logic (BACnetBusinessLogic::GetProperty).
class BACnetSubscribeCOVProcessorHelper {
    BACNET_LOG_CLASS(BACnetSubscribeCOVProcessorHelper)
public:
    BACnetSubscribeCOVProcessorHelper() = delete;

    // The property a plain SubscribeCOV watches for an object type.
    static std::uint32_t GetCovPropertyForObjectType(std::uint16_t objectType);

    // Checks the object and property, reads the baselines and adds or
    // refreshes the subscription (lifetime in seconds, 0 for none) of the
    // subscriber whose request came through `dataLink`, which tells its
    // certificate identity and which earlier subscribers are gone. Null with
    // the refusal in `errors` (or the failed read's record).
    static BACnetStackCOVSubscription* CreateOrUpdateCOVSubscription(
        BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t processIdentifier,
        std::uint16_t objectType, std::uint32_t instance, bool issueConfirmedNotifications, std::uint32_t lifetime,
        std::uint32_t monitoredProperty, const BACnetNetworkParameters& subscriber, bool isPropertySubscription,
        bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent, float covIncrement,
        BACnetStackErrorContainer* errors, const BACnetDataLink* dataLink);
    static void CancelCOVSubscription(BACnetDBDevice* device, std::uint32_t processIdentifier, std::uint16_t objectType,
                                      std::uint32_t instance, std::uint32_t monitoredProperty,
                                      bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex,
                                      const BACnetNetworkParameters& subscriber, const BACnetDataLink* dataLink);
    // Whether a subscriber record of a request that came through `dataLink`
    // can no longer be reached; never, without a data link.
    static BACnetStackActiveCOVSubscriptions::RecipientGone RecipientGoneOn(const BACnetDataLink* dataLink);

    // A SubscribeCOVProperty on Value_Source without an array index.
    static bool IsValueSourceSubscription(std::uint32_t propertyIdentifier,
                                          const BACnetStackCOVSubscription* subscription);
    static void CaptureValueSourceCOVBaseline(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                              std::uint16_t objectType, std::uint32_t instance,
                                              BACnetStackCOVSubscription* subscription);
    static bool HasValueSourceChanged(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                      std::uint16_t objectType, std::uint32_t instance,
                                      BACnetStackCOVSubscription* subscription);

    // A fresh read of a property (no array index), owned by the caller;
    // null when it fails.
    static std::unique_ptr<BACnetAbstractSyntaxType> GetValueForNotification(BACnetStackCallbackTable* callbacks,
                                                                             BACnetDBDevice* device,
                                                                             std::uint16_t objectType,
                                                                             std::uint32_t instance,
                                                                             std::uint32_t propertyIdentifier);
    // The values a plain SubscribeCOV reports for the object type, `value`
    // standing for the watched property.
    static bool InsertCOVNotificationValuesForObjectType(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                         std::uint16_t objectType, std::uint32_t instance,
                                                         const BACnetObjectBase* value,
                                                         BACnetCOVNotificationRequest* request);
    static bool InsertValueSourceNotificationValues(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    std::uint16_t objectType, std::uint32_t instance,
                                                    BACnetCOVNotificationRequest* request);
    // Every value of one notification of the subscription, Status_Flags
    // included when the object has them.
    static bool PrepareCOVNotificationPropertyValues(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                     const BACnetStackCOVSubscription* subscription,
                                                     std::uint16_t objectType, std::uint32_t instance,
                                                     std::uint32_t monitoredProperty,
                                                     BACnetCOVNotificationRequest* request);
};

}  // namespace ZyrBACnetStack
