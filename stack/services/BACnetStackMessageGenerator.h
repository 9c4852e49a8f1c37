#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetDataLinkLayer;
class BACnetDestination;
class BACnetNetworkParameters;
class BACnetStackCOVNotificationQueue;
class BACnetStackCOVSubscription;
class BACnetStackEventNotificationParameters;
class BACnetStackNotificationClass;
struct BACnetStackCallbackTable;

// The messages the stack sends on its own: static operations without state.
class BACnetStackMessageGenerator {
    BACNET_LOG_CLASS(BACnetStackMessageGenerator)
public:
    BACnetStackMessageGenerator() = delete;

    // The Simple-ACK of a confirmed request, sent by its processor itself
    // before it goes on with its work: in a packet of the request's network
    // type, through the responding transaction of the request. Nothing is
    // recorded or retried; a Simple-ACK that cannot be built is not sent
    // (logged).
    static void SendSimpleAck(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
                              std::uint32_t serviceChoice, std::uint8_t invokeId,
                              BACnetNetworkParameters* networkParameters);

    // --- event notifications -------------------------------------------------

    // Sends the notification `record` describes to every recipient of the
    // Notification Class that is active now and wants its transition, with
    // the class's priority and Ack_Required for the record's to-state
    // (ackRequired false for an ACK_NOTIFICATION or when `acknowledgement`
    // is set). The device's listeners are offered it first; a recipient that
    // is this device hands it to the device's Notification Forwarders as
    // well. A recipient that cannot be served is logged and the others are
    // still served.
    static void SendEventNotification(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                      BACnetDataLinkLayer* dataLinkLayer,
                                      const BACnetStackNotificationClass* notificationClass,
                                      const BACnetStackEventNotificationParameters* record, bool acknowledgement);
    // The same, sent through one data link.
    static void SendEventNotificationUsingDataLink(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   BACnetDataLink* dataLink,
                                                   const BACnetStackNotificationClass* notificationClass,
                                                   const BACnetStackEventNotificationParameters* record,
                                                   bool acknowledgement);
    // Sends the notification to one destination, confirmed or not as it
    // asks, from the device itself or, with `useInitiatingDevice`, from
    // `initiatingDeviceInstance`. A device recipient that is not bound yet
    // is skipped (logged) and a confirmed notification to a broadcast
    // address refused (logged); both answer true, as nothing later would
    // change them. False only when the notification could not be sent for
    // want of memory.
    static bool DeliverEventNotificationToRecipient(BACnetDBDevice* device, BACnetDataLinkLayer* dataLinkLayer,
                                                    const BACnetDestination* destination,
                                                    const BACnetStackEventNotificationParameters* record,
                                                    std::uint8_t priority, bool ackRequired, bool useInitiatingDevice,
                                                    std::uint32_t initiatingDeviceInstance);
    static void DeliverEventNotificationToRecipientUsingDataLink(BACnetDBDevice* device, BACnetDataLink* dataLink,
                                                                 const BACnetDestination* destination,
                                                                 const BACnetStackEventNotificationParameters* record,
                                                                 std::uint8_t priority, bool ackRequired);

    // One COV notification of `subscription` to its subscriber, confirmed or
    // not as the subscription asks, with the time it has left and the values
    // PrepareCOVNotificationPropertyValues gives; sent straight to the data
    // link. A confirmed one takes the data link's next invoke id for the
    // subscriber. Not sent (logged) when the values cannot be prepared, when
    // no invoke id is free, or when the sent-request table refuses it (as
    // it does beyond a peer's share). The layer variant picks the data link
    // that serves the subscriber's Network Port, else the first of its
    // network type.
    static void SendCOVNotification(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                    BACnetDataLinkLayer* layer, std::uint32_t subscriberProcessIdentifier,
                                    std::uint32_t initiatingDeviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t monitoredProperty,
                                    const BACnetStackCOVSubscription* subscription);
    static void SendCOVNotificationUsingDataLink(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                 BACnetDataLink* dataLink, std::uint32_t subscriberProcessIdentifier,
                                                 std::uint32_t initiatingDeviceInstance, std::uint16_t objectType,
                                                 std::uint32_t objectInstance, std::uint32_t monitoredProperty,
                                                 const BACnetStackCOVSubscription* subscription);

    // The Error answer of a SubscribeCOVPropertyMultiple request that refuses
    // it whole: errorType only. Like the Simple-ACK it ends the responding
    // transaction of the request. Nothing is recorded or retried; an answer
    // that cannot be built is not sent (logged).
    static void SendSubscribeCOVPropertyMultipleError(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                      BACnetDataLink* dataLink, std::uint8_t invokeId,
                                                      std::uint32_t errorClass, std::uint32_t errorCode,
                                                      BACnetNetworkParameters* networkParameters);
    // The same answer naming the first subscription that could not be made
    // (firstFailedSubscription only).
    static void SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(
        BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
        std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool hasArrayIndex,
        std::uint32_t arrayIndex, std::uint32_t errorClass, std::uint32_t errorCode,
        BACnetNetworkParameters* networkParameters);

    // The COV notifications multiple of a COV-multiple subscription, confirmed
    // or not, straight to the data link: one notification per object of
    // `queue` with changes, in object order, each with that object's changes
    // oldest first, over as many requests as it takes for each APDU to fit
    // the least of the subscriber's max-APDU code (when the record carries
    // one), the data link's limit and the NPDU the subscriber's connection
    // announced, less its header. The changes leave the queue once the
    // request that carries them has gone: a request the data link does not
    // send (refused, or its transaction not tracked) ends the round with its
    // changes still queued. A change without a value, or one that cannot be
    // copied, stays queued with those behind it; one that fits no request is
    // dropped. Nothing is sent when no change can be.
    static void SendCOVNotificationMultipleUsingDataLink(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                         BACnetDataLink* dataLink, bool confirmed,
                                                         std::uint32_t subscriberProcessIdentifier,
                                                         std::uint32_t initiatingDeviceInstance,
                                                         std::uint32_t timeRemaining,
                                                         BACnetStackCOVNotificationQueue* queue,
                                                         BACnetNetworkParameters* subscriber);
    // The same through the data link that serves the subscriber's Network
    // Port, else the first of its network type.
    static void SendCOVNotificationMultiple(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                            BACnetDataLinkLayer* layer, bool confirmed,
                                            std::uint32_t subscriberProcessIdentifier,
                                            std::uint32_t initiatingDeviceInstance, std::uint32_t timeRemaining,
                                            BACnetStackCOVNotificationQueue* queue,
                                            BACnetNetworkParameters* subscriber);

private:
    // The data link a notification to `subscriber` goes out on: the one of
    // its Network Port when that is of its network type, else the first
    // data link of that type (null when there is none). No value (logged
    // at `site`) for a network type the layer cannot look up.
    static std::optional<BACnetDataLink*> DataLinkForSubscriber(BACnetDataLinkLayer* layer,
                                                                const BACnetNetworkParameters& subscriber,
                                                                BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
