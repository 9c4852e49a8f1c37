#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetCovNotification.h"

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// The body both COV notification multiple requests share (ANSI/ASHRAE 135
// clause 21): subscriberProcessIdentifier [0], initiatingDeviceIdentifier
// [1] (a device), timeRemaining [2], an optional timestamp [3] and
// listOfCovNotifications [4], one entry per monitored object, possibly none.
class BACnetCOVNotificationMultipleRequest {
    BACNET_LOG_CLASS(BACnetCOVNotificationMultipleRequest)
public:
    static constexpr std::uint8_t kProcessIdentifierTag = 0;
    static constexpr std::uint8_t kDeviceIdentifierTag = 1;
    static constexpr std::uint8_t kTimeRemainingTag = 2;
    static constexpr std::uint8_t kTimestampTag = 3;
    static constexpr std::uint8_t kNotificationsTag = 4;

    // What a request to send is built from: subscriber process identifier,
    // initiating device instance, time remaining, timestamp presence,
    // timestamp in system seconds, UTC offset in minutes.
    using Arguments = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, bool, std::uint64_t, std::int32_t>;

    BACnetCOVNotificationMultipleRequest() { Reset(); }

    // The scalar members and, with `hasTimestamp`, the date and time of
    // system time `timestamp` at UTC offset `utcOffsetMinutes`; the list is
    // kept. Refuses a device instance above 4194303.
    bool SetCOVNotificationMultipleRequest(std::uint32_t subscriberProcessIdentifier,
                                           std::uint32_t initiatingDeviceInstance, std::uint32_t timeRemaining,
                                           bool hasTimestamp, std::uint64_t timestamp, std::int32_t utcOffsetMinutes);
    bool Set(std::uint32_t subscriberProcessIdentifier, std::uint32_t initiatingDeviceInstance,
             std::uint32_t timeRemaining, bool hasTimestamp, std::uint64_t timestamp, std::int32_t utcOffsetMinutes) {
        return SetCOVNotificationMultipleRequest(subscriberProcessIdentifier, initiatingDeviceInstance, timeRemaining,
                                                 hasTimestamp, timestamp, utcOffsetMinutes);
    }
    // Appends and takes over a notification; false (and deleted) for null.
    bool InsertCovNotificationAndTakeControl(BACnetCovNotification* notification);

    // An initiating device that is no device is refused with reject reason
    // 6, a context tag 3 that is no date-time with reject reason 4. Octets
    // after the closing tag 4 are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetCOVNotificationMultipleRequest& other) const;
    void AddElements(RenderableElementList& elements) const;

    const BACnetSequenceOf<BACnetCovNotification>& GetListOfCovNotifications() const { return notifications_; }
    std::size_t GetNumberOfNotifications() const { return notifications_.GetNumberOfElements(); }
    std::uint32_t GetSubscriberProcessIdentifier() const { return processIdentifier_.GetValue(); }
    std::uint32_t GetInitiatingDeviceInstance() const { return deviceIdentifier_.GetObjectInstance(); }
    std::uint32_t GetTimeRemaining() const { return timeRemaining_.GetValue(); }
    bool HasTimestamp() const { return timestamp_.IsValid(); }
    const BACnetDateTime& GetTimestamp() const { return timestamp_; }

private:
    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveUINT timeRemaining_;
    BACnetDateTime timestamp_;
    BACnetSequenceOf<BACnetCovNotification> notifications_;
};

}  // namespace ZyrBACnetStack
