#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVNotificationQueue.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetCOVNotificationMultipleService.h"
#include "stack/parameters/BACnetCovNotification.h"
#include "stack/parameters/BACnetCovValue.h"
#include "stack/parameters/BACnetFirstFailedSubscription.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleError.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

namespace {

// Maximum-APDU codes of the confirmed requests the generator sends.
constexpr std::int32_t kMaxApduCodeMstp = 3;
constexpr std::int32_t kMaxApduCodeOther = 5;
// The octets in front of the service request: a Confirmed-Request PDU's
// unsegmented header with its service choice, an Unconfirmed-Request PDU's.
constexpr std::uint32_t kConfirmedRequestHeaderLength = 4;
constexpr std::uint32_t kUnconfirmedRequestHeaderLength = 2;

// The first of the generator's inputs that is missing, as its log text;
// null when all are there.
const char* MissingInput(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                         const BACnetDataLink* dataLink, const BACnetNetworkParameters* networkParameters) {
    return callbacks == nullptr           ? "Callback interface does not exist"
           : dataLink == nullptr          ? "DataLink does not exist"
           : device == nullptr            ? "Device does not exist"
           : networkParameters == nullptr ? "Network parameters does not exist"
                                          : nullptr;
}

// Both forms: the error in an Error PDU for service 30, in a packet of the
// request's network type, through the responding transaction of the
// request so that the transaction ends with it.
void SendErrorPdu(BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
                  const BACnetSubscribeCOVPropertyMultipleError& error, BACnetNetworkParameters* networkParameters,
                  BACnetLogSite site) {
    const std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(networkParameters->GetNetworkType()));
    std::unique_ptr<BACnetErrorPDU> pdu(
        packet == nullptr || !error.IsValid() ? nullptr : new (std::nothrow) BACnetErrorPDU(error, invokeId));
    if (pdu == nullptr || !pdu->IsValid()) {
        BACNET_LOG_ERROR_AT(site, "Unable to create an outgoing packet");
        return;
    }
    packet->InsertAPDUAndTakeOwnership(pdu.release());
    dataLink->TransmitOutgoingPacket(device, networkParameters, packet.get(), false);
}

}  // namespace

void BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleError(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
    std::uint32_t errorClass, std::uint32_t errorCode, BACnetNetworkParameters* networkParameters) {
    if (const char* missing = MissingInput(callbacks, device, dataLink, networkParameters); missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetSubscribeCOVPropertyMultipleError error(errorClass, errorCode);
    SendErrorPdu(device, dataLink, invokeId, error, networkParameters, BACNET_LOG_SITE);
}

void BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
    std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool hasArrayIndex,
    std::uint32_t arrayIndex, std::uint32_t errorClass, std::uint32_t errorCode,
    BACnetNetworkParameters* networkParameters) {
    if (const char* missing = MissingInput(callbacks, device, dataLink, networkParameters); missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetFirstFailedSubscription failed(BACnetPrimitiveObjectIdentifier(objectType, objectInstance),
                                               BACnetPropertyReference(propertyIdentifier, hasArrayIndex, arrayIndex),
                                               BACnetError(errorClass, errorCode));
    const BACnetSubscribeCOVPropertyMultipleError error(failed);
    SendErrorPdu(device, dataLink, invokeId, error, networkParameters, BACNET_LOG_SITE);
}

namespace {

// The changes of one object that a request carries: the first `count` of
// its queue.
struct CarriedChanges {
    std::uint32_t object;
    std::size_t count;
};
using Carried = std::vector<CarriedChanges>;

// Copies the changes of `queue` that can be sent into `body`, one
// notification per object, while the encoded request stays within `room`
// octets, and lists them in `carried`: they stay queued until the request
// has gone, and what does not fit waits for the next request. A change that
// fits no request on its own, or that no value can be made of, is dropped
// (logged) when it is the first of its object. False when none could be
// copied.
bool FillNotifications(BACnetStackCOVNotificationQueue& queue, std::int32_t utcOffset,
                       BACnetCOVNotificationMultipleRequest& body, std::uint32_t room, Carried& carried,
                       BACnetLogSite site) {
    std::vector<std::uint32_t> objects;
    objects.reserve(queue.GetObjects().size());
    for (const auto& [object, changes] : queue.GetObjects()) {
        objects.push_back(object);
    }
    std::uint32_t used = body.GetEncodedLength();
    bool full = false;
    for (std::size_t next = 0; next < objects.size() && !full; ++next) {
        const std::uint32_t object = objects[next];
        std::unique_ptr<BACnetCovNotification> notification(
            new (std::nothrow) BACnetCovNotification(BACnetPrimitiveObjectIdentifier::GetObjectType(object),
                                                     BACnetPrimitiveObjectIdentifier::GetObjectInstance(object)));
        if (notification == nullptr) {
            return false;
        }
        std::uint32_t notificationLength = notification->GetEncodedLength();
        std::size_t count = 0;
        while (true) {
            const auto found = queue.GetObjects().find(object);
            if (found == queue.GetObjects().end() || count >= found->second.size()) {
                break;
            }
            const BACnetStackCOVQueuedNotification& change = *found->second[count];
            if (!change.HasValue()) {
                BACNET_LOG_ERROR_AT(site, "queued COV notification has no property value - leaving it queued");
                break;
            }
            std::unique_ptr<BACnetAbstractSyntaxType> value = CloneHeldValue(change.GetValue());
            if (value == nullptr) {
                BACNET_LOG_ERROR_AT(site,
                                    "Can not clone BACnetAbstractSyntaxType for cov value, Out of memory - leaving it "
                                    "queued");
                break;
            }
            std::unique_ptr<BACnetCovValue> covValue(new (std::nothrow) BACnetCovValue(
                change.GetPropertyIdentifier(), value.release(), change.UsesArrayIndex(), change.GetArrayIndex(),
                change.GetTimeOfChange() != 0, change.GetTimeOfChange(), utcOffset));
            if (covValue == nullptr) {
                break;
            }
            const std::uint32_t valueLength = covValue->GetEncodedLength();
            if (used + notificationLength + valueLength > room) {
                if (count != 0 || body.GetNumberOfNotifications() != 0) {
                    full = true;
                    break;
                }
                BACNET_LOG_ERROR_AT(site, "COV value of [%u] octets fits no notification to the subscriber - dropped",
                                    static_cast<unsigned>(valueLength));
                queue.TakeOldest(object);
                continue;
            }
            if (!notification->InsertCovValueAndTakeControl(covValue.release())) {
                if (count != 0) {
                    break;  // dropped as the first of the next request
                }
                BACNET_LOG_ERROR_AT(site, "BACnetCovValue refused as invalid - dropping this queued notification");
                queue.TakeOldest(object);
                continue;
            }
            ++count;
            notificationLength += valueLength;
        }
        if (count != 0) {
            if (!body.InsertCovNotificationAndTakeControl(notification.release())) {
                return false;
            }
            used += notificationLength;
            carried.push_back({object, count});
        }
    }
    return body.GetNumberOfNotifications() != 0;
}

// The request of kind `Request` for the subscriber, with the notifications
// the queue can give (listed in `carried`); null when there are none.
template <class Request>
std::unique_ptr<Request> NotificationMultiple(BACnetStackCOVNotificationQueue& queue, std::uint32_t processIdentifier,
                                              std::uint32_t deviceInstance, std::uint32_t timeRemaining,
                                              std::int32_t utcOffset, std::uint32_t room, Carried& carried,
                                              BACnetLogSite site) {
    const std::uint64_t stamp = queue.GetNotificationDeadline() == 0 ? 0 : queue.GetLastChangeTime();
    std::unique_ptr<Request> request(
        new (std::nothrow) Request({processIdentifier, deviceInstance, timeRemaining, stamp != 0, stamp, utcOffset}));
    if (request == nullptr || !request->IsValid() ||
        !FillNotifications(queue, utcOffset, request->GetBody(), room, carried, site)) {
        return nullptr;
    }
    return request;
}

// The first input of either form of the notification that is missing, as
// its log text (`linkText` for the data link or the layer); null when all
// are there.
const char* MissingNotificationInput(const BACnetStackCallbackTable* callbacks, bool hasLink, const char* linkText,
                                     const BACnetDBDevice* device, const BACnetStackCOVNotificationQueue* queue,
                                     const BACnetNetworkParameters* subscriber) {
    return callbacks == nullptr    ? "callback interface does not exist"
           : !hasLink              ? linkText
           : device == nullptr     ? "device does not exist"
           : queue == nullptr      ? "notificationQueue does not exist"
           : subscriber == nullptr ? "network parameters does not exist"
                                   : nullptr;
}

// The octets of the NPDU header in front of a message to `peer`.
std::uint32_t NpduHeaderLength(const BACnetNetworkParameters& peer) {
    constexpr std::size_t kLongestHeader = 32;
    std::array<std::uint8_t, kLongestHeader> octets{};
    BACnetNPDU npdu;
    BACnetStackErrorContainer ignored;
    const std::uint16_t length = npdu.SetFromNetworkParameters(peer, false, false)
                                     ? npdu.Encode(octets.data(), static_cast<std::uint16_t>(octets.size()), &ignored)
                                     : 0;
    return length != 0 ? length : kLongestHeader;
}

// The octets the service request of a notification to the subscriber may
// take: the least of the APDU the subscriber accepts (as its request said;
// the link's limit when unknown), the one the data link carries and the
// NPDU the subscriber's connection announced less its header, less the
// header of the PDU.
std::uint32_t NotificationRoom(const BACnetDataLink& dataLink, const BACnetNetworkParameters& subscriber,
                               bool confirmed) {
    const std::uint32_t carried = BACnetBusinessLogic::GetNetworkMaxAPDULength(dataLink.GetDataLinkType());
    std::uint32_t link = carried != 0 ? carried : BACnetPacket::kDefaultMaxApduLength;
    if (const std::uint32_t npdu = dataLink.GetPeerMaxNpduLength(subscriber); npdu != 0) {
        const std::uint32_t npduHeader = NpduHeaderLength(subscriber);
        link = std::min(link, npdu > npduHeader ? npdu - npduHeader : 0);
    }
    const std::uint8_t code = subscriber.GetMaxApduLengthAccepted();
    const std::uint32_t accepted =
        code == BACnetNetworkParameters::kNoCode ? link : BACnetDataLink::PeerMaxApduLength(code);
    const std::uint32_t header = confirmed ? kConfirmedRequestHeaderLength : kUnconfirmedRequestHeaderLength;
    const std::uint32_t apdu = std::min(link, accepted);
    return apdu > header ? apdu - header : 0;
}

// One COV notification multiple with what of the queue fits in it; the
// changes it carries leave the queue once it has gone. Whether it went.
bool SendOneNotificationMultiple(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
                                 bool confirmed, std::uint32_t subscriberProcessIdentifier,
                                 std::uint32_t initiatingDeviceInstance, std::uint32_t timeRemaining,
                                 BACnetStackCOVNotificationQueue* queue, BACnetNetworkParameters* subscriber) {
    const std::uint32_t room = NotificationRoom(*dataLink, *subscriber, confirmed);
    const std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(subscriber->GetNetworkType()));
    if (packet == nullptr) {
        BACNET_LOG_ERROR("unable to create an outgoing packet. Out of memory?");
        return false;
    }
    const std::int32_t utcOffset = device->GetUtcOffset(callbacks);
    Carried carried;
    BACnetPDU* pdu = nullptr;
    if (confirmed) {
        auto request = NotificationMultiple<BACnetConfirmedCOVNotificationMultipleRequest>(
            *queue, subscriberProcessIdentifier, initiatingDeviceInstance, timeRemaining, utcOffset, room, carried,
            BACNET_LOG_SITE);
        std::unique_ptr<BACnetConfirmedRequestPDU> confirmedPdu(
            request == nullptr ? nullptr : new (std::nothrow) BACnetConfirmedRequestPDU());
        BACnetConfirmedServiceRequest* taken = request.get();
        std::uint8_t invokeId = 0;
        if (confirmedPdu == nullptr || !dataLink->NextInvokeId(*subscriber, &invokeId) ||
            !confirmedPdu->SetConfirmedRequestAndTakeControl(
                subscriber->GetNetworkType() == BACnetStackNetworkType::kMSTP ? kMaxApduCodeMstp : kMaxApduCodeOther,
                invokeId, &taken)) {
            return false;
        }
        static_cast<void>(request.release());
        confirmedPdu->SetValid(true);
        pdu = confirmedPdu.release();
    } else {
        auto request = NotificationMultiple<BACnetUnconfirmedCOVNotificationMultipleRequest>(
            *queue, subscriberProcessIdentifier, initiatingDeviceInstance, timeRemaining, utcOffset, room, carried,
            BACNET_LOG_SITE);
        std::unique_ptr<BACnetUnconfirmedRequestPDU> unconfirmed(
            request == nullptr ? nullptr : new (std::nothrow) BACnetUnconfirmedRequestPDU());
        if (unconfirmed == nullptr || !unconfirmed->SetServiceRequestAndTakeControl(request.get())) {
            return false;
        }
        static_cast<void>(request.release());
        unconfirmed->SetValid(true);
        pdu = unconfirmed.release();
    }
    packet->InsertAPDUAndTakeOwnership(pdu);
    if (!dataLink->ProcessOutgoingPacket(device, subscriber, packet.get())) {
        BACNET_LOG_ERROR("the COV notification multiple was not sent; its changes stay queued");
        return false;
    }
    for (const CarriedChanges& changes : carried) {
        for (std::size_t i = 0; i < changes.count; ++i) {
            queue->TakeOldest(changes.object);
        }
    }
    return true;
}

}  // namespace

void BACnetStackMessageGenerator::SendCOVNotificationMultipleUsingDataLink(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, bool confirmed,
    std::uint32_t subscriberProcessIdentifier, std::uint32_t initiatingDeviceInstance, std::uint32_t timeRemaining,
    BACnetStackCOVNotificationQueue* queue, BACnetNetworkParameters* subscriber) {
    const char* missing =
        MissingNotificationInput(callbacks, dataLink != nullptr, "DataLink does not exist", device, queue, subscriber);
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // A request that does not go, or takes nothing from the queue, ends the
    // round.
    for (std::size_t left = queue->GetCount(); left != 0; left = queue->GetCount()) {
        if (!SendOneNotificationMultiple(callbacks, device, dataLink, confirmed, subscriberProcessIdentifier,
                                         initiatingDeviceInstance, timeRemaining, queue, subscriber) ||
            queue->GetCount() >= left) {
            break;
        }
    }
}

void BACnetStackMessageGenerator::SendCOVNotificationMultiple(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLinkLayer* layer, bool confirmed,
    std::uint32_t subscriberProcessIdentifier, std::uint32_t initiatingDeviceInstance, std::uint32_t timeRemaining,
    BACnetStackCOVNotificationQueue* queue, BACnetNetworkParameters* subscriber) {
    const char* missing = MissingNotificationInput(callbacks, layer != nullptr, "DataLinkLayer does not exist", device,
                                                   queue, subscriber);
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const std::optional<BACnetDataLink*> dataLink = DataLinkForSubscriber(layer, *subscriber, BACNET_LOG_SITE);
    if (!dataLink.has_value()) {
        return;
    }
    SendCOVNotificationMultipleUsingDataLink(callbacks, device, *dataLink, confirmed, subscriberProcessIdentifier,
                                             initiatingDeviceInstance, timeRemaining, queue, subscriber);
}

}  // namespace ZyrBACnetStack
