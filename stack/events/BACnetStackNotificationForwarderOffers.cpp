// BACnetStackNotificationForwarder: the notifications offered to it, and the
// deliveries it queues for them.

#include "stack/datatypes/BACnetDestination.h"
#include "stack/events/BACnetStackNotificationForwarder.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetEventNotificationRequest.h"
#include "stack/parameters/BACnetNotificationParameters.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"

#include <ctime>
#include <utility>

namespace ZyrBACnetStack {

namespace {

// The event data of a notification, as the deliveries carry it.
BACnetStackEventNotificationParameters RecordOf(const BACnetEventNotificationRequest& notification) {
    // The record carries the event data alone. Initiating device, priority and the acknowledgement
    // request travel beside it, in the PendingDelivery that OfferEventNotification builds.
    BACnetStackEventNotificationParameters record;
    record.SetEventObject(notification.GetEventObjectType(), notification.GetEventObjectInstance());
    record.SetTimeStamp(notification.GetTimeStamp());
    record.SetNotificationClass(notification.GetNotificationClass());
    record.SetEventType(notification.GetEventType());
    record.SetNotifyType(notification.GetNotifyType());
    record.SetToState(notification.GetToState());
    // Optional fields are copied only when present, so the record keeps the difference between an
    // absent text or from-state and one that was sent with a plain value.
    if (notification.IsMessageTextPresent()) {
        record.SetMessageText(notification.GetMessageText(), notification.GetMessageTextCharacterSet());
    }
    if (notification.IsFromStatePresent()) {
        record.SetFromState(notification.GetFromState());
    }
    // The record takes ownership of the values it is given, while the arm stays with the
    // notification, so the record gets a clone. With no arm, the record is left without event
    // values.
    if (const BACnetNotificationParametersBase* values = notification.GetEventValues().GetArm();
        notification.IsEventValuesPresent() && values != nullptr) {
        record.SetEventValuesAndTakeControl(values->Clone());
    }
    return record;
}

// A subscribed recipient as a destination: every day, all day, every
// transition.
BACnetDestination DestinationOf(const BACnetEventNotificationSubscription& subscription) {
    BACnetDestination destination;
    destination.SetRecipient(subscription.GetRecipient());
    destination.SetProcessIdentifier(subscription.GetProcessIdentifier());
    destination.SetIssueConfirmedNotifications(subscription.GetIssueConfirmedNotifications());
    return destination;
}

}  // namespace

// Tests run in a fixed order: process identifier first, then the source. A null source passes as
// soon as the process filter is met, even with localForwardingOnly_ set, because that flag is
// looked at only for a notification that has a source.
bool BACnetStackNotificationForwarder::Passes(const BACnetEventNotificationRequest& notification,
                                              const BACnetNetworkParameters* source) const {
    // A filter that names no process (NULL, or never written) lets every
    // process through.
    if (!processIdentifierFilter_.IsAnyProcess() && processIdentifierFilter_.GetValue().IsValid() &&
        processIdentifierFilter_.GetProcessIdentifier() != notification.GetProcessIdentifier()) {
        return false;
    }
    if (source == nullptr) {
        return true;
    }
    if (localForwardingOnly_) {
        return false;
    }
    // A source without a router port id has nothing to look up in portFilter_, so the filter does
    // not apply to it.
    if (!source->HasRouterPortId()) {
        return true;
    }
    // Only an entry that names the port and is disabled blocks it; a port that is not listed
    // passes. With port 1 enabled and port 2 disabled, ports 1 and 3 pass and port 2 is dropped.
    for (const BACnetPortPermission& permission : portFilter_) {
        if (permission.GetPortId() == source->GetRouterPortId() && !permission.GetEnabled()) {
            return false;
        }
    }
    return true;
}

void BACnetStackNotificationForwarder::OfferEventNotification(bool received,
                                                              const BACnetEventNotificationRequest& notification,
                                                              const BACnetNetworkParameters* source,
                                                              std::uint64_t currentTime, std::int32_t utcOffset) {
    if (!received || !Passes(notification, source)) {
        return;
    }
    // Recipient list and subscriptions both go through queue below, so this one test keeps the
    // forwarder from sending a notification back to its own device from either source.
    const auto isOwnDevice = [this](const BACnetDestination& destination) {
        return destination.IsRecipientDevice() && destination.GetRecipientDeviceInstance() == localDeviceInstance_;
    };
    const auto queue = [&](BACnetDestination destination) {
        if (isOwnDevice(destination)) {
            return;
        }
        // Each delivery gets its own record and destination, so nothing in it refers to the
        // caller's notification after this method returns. An absent ack-required field counts as
        // false.
        PendingDelivery delivery{.destination = std::move(destination),
                                 .initiatingDevice = notification.GetInitiatingDeviceInstance(),
                                 .priority = notification.GetPriority(),
                                 .ackRequired = notification.IsAckRequiredPresent() && notification.GetAckRequired(),
                                 .notification = RecordOf(notification),
                                 .queuedAt = std::nullopt};
        QueuePendingDelivery(std::move(delivery), std::nullopt);
    };
    const auto now = static_cast<std::time_t>(currentTime);
    for (std::size_t index = 0; index < recipients_.GetCount(); ++index) {
        const BACnetDestination* destination = recipients_.GetRecipient(index);
        // List recipients are held to their own schedule and transition choice at the moment of
        // the offer. Empty slots of the list are skipped.
        if (destination != nullptr && destination->IsValidDayAndTime(now, utcOffset) &&
            destination->WantsTransitionTo(notification.GetToState())) {
            queue(*destination);
        }
    }
    // Subscriptions skip the day, time and transition tests, since DestinationOf makes a
    // destination without such limits; only the own-device test in queue still applies to them.
    for (const BACnetEventNotificationSubscription& subscription : subscriptions_) {
        queue(DestinationOf(subscription));
    }
}

}  // namespace ZyrBACnetStack
