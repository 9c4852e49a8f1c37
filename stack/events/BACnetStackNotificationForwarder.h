#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetProcessIdSelection.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetDestinationList.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time record of a Notification Forwarder object: its fixed
// Recipient_List and the Subscribed_Recipients peers add for a limited time
// (each at most 32), the filters Port_Filter, Process_Identifier_Filter and
// Local_Forwarding_Only, Out_Of_Service and Reliability, and the deliveries
// still to be made. Pending deliveries are bounded in number and in age: the
// oldest go first, with one line for all that went in one call.
//
// It forwards what reaches its device as a recipient: the notifications the
// device receives from the network and those a Notification Class of the
// device addresses to the device itself. What the device merely sends is
// not forwarded (it reaches the forwarder again as addressed to the device
// when the device is among its recipients). A notification passes the
// filters when Process_Identifier_Filter names any process or its process,
// when it is local or Local_Forwarding_Only is FALSE, and when Port_Filter
// does not disable the router port it came in on (a port without an entry,
// or a notification without a port, passes). It then goes, unchanged but
// for the process identifier, from its initiating device, to every entry
// of Recipient_List active at that time that wants its transition, and to
// every subscribed recipient, each confirmed or not as the entry asks.
class BACnetStackNotificationForwarder : public BACnetStackEventNotificationListener {
    BACNET_LOG_CLASS(BACnetStackNotificationForwarder)
public:
    static constexpr std::size_t kMaxSubscribedRecipients = 32;
    static constexpr std::size_t kMaxPendingDeliveries = 64;
    // Seconds a delivery may wait for its recipient.
    static constexpr std::uint64_t kMaxPendingAge = 3600;

    // One notification still to be delivered to one destination.
    struct PendingDelivery {
        BACnetDestination destination;
        std::uint32_t initiatingDevice = 0;
        std::uint8_t priority = 0;
        bool ackRequired = false;
        BACnetStackEventNotificationParameters notification;
        // Monotonic seconds when it was queued; none until the next retry
        // reads the clock.
        std::optional<std::uint64_t> queuedAt;
    };
    // Makes one delivery; false keeps it for the next pass.
    using Deliver = bool (*)(void* context, const PendingDelivery& delivery);

    BACnetStackNotificationForwarder() = default;
    ~BACnetStackNotificationForwarder() override = default;

    std::uint32_t GetObjectInstance() const { return objectInstance_; }
    void SetObjectInstance(std::uint32_t instance) { objectInstance_ = instance; }
    const BACnetDestinationList& GetRecipientList() const { return recipients_; }
    const std::vector<BACnetEventNotificationSubscription>& GetSubscribedRecipients() const { return subscriptions_; }
    // Replaces the Port_Filter array; a creator's, no write changes its size.
    void SetPortFilter(std::vector<BACnetPortPermission> permissions) { portFilter_ = std::move(permissions); }
    const std::vector<BACnetPortPermission>& GetPortFilter() const { return portFilter_; }
    const BACnetProcessIdSelection& GetProcessIdentifierFilter() const { return processIdentifierFilter_; }
    bool IsLocalForwardingOnly() const { return localForwardingOnly_; }
    bool IsOutOfService() const { return outOfService_; }

    // Out_Of_Service, Recipient_List, Reliability, Local_Forwarding_Only,
    // Process_Identifier_Filter, Subscribed_Recipients and Port_Filter;
    // false with nothing stored for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // A list is written whole or not at all: an element of another datatype
    // is refused with property/invalid-data-type, more than 32 elements with
    // resources/no-space-to-add-list-element. Reliability is written only
    // while Out_Of_Service; Port_Filter only by index, and then only the
    // enabled flag of the element.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);
    // RemoveListElement on Subscribed_Recipients: every requested element
    // must match a subscription (same recipient and process) not matched
    // before, or nothing is removed.
    bool RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* listOfElements,
                        BACnetStackErrorContainer* errorContainer);

    // Lowers every subscription's time remaining by the whole minutes since
    // the last lowering, `now` in monotonic seconds, and removes those that
    // reach their end; the first call, and a clock gone back, only start
    // counting. True when one was removed.
    bool ExpireSubscriptions(std::int64_t now);

    // Queues a delivery of the notification to each recipient it is for, as
    // above; the forwarder's own device is never one.
    void OfferEventNotification(bool received, const BACnetEventNotificationRequest& notification,
                                const BACnetNetworkParameters* source, std::uint64_t currentTime,
                                std::int32_t utcOffset) override;
    // The device the forwarder belongs to, which it does not forward to.
    std::uint32_t GetLocalDeviceInstance() const { return localDeviceInstance_; }
    void SetLocalDeviceInstance(std::uint32_t instance) { localDeviceInstance_ = instance; }

    // Queues a delivery made at monotonic second `now` (none: its wait is
    // counted from the next retry), dropping the oldest when the queue is
    // full.
    void QueuePendingDelivery(PendingDelivery delivery, std::optional<std::uint64_t> now);
    // Drops the deliveries older than kMaxPendingAge at monotonic second
    // `now`, then offers
    // each to `deliver` in order; those it refuses are kept, in order.
    // Gives the number delivered, and the number kept in `remaining`.
    std::size_t RetryPendingDeliveries(Deliver deliver, void* context, std::uint64_t now, std::size_t* remaining);
    std::size_t GetPendingDeliveryCount() const { return pending_.size(); }

private:
    bool WriteSubscribedRecipients(const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer& errorContainer);
    bool WritePortFilter(bool useArrayIndex, std::uint32_t arrayIndex, const BACnetAbstractSyntaxType& value,
                         BACnetStackErrorContainer& errorContainer);
    // One line for the deliveries dropped in one call, `why` saying why.
    void ReportDropped(std::size_t dropped, const char* why) const;
    // Whether the filters let a notification through.
    bool Passes(const BACnetEventNotificationRequest& notification, const BACnetNetworkParameters* source) const;

    BACnetDestinationList recipients_;
    std::vector<BACnetEventNotificationSubscription> subscriptions_;
    std::vector<BACnetPortPermission> portFilter_;
    BACnetProcessIdSelection processIdentifierFilter_;
    bool localForwardingOnly_ = false;
    bool outOfService_ = false;
    std::uint16_t reliability_ = 0;
    std::uint32_t objectInstance_ = 0;
    std::uint32_t localDeviceInstance_ = BACnetStackConstants::kNoInstance;
    // When the time remaining was last lowered; 0 before the first call.
    std::int64_t lastExpiryTime_ = 0;
    std::deque<PendingDelivery> pending_;
};

}  // namespace ZyrBACnetStack
