// BACnetStackMessageGenerator: the event notifications of a device's alarms
// and events, to the recipients of a Notification Class.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/events/BACnetEventNotificationOffers.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "stack/sc/BACnetPacketForNetworkType.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Used for both the data link lookup and the send in DeliverEventNotificationToRecipient, so that
// the two select by the same port value.
constexpr std::uint32_t kAnyNetworkPort = 4194303;
// These are the codes a confirmed request carries for the largest APDU its sender accepts, not
// lengths: 3 stands for 480 octets and 5 for 1476. BuildPacket chooses between them by network
// type.
constexpr std::int32_t kMaxApduCode480 = 3;
constexpr std::int32_t kMaxApduCode1476 = 5;
constexpr std::uint8_t kBroadcastOctet = 0xFF;

// Where the notification goes and with what: the sender's choices per
// recipient. `sendThrough` hands the packet on.
struct Delivery {
    // The pointers are borrowed: a Delivery lives on the stack of one deliver call and frees
    // nothing. Both deliver methods test them for null before filling it, so the helpers below
    // dereference them without a check. It is brace-initialised by position, so a change in the
    // field order must be made in both places that build one.
    BACnetDBDevice* device;
    const BACnetDestination* destination;
    const BACnetStackEventNotificationParameters* record;
    std::uint8_t priority;
    bool ackRequired;
    // The device the notification names as its initiator. This is usually `device` itself, but
    // DeliverEventNotificationToRecipient can be given another instance, while `device` still
    // supplies the address bindings and does the sending.
    std::uint32_t initiatingDeviceInstance;
};

// Whether a MAC is a broadcast of its network type: one octet 255; or six
// octets, all 255 on BACnet/SC, the first four on the other types.
bool IsBroadcastMac(const BACnetAddress& address, std::uint8_t networkType) {
    const std::uint8_t* mac = address.GetMacAddress();
    const std::uint8_t length = address.GetMacAddressLength();
    if (mac == nullptr) {
        return false;
    }
    if (length == 1) {
        return mac[0] == kBroadcastOctet;
    }
    if (length != 6) {
        return false;
    }
    // On the types other than BACnet/SC a six-octet MAC is read as four address octets followed by
    // two more that do not matter here. FF FF FF FF BA C0 therefore counts as a broadcast there,
    // because its first four octets are 255, but not on BACnet/SC, where the fifth octet, BA,
    // already fails the test.
    const std::size_t leading = networkType == BACnetStackNetworkType::kSC ? 6 : 4;
    return std::all_of(mac, mac + leading, [](std::uint8_t octet) { return octet == kBroadcastOctet; });
}

// The addressing record for the destination; false (logged) when there is
// none to send to.
bool Address(const Delivery& delivery, BACnetNetworkParameters& parameters, BACnetLogSite site) {
    // A recipient is given either as a device instance, which has to be resolved to an address
    // first, or directly as an address. Both branches end by filling `parameters`, and the callers
    // read the network type back from there.
    const BACnetDestination& destination = *delivery.destination;
    if (destination.IsRecipientDevice()) {
        const std::uint32_t instance = destination.GetRecipientDeviceInstance();
        BACnetAddress address;
        std::uint8_t networkType = 0;
        const std::uint8_t* connectionString = nullptr;
        std::uint8_t connectionStringLength = 0;
        // The device's binding table supplies the MAC, the network type and the connection string
        // in one lookup. An unknown instance is an ordinary state rather than an error, hence the
        // FYI level. The caller then gives up on this recipient for this notification; nothing is
        // queued here for a later attempt.
        if (!delivery.device->GetAddressBindingTable().Lookup(instance, &address, &networkType, &connectionString,
                                                              &connectionStringLength, nullptr)) {
            BACNET_LOG_FYI_AT(
                site, "SendEventNotification: recipient device instance=[%u] not yet resolved in DAB - skipping",
                instance);
            return false;
        }
        if (!parameters.SetClientNetworkParameters(connectionString, connectionStringLength, networkType, false,
                                                   address.GetNetworkNumber(), address.GetMacAddress(),
                                                   address.GetMacAddressLength())) {
            BACNET_LOG_ERROR_AT(site, "Failed to set the network parameters from the DAB-resolved connection string");
            return false;
        }
        return true;
    }
    const BACnetAddress& address = destination.GetRecipientAddress();
    if (!parameters.SetClientNetworkParameters(address, delivery.device)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the network parameters from the address");
        return false;
    }
    // This test has to follow SetClientNetworkParameters, since the network type that decides how
    // many octets are compared is read from the filled parameters. Unconfirmed notifications skip
    // it and may go to a broadcast address, as no single device has to answer them.
    if (destination.GetIssueConfirmedNotifications() && IsBroadcastMac(address, parameters.GetNetworkType())) {
        BACNET_LOG_ERROR_AT(site,
                            "Refusing a confirmed event notification to recipient with network=[%u]: the recipient's "
                            "address resolves to a broadcast, and a confirmed request must be addressed to exactly "
                            "one device (cl. 5.4)",
                            unsigned{address.GetNetworkNumber()});
        return false;
    }
    return true;
}

// The request of a delivery, filled and valid; null when it cannot be made.
template <class Request>
Request* MakeRequest(const Delivery& delivery, BACnetLogSite site) {
    // The process identifier comes from the destination, so the same event yields a different
    // request for each recipient. The result is a plain owning pointer: the caller must pass it on
    // to a PDU or delete it.
    const BACnetDestination& destination = *delivery.destination;
    auto* request = new (std::nothrow) Request();
    if (request == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Unable to create the eventNotificationRequest. Out of memory?");
        return nullptr;
    }
    if (!request->SetEventNotificationRequest(destination.GetProcessIdentifier(), delivery.initiatingDeviceInstance,
                                              delivery.priority, delivery.ackRequired, delivery.record)) {
        delete request;
        return nullptr;
    }
    // Reached only when all the fields were accepted, so a caller gets either null or a request
    // marked valid.
    request->MarkValid(true);
    return request;
}

// The packet of the notification for `parameters`, a confirmed one with the
// next invoke id of `dataLink` (the data link it goes out on), or null:
// `built` is false when the request could not be made (nothing to retry) and
// true when only the packet was missing.
std::unique_ptr<BACnetPacket> BuildPacket(const Delivery& delivery, const BACnetNetworkParameters& parameters,
                                          BACnetDataLink* dataLink, bool& built, BACnetLogSite site) {
    // Cleared first so that each early return below reports that the request stage failed. It
    // turns true only once a complete PDU exists.
    built = false;
    const BACnetDestination& destination = *delivery.destination;
    std::unique_ptr<BACnetPDU> pdu;
    if (destination.GetIssueConfirmedNotifications()) {
        BACnetConfirmedServiceRequest* request = MakeRequest<BACnetConfirmedEventNotificationRequest>(delivery, site);
        auto confirmed = std::make_unique<BACnetConfirmedRequestPDU>();
        // MS/TP frames carry less data than those of the other network types, so the smaller APDU
        // limit is announced there, and the peer sizes its answer by it.
        const std::int32_t code =
            parameters.GetNetworkType() == BACnetStackNetworkType::kMSTP ? kMaxApduCode480 : kMaxApduCode1476;
        std::uint8_t invokeId = 0;
        // Invoke ids are handed out by the application entry of a data link, so a confirmed
        // notification cannot be built without a link. The unconfirmed branch needs neither and
        // works with a null `dataLink`.
        const BACnetApplicationEntry* entry = dataLink == nullptr ? nullptr : BACnetApplicationEntry::Of(*dataLink);
        // The order of the conditions matters: an invoke id is drawn only after the request was
        // made and the entry found, so a failed request uses up none. The delete in this branch
        // also serves the case where MakeRequest returned null, since deleting null does nothing.
        if (request == nullptr || entry == nullptr || !entry->NextInvokeId(*dataLink, parameters, &invokeId) ||
            !confirmed->SetConfirmedRequestAndTakeControl(code, invokeId, &request)) {
            BACNET_LOG_ERROR_AT(site, "Failed to set the eventNotificationRequest");
            delete request;
            return nullptr;
        }
        pdu = std::move(confirmed);
    } else {
        BACnetUnconfirmedServiceRequest* request =
            MakeRequest<BACnetUnconfirmedEventNotificationRequest>(delivery, site);
        auto unconfirmed = std::make_unique<BACnetUnconfirmedRequestPDU>();
        if (request == nullptr || !unconfirmed->SetServiceRequestAndTakeControl(request)) {
            BACNET_LOG_ERROR_AT(site, "Failed to set the eventNotificationRequest");
            delete request;
            return nullptr;
        }
        pdu = std::move(unconfirmed);
    }
    // From here on a null result means that only the packet failed.
    // DeliverEventNotificationToRecipient tells the two cases apart by this flag.
    built = true;
    pdu->SetValid(true);
    std::unique_ptr<BACnetPacket> packet(NewPacketForNetworkType(parameters.GetNetworkType()));
    // The PDU is lent with get() and given up with release() only after the packet has accepted
    // it. If there is no packet or the insertion fails, the unique_ptr still owns the PDU and
    // frees it; releasing earlier would leak it, and omitting the release would free it twice.
    if (packet == nullptr || !packet->InsertAPDUAndTakeOwnership(pdu.get())) {
        BACNET_LOG_ERROR_AT(site, "Unable to create an outgoing packet. Out of memory?");
        return nullptr;
    }
    pdu.release();
    return packet;
}

// The recipients of the class that take this notification, in list order,
// each handed to `deliver`; which answers whether the recipient was served.
template <class Deliver>
void ForEachRecipient(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                      const BACnetStackNotificationClass& notificationClass,
                      const BACnetStackEventNotificationParameters& record, bool acknowledgement, BACnetLogSite site,
                      Deliver&& deliver) {
    // The time is read once, so all recipients are judged against the same moment even if sending
    // takes a while. The callback is called without a test here because HasSendInputs has already
    // refused a null one.
    const std::uint64_t now = callbacks->CallbackGetSystemTime();
    const std::int32_t utcOffset = device->GetUtcOffset(callbacks);
    const std::uint16_t toState = record.GetToState();
    // A notification that itself reports an acknowledgement must not ask for another one. Either
    // sign of that, the `acknowledgement` argument or the notify type in the record, forces false;
    // otherwise the class decides by the state being entered.
    const bool ackRequired = !acknowledgement && record.GetNotifyType() != BACnetNotifyType::kAckNotification &&
                             notificationClass.GetAckRequired(toState);
    const std::uint8_t priority = notificationClass.GetPriority(toState);

    // Offered once per event, before the recipient list is looked at, so it happens even when the
    // list is empty or nobody in it qualifies. It carries process identifier 0 because it belongs
    // to no particular recipient. If it cannot be built, the recipients are still served.
    BACnetConfirmedEventNotificationRequest canonical;
    if (canonical.SetEventNotificationRequest(0, device->GetDeviceInstance(), priority, ackRequired, &record)) {
        BACnetEventNotificationOffers::Offer(*device, false, &canonical, nullptr, callbacks, now);
    } else {
        BACNET_LOG_ERROR_AT(site, "Failed to set the canonical eventNotificationRequest for the local-offer hook");
    }

    for (std::size_t index = 0; index < notificationClass.GetRecipientCount(); ++index) {
        const BACnetDestination* destination = notificationClass.GetRecipient(index);
        if (destination == nullptr) {
            BACNET_LOG_ERROR_AT(site, "Recipient %zu does not exist", index);
            continue;
        }
        // Both filters must pass: the recipient's days and time window, checked with the device's
        // UTC offset, and its choice of transitions. A recipient filtered out here is skipped
        // silently and does not count as a failure.
        if (!destination->IsValidDayAndTime(static_cast<std::time_t>(now), utcOffset) ||
            !destination->WantsTransitionTo(toState)) {
            continue;
        }
        // When the recipient is this very device, the notification is also handed to its own
        // forwarders, this time with the recipient's process identifier instead of 0. This is in
        // addition to the `deliver` call below, which still follows.
        if (destination->IsRecipientDevice() &&
            destination->GetRecipientDeviceInstance() == device->GetDeviceInstance()) {
            BACnetConfirmedEventNotificationRequest local;
            if (local.SetEventNotificationRequest(destination->GetProcessIdentifier(), device->GetDeviceInstance(),
                                                  priority, ackRequired, &record)) {
                BACnetEventNotificationOffers::OfferLocalToForwarders(*device, &local, callbacks, now);
            } else {
                BACNET_LOG_ERROR_AT(
                    site, "Failed to build the local-origin notification for the Notification Forwarder hand-off");
            }
        }
        // A failed recipient is logged and the loop goes on, so one bad entry cannot keep the
        // notification from those after it.
        if (!deliver(*destination, priority, ackRequired)) {
            BACNET_LOG_ERROR_AT(site,
                                "Recipient %zu (process %u) was not sent the notification; going on with the next",
                                index, destination->GetProcessIdentifier());
        }
    }
}

// The checks both senders make first: false (logged) for a missing input.
bool HasSendInputs(BACnetStackCallbackTable* callbacks, const void* link, const char* linkText, BACnetDBDevice* device,
                   const BACnetStackNotificationClass* notificationClass,
                   const BACnetStackEventNotificationParameters* record, BACnetLogSite site) {
    // The tests run from top to bottom and stop at the first match, so `callbacks` is known to be
    // non-null by the time its CallbackGetSystemTime member is read. The link is an untyped
    // pointer with its own text because one sender passes a data link layer and the other a single
    // data link.
    const char* missing = callbacks == nullptr                          ? "Callback interface does not exist"
                          : link == nullptr                             ? linkText
                          : device == nullptr                           ? "Device does not exist"
                          : notificationClass == nullptr                ? "NotificationClass does not exist"
                          : record == nullptr                           ? "EventNotificationParameters do not exist"
                          : callbacks->CallbackGetSystemTime == nullptr ? "CallbackGetSystemTime does not exist"
                                                                        : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    return true;
}

}  // namespace

// Lets the data link layer choose the outgoing link separately for each recipient, so one event
// can leave on several networks.
void BACnetStackMessageGenerator::SendEventNotification(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                        BACnetDataLinkLayer* dataLinkLayer,
                                                        const BACnetStackNotificationClass* notificationClass,
                                                        const BACnetStackEventNotificationParameters* record,
                                                        bool acknowledgement) {
    if (!HasSendInputs(callbacks, dataLinkLayer, "DataLinkLayer does not exist", device, notificationClass, record,
                       BACNET_LOG_SITE)) {
        return;
    }
    // The trailing false and 0 mean that no other initiator is named, so the notification carries
    // the device's own instance. The lambda may capture by reference because ForEachRecipient
    // calls it only before returning.
    ForEachRecipient(callbacks, device, *notificationClass, *record, acknowledgement, BACNET_LOG_SITE,
                     [&](const BACnetDestination& destination, std::uint8_t priority, bool ackRequired) {
                         return DeliverEventNotificationToRecipient(device, dataLinkLayer, &destination, record,
                                                                    priority, ackRequired, false, 0);
                     });
}

// Same selection of recipients as SendEventNotification, but everything leaves on the one data
// link the caller supplies.
void BACnetStackMessageGenerator::SendEventNotificationUsingDataLink(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink,
    const BACnetStackNotificationClass* notificationClass, const BACnetStackEventNotificationParameters* record,
    bool acknowledgement) {
    if (!HasSendInputs(callbacks, dataLink, "DataLink does not exist", device, notificationClass, record,
                       BACNET_LOG_SITE)) {
        return;
    }
    ForEachRecipient(callbacks, device, *notificationClass, *record, acknowledgement, BACNET_LOG_SITE,
                     [&](const BACnetDestination& destination, std::uint8_t priority, bool ackRequired) {
                         DeliverEventNotificationToRecipientUsingDataLink(device, dataLink, &destination, record,
                                                                          priority, ackRequired);
                         // The delivery method returns nothing, so each recipient is reported as
                         // served; failures on this path are logged where they occur.
                         return true;
                     });
}

// True does not promise that the notification was sent: it also covers inputs, addresses and
// requests that failed. False is returned only when the request was complete but no packet could
// be made for it.
bool BACnetStackMessageGenerator::DeliverEventNotificationToRecipient(
    BACnetDBDevice* device, BACnetDataLinkLayer* dataLinkLayer, const BACnetDestination* destination,
    const BACnetStackEventNotificationParameters* record, std::uint8_t priority, bool ackRequired,
    bool useInitiatingDevice, std::uint32_t initiatingDeviceInstance) {
    const char* missing = device == nullptr          ? "Device does not exist"
                          : dataLinkLayer == nullptr ? "DataLinkLayer does not exist"
                          : destination == nullptr   ? "Recipient does not exist"
                          : record == nullptr        ? "EventNotificationParameters do not exist"
                                                     : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return true;
    }
    // For example, with `useInitiatingDevice` set and instance 1234 passed, a device 99 sends a
    // notification that names 1234 as its initiator.
    const Delivery delivery{device,      destination,
                            record,      priority,
                            ackRequired, useInitiatingDevice ? initiatingDeviceInstance : device->GetDeviceInstance()};
    BACnetNetworkParameters parameters;
    if (!Address(delivery, parameters, BACNET_LOG_SITE)) {
        return true;
    }
    parameters.SetNpduPriority(BACnetNPDU::NetworkPriorityFromEventPriority(priority));
    bool built = false;
    // The link is looked up with the same parameters, network type and port that
    // ProcessOutgoingPacket gets below, so that a confirmed request takes its invoke id from the
    // link it will leave on.
    std::unique_ptr<BACnetPacket> packet = BuildPacket(
        delivery, parameters, dataLinkLayer->OutgoingDataLink(parameters, parameters.GetNetworkType(), kAnyNetworkPort),
        built, BACNET_LOG_SITE);
    if (packet == nullptr) {
        // A failed request leaves `built` false, which gives true; a missing packet leaves it
        // true, which gives false and makes ForEachRecipient log the recipient.
        return !built;
    }
    // The packet is only lent: the unique_ptr frees it when this method returns.
    dataLinkLayer->ProcessOutgoingPacket(device, &parameters, parameters.GetNetworkType(), packet.get(),
                                         kAnyNetworkPort);
    return true;
}

void BACnetStackMessageGenerator::DeliverEventNotificationToRecipientUsingDataLink(
    BACnetDBDevice* device, BACnetDataLink* dataLink, const BACnetDestination* destination,
    const BACnetStackEventNotificationParameters* record, std::uint8_t priority, bool ackRequired) {
    const char* missing = device == nullptr        ? "Device does not exist"
                          : dataLink == nullptr    ? "DataLink does not exist"
                          : destination == nullptr ? "Recipient does not exist"
                          : record == nullptr      ? "EventNotificationParameters do not exist"
                                                   : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // This path has no way to name another initiator, so the device's own instance is used.
    const Delivery delivery{device, destination, record, priority, ackRequired, device->GetDeviceInstance()};
    BACnetNetworkParameters parameters;
    if (!Address(delivery, parameters, BACNET_LOG_SITE)) {
        return;
    }
    parameters.SetNpduPriority(BACnetNPDU::NetworkPriorityFromEventPriority(priority));
    bool built = false;
    std::unique_ptr<BACnetPacket> packet = BuildPacket(delivery, parameters, dataLink, built, BACNET_LOG_SITE);
    // The link was tested for null above, so it can be dereferenced. This is the same entry that
    // supplied the invoke id of a confirmed request. Without a packet or an entry the method ends
    // without sending.
    BACnetApplicationEntry* entry = packet == nullptr ? nullptr : BACnetApplicationEntry::Of(*dataLink);
    if (entry != nullptr) {
        entry->TransmitOutgoingPacket(*dataLink, device, &parameters, packet.get(), true);
    }
}

}  // namespace ZyrBACnetStack
