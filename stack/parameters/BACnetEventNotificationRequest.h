#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParameters.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;
class BACnetStackEventNotificationParameters;
class RenderableElementList;

// The body of ConfirmedEventNotification-Request and UnconfirmedEvent-
// Notification-Request: the process identifier [0], initiating device [1],
// event object [2], time stamp [3], notification class [4], priority [5],
// event type [6], message text [7] (optional), notify type [8], ack required
// [9] (optional), from-state [10] (optional), to-state [11] and the event
// values [12] (optional). A member is present when it is valid; a reset
// member is absent. The body has no valid flag of its own: the request
// classes keep it.
class BACnetEventNotificationRequest {
    BACNET_LOG_CLASS(BACnetEventNotificationRequest)
public:
    BACnetEventNotificationRequest() { Reset(); }
    BACnetEventNotificationRequest(const BACnetEventNotificationRequest&) = default;
    BACnetEventNotificationRequest& operator=(const BACnetEventNotificationRequest&) = delete;
    ~BACnetEventNotificationRequest() = default;

    // Decodes the members in order. Refusals are rejects: 0 for no octets,
    // 6 for a priority above 255, 4 for event values that are there but
    // malformed; a member that cannot be decoded keeps its own record.
    // Octets after the event values are not looked at.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer);
    // Writes the present members in order, whatever the notify type.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer) const;
    // Every member absent.
    void Reset();
    bool IsBodyEqual(const BACnetEventNotificationRequest& other) const;
    void AddElements(RenderableElementList& elements) const;
    // A size estimate for buffers: the members and the tags around the
    // constructed ones.
    std::uint32_t GetBodyMinimumMemoryCount() const;

    // Every required member is present and, for an ACK_NOTIFICATION, ack
    // required, from-state and event values are absent.
    bool AreAllParametersValid() const;

    std::uint32_t GetProcessIdentifier() const { return processIdentifier_.GetValue(); }
    std::uint32_t GetInitiatingDeviceInstance() const { return initiatingDevice_.GetObjectInstance(); }
    std::uint16_t GetEventObjectType() const { return eventObject_.GetObjectType(); }
    std::uint32_t GetEventObjectInstance() const { return eventObject_.GetObjectInstance(); }
    const BACnetTimeStamp& GetTimeStamp() const { return timeStamp_; }
    std::uint32_t GetNotificationClass() const { return notificationClass_.GetValue(); }
    std::uint8_t GetPriority() const { return static_cast<std::uint8_t>(priority_.GetValue()); }
    std::uint16_t GetEventType() const { return static_cast<std::uint16_t>(eventType_.GetValue()); }
    bool IsMessageTextPresent() const { return messageText_.IsValid(); }
    std::string GetMessageText() const { return messageText_.GetValue(); }
    std::uint8_t GetMessageTextCharacterSet() const {
        return static_cast<std::uint8_t>(messageText_.GetCharacterSet());
    }
    std::uint8_t GetNotifyType() const { return static_cast<std::uint8_t>(notifyType_.GetValue()); }
    bool IsAckRequiredPresent() const { return ackRequired_.IsValid(); }
    bool GetAckRequired() const { return ackRequired_.GetValue(); }
    bool IsFromStatePresent() const { return fromState_.IsValid(); }
    std::uint16_t GetFromState() const { return static_cast<std::uint16_t>(fromState_.GetValue()); }
    std::uint16_t GetToState() const { return static_cast<std::uint16_t>(toState_.GetValue()); }
    bool IsEventValuesPresent() const { return eventValues_.IsValid(); }
    const BACnetNotificationParameters& GetEventValues() const { return eventValues_; }

    // Each stores its member with its context tag; a refusal is logged and
    // answers false, changing nothing.
    bool SetProcessIdentifier(std::uint32_t processIdentifier);
    // Device `instance`; refused above 4194303.
    bool SetInitiatingDeviceIdentifier(std::uint32_t instance);
    // Refused for a type above 1023 or an instance above 4194303.
    bool SetEventObjectIdentifier(std::uint16_t objectType, std::uint32_t instance);
    // The arm the source holds: a time, a sequence number (its low 16 bits)
    // or a date-time; a source with none is refused.
    bool SetTimestamp(const BACnetTimeStamp& timeStamp);
    bool SetNotificationClass(std::uint32_t notificationClass);
    bool SetPriority(std::uint8_t priority);
    bool SetEventType(std::uint16_t eventType);
    // No characters with length 0 is the empty text; no characters with a
    // length is refused, and so is what the character string refuses.
    bool SetMessageText(const char* characters, std::uint32_t length, std::uint8_t characterSet);
    bool SetNotifyType(std::uint8_t notifyType);
    bool SetAckRequired(bool ackRequired);
    bool SetFromState(std::uint16_t fromState);
    bool SetToState(std::uint16_t toState);
    // A copy of the wrapper's arm; a missing or invalid wrapper is refused.
    // The caller keeps its wrapper.
    bool SetEventValues(const BACnetNotificationParameters* eventValues);

    // Resets the body and sets the members in order, the optional ones when
    // their presence argument says so, stopping at the first refusal (the
    // members set so far stay set). The notify-type rule is not applied.
    bool SetEventNotificationRequest(std::uint32_t processIdentifier, std::uint32_t initiatingDeviceInstance,
                                     std::uint16_t eventObjectType, std::uint32_t eventObjectInstance,
                                     const BACnetTimeStamp& timeStamp, std::uint32_t notificationClass,
                                     std::uint8_t priority, std::uint16_t eventType, std::uint8_t notifyType,
                                     std::uint16_t toState, bool messageTextPresent, const char* messageText,
                                     std::uint32_t messageTextLength, std::uint8_t characterSet,
                                     bool ackRequiredPresent, bool ackRequired, bool fromStatePresent,
                                     std::uint16_t fromState, bool eventValuesPresent,
                                     const BACnetNotificationParameters* eventValues);
    // Fills the body from a notification record for one recipient, without
    // resetting first: message text only when the record's is not empty,
    // ack required unless the record is an ACK_NOTIFICATION, from-state when
    // the record has one, event values when it owns some. The request's
    // valid flag is the caller's to set.
    bool SetEventNotificationRequest(std::uint32_t processIdentifier, std::uint32_t initiatingDeviceInstance,
                                     std::uint8_t priority, bool ackRequired,
                                     const BACnetStackEventNotificationParameters* record);

private:
    std::array<BACnetSequenceField, 13> Fields() const;
    bool TakeEventValues(BACnetNotificationParametersBase* arm);

    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveObjectIdentifier initiatingDevice_;
    BACnetPrimitiveObjectIdentifier eventObject_;
    BACnetTimeStamp timeStamp_;
    BACnetPrimitiveUINT notificationClass_;
    BACnetPrimitiveUINT priority_;
    BACnetEventType eventType_;
    BACnetPrimitiveCharSTRING messageText_;
    BACnetNotifyType notifyType_;
    BACnetPrimitiveBOOL ackRequired_;
    BACnetEventState fromState_;
    BACnetEventState toState_;
    BACnetNotificationParameters eventValues_;
};

}  // namespace ZyrBACnetStack
