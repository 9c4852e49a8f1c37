#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetDataLinkMSTP.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetCOVNotificationService.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

#include <memory>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

// Maximum-APDU codes of the confirmed requests the generator sends.
constexpr std::int32_t kMaxApduCodeMstp = 3;
constexpr std::int32_t kMaxApduCodeOther = 5;

// Fills the request's values and wraps it in the PDU of its kind; null
// (logged) when the values cannot be prepared.
template <class Request>
std::unique_ptr<Request> Prepared(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                  const BACnetStackCOVSubscription* subscription, std::uint32_t processIdentifier,
                                  std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t instance,
                                  std::uint32_t monitoredProperty, std::uint32_t timeRemaining, const char* failure,
                                  BACnetLogSite site) {
    std::unique_ptr<Request> request(
        new (std::nothrow) Request({processIdentifier, deviceInstance, objectType, instance, timeRemaining}));
    if (request == nullptr || !request->IsValid() ||
        !BACnetSubscribeCOVProcessorHelper::PrepareCOVNotificationPropertyValues(
            callbacks, device, subscription, objectType, instance, monitoredProperty, &request->GetBody())) {
        BACNET_LOG_ERROR_AT(site, "%s", failure);
        return nullptr;
    }
    return request;
}

}  // namespace

void BACnetStackMessageGenerator::SendCOVNotificationUsingDataLink(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
    std::uint32_t subscriberProcessIdentifier, std::uint32_t initiatingDeviceInstance, std::uint16_t objectType,
    std::uint32_t objectInstance, std::uint32_t monitoredProperty, const BACnetStackCOVSubscription* subscription) {
    const char* missing = callbacks == nullptr      ? "Callback interface does not exist"
                          : device == nullptr       ? "Device does not exist"
                          : dataLink == nullptr     ? "DataLink does not exist"
                          : subscription == nullptr ? "Subscription does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks)
                              ? "Callback to get the system time does not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    BACnetNetworkParameters subscriber = subscription->GetNetworkParameters();
    const std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(subscriber.GetNetworkType()));
    if (packet == nullptr) {
        BACNET_LOG_ERROR("Unable to create an outgoing packet. Out of memory?");
        return;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    const std::uint64_t expiry = subscription->GetExpirationTime();
    const auto timeRemaining = static_cast<std::uint32_t>(expiry != 0 && expiry > now ? expiry - now : 0);
    BACnetPDU* pdu = nullptr;
    if (subscription->IsConfirmed()) {
        auto request = Prepared<BACnetConfirmedCOVNotificationRequest>(
            callbacks, device, subscription, subscriberProcessIdentifier, initiatingDeviceInstance, objectType,
            objectInstance, monitoredProperty, timeRemaining,
            "failed to add property values to the confirmed COV notification", BACNET_LOG_SITE);
        std::unique_ptr<BACnetConfirmedRequestPDU> confirmed(
            request == nullptr ? nullptr : new (std::nothrow) BACnetConfirmedRequestPDU());
        BACnetConfirmedServiceRequest* taken = request.get();
        std::uint8_t invokeId = 0;
        if (confirmed == nullptr || !dataLink->NextInvokeId(subscriber, &invokeId) ||
            !confirmed->SetConfirmedRequestAndTakeControl(
                subscriber.GetNetworkType() == BACnetStackNetworkType::kMSTP ? kMaxApduCodeMstp : kMaxApduCodeOther,
                invokeId, &taken)) {
            return;
        }
        static_cast<void>(request.release());
        confirmed->SetValid(true);
        pdu = confirmed.release();
    } else {
        auto request = Prepared<BACnetUnconfirmedCOVNotificationRequest>(
            callbacks, device, subscription, subscriberProcessIdentifier, initiatingDeviceInstance, objectType,
            objectInstance, monitoredProperty, timeRemaining,
            "failed to add property values to the unconfirmed COV notification", BACNET_LOG_SITE);
        std::unique_ptr<BACnetUnconfirmedRequestPDU> unconfirmed(
            request == nullptr ? nullptr : new (std::nothrow) BACnetUnconfirmedRequestPDU());
        if (unconfirmed == nullptr || !unconfirmed->SetServiceRequestAndTakeControl(request.get())) {
            return;
        }
        static_cast<void>(request.release());
        unconfirmed->SetValid(true);
        pdu = unconfirmed.release();
    }
    if (!packet->InsertAPDUAndTakeOwnership(pdu)) {
        BACNET_LOG_ERROR("Unable to create an outgoing packet. Out of memory?");
        return;
    }
    dataLink->TransmitOutgoingPacket(device, &subscriber, packet.get(), true);
}

std::optional<BACnetDataLink*> BACnetStackMessageGenerator::DataLinkForSubscriber(
    BACnetDataLinkLayer* layer, const BACnetNetworkParameters& subscriber, BACnetLogSite site) {
    BACnetDataLink* dataLink = nullptr;
    std::uint8_t networkType = 0;
    if (subscriber.HasNetworkPortInstance() &&
        layer->ResolveOutgoingDataLink(subscriber.GetNetworkPortInstance(), &dataLink, &networkType) &&
        networkType == subscriber.GetNetworkType()) {
        return dataLink;
    }
    switch (subscriber.GetNetworkType()) {
        case BACnetStackNetworkType::kSC:
            dataLink = layer->FindSCDataLinkForConnectionString(subscriber.GetConnectionString(),
                                                                subscriber.GetConnectionStringLength());
            if (dataLink == nullptr && layer->GetSCDataLinkCount() != 0) {
                dataLink = layer->GetSCDataLink(0);
            }
            return dataLink;
        case BACnetStackNetworkType::kMSTP:
            return layer->GetMstpDataLinks();
        default:
            BACNET_LOG_ERROR_AT(site, "Invalid networkType=[%u]", static_cast<unsigned>(subscriber.GetNetworkType()));
            return std::nullopt;
    }
}

void BACnetStackMessageGenerator::SendCOVNotification(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                      BACnetDataLinkLayer* layer,
                                                      std::uint32_t subscriberProcessIdentifier,
                                                      std::uint32_t initiatingDeviceInstance, std::uint16_t objectType,
                                                      std::uint32_t objectInstance, std::uint32_t monitoredProperty,
                                                      const BACnetStackCOVSubscription* subscription) {
    if (layer == nullptr || subscription == nullptr) {
        BACNET_LOG_ERROR("%s", layer == nullptr ? "DataLinkLayer does not exist" : "Subscription does not exist");
        return;
    }
    const std::optional<BACnetDataLink*> dataLink =
        DataLinkForSubscriber(layer, subscription->GetNetworkParameters(), BACNET_LOG_SITE);
    if (!dataLink.has_value()) {
        return;
    }
    SendCOVNotificationUsingDataLink(callbacks, device, *dataLink, subscriberProcessIdentifier,
                                     initiatingDeviceInstance, objectType, objectInstance, monitoredProperty,
                                     subscription);
}

}  // namespace ZyrBACnetStack
