#pragma once

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"

#include <cstdint>
#include <tuple>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetStackErrorContainer;

// The two members both COV notification requests start with, the
// subscriber's process identifier [0] and the initiating device [1]; a
// device identifier of another object type is refused with reject reason 6.
bool DecodeNotificationHead(BACnetMemberDecoder& decoder, BACnetPrimitiveUINT& processIdentifier,
                            BACnetPrimitiveObjectIdentifier& deviceIdentifier);

// The body both COV notification requests share (ANSI/ASHRAE 135 clause
// 21): subscriberProcessIdentifier [0], initiatingDeviceIdentifier [1] (a
// device), monitoredObjectIdentifier [2], timeRemaining [3] and
// listOfValues [4], all required; the list may be empty.
class BACnetCOVNotificationRequest {
    BACNET_LOG_CLASS(BACnetCOVNotificationRequest)
public:
    static constexpr std::uint8_t kProcessIdentifierTag = 0;
    static constexpr std::uint8_t kDeviceIdentifierTag = 1;
    static constexpr std::uint8_t kObjectIdentifierTag = 2;
    static constexpr std::uint8_t kTimeRemainingTag = 3;
    static constexpr std::uint8_t kValuesTag = 4;

    // What a request to send is built from: subscriber process identifier,
    // initiating device instance, monitored object type and instance, time
    // remaining.
    using Arguments = std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t>;

    BACnetCOVNotificationRequest() { Reset(); }

    // The four scalar members; refuses a device instance above 4194303 and
    // an object identifier out of range. The list is kept.
    bool Set(std::uint32_t subscriberProcessIdentifier, std::uint32_t initiatingDeviceInstance,
             std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t timeRemaining);
    // Appends and takes over a value; false for null (the caller keeps it).
    bool InsertPropertyValueAndTakeControl(BACnetPropertyValue* value);

    // An initiating device that is no device is refused with reject reason
    // 6. Octets after listOfValues are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                         const char* className = nullptr) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetCOVNotificationRequest& other) const;
    void AddElements(RenderableElementList& elements) const;

    std::uint32_t GetSubscriberProcessIdentifier() const { return processIdentifier_.GetValue(); }
    std::uint32_t GetInitiatingDeviceInstance() const { return deviceIdentifier_.GetObjectInstance(); }
    const BACnetPrimitiveObjectIdentifier& GetMonitoredObjectIdentifier() const { return objectIdentifier_; }
    std::uint32_t GetTimeRemaining() const { return timeRemaining_.GetValue(); }
    const BACnetSequenceOf<BACnetPropertyValue>& GetListOfValues() const { return values_; }

private:
    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPrimitiveUINT timeRemaining_;
    BACnetSequenceOf<BACnetPropertyValue> values_;
};

}  // namespace ZyrBACnetStack
