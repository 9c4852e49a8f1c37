#pragma once

#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

class BACnetNotificationParametersBase;

// What one event notification says about its event, whoever receives it:
// the event object, the time stamp, the notification class, the event and
// notify types, the states entered and left, the message text and the event
// values. The recipient's process identifier, the initiating device, the
// priority and Ack_Required are added per recipient when the record becomes
// an EventNotification request. The record owns its event values; every
// copy clones them.
class BACnetStackEventNotificationParameters {
    BACNET_LOG_CLASS(BACnetStackEventNotificationParameters)
public:
    BACnetStackEventNotificationParameters();
    // A missing source is logged and leaves the record cleared.
    explicit BACnetStackEventNotificationParameters(const BACnetStackEventNotificationParameters* source);
    BACnetStackEventNotificationParameters(const BACnetStackEventNotificationParameters& source);
    BACnetStackEventNotificationParameters& operator=(const BACnetStackEventNotificationParameters& source);
    ~BACnetStackEventNotificationParameters();

    // Clears the record, then copies every member of `source` (the event
    // values cloned); a missing source is logged and leaves it cleared.
    void Set(const BACnetStackEventNotificationParameters* source);
    // Clears the record and stores the fields; the time stamp is the
    // date-time of `time` (seconds of the host clock) shifted by `utcOffset`
    // minutes. No from-state, no event values.
    void Set(std::uint16_t objectType, std::uint32_t objectInstance, std::time_t time, std::uint32_t notificationClass,
             std::uint16_t eventType, std::uint8_t notifyType, std::uint16_t toState, const std::string& messageText,
             std::uint8_t messageCharacterSet, std::int32_t utcOffset);
    // Every member back to its cleared value; the event values are deleted.
    void Clear();

    std::uint16_t GetEventObjectType() const { return eventObjectType_; }
    std::uint32_t GetEventObjectInstance() const { return eventObjectInstance_; }
    const BACnetTimeStamp& GetTimeStamp() const { return timeStamp_; }
    std::uint32_t GetNotificationClass() const { return notificationClass_; }
    std::uint16_t GetEventType() const { return eventType_; }
    std::uint8_t GetNotifyType() const { return notifyType_; }
    std::uint16_t GetToState() const { return toState_; }
    const std::string& GetMessageText() const { return messageText_; }
    std::uint8_t GetMessageCharacterSet() const { return messageCharacterSet_; }
    bool IsFromStatePresent() const { return fromStatePresent_; }
    std::uint16_t GetFromState() const { return fromState_; }
    // Null when the record has no event values.
    const BACnetNotificationParametersBase* GetEventValues() const { return eventValues_.get(); }

    void SetEventObject(std::uint16_t objectType, std::uint32_t objectInstance) {
        eventObjectType_ = objectType;
        eventObjectInstance_ = objectInstance;
    }
    void SetTimeStamp(const BACnetTimeStamp& timeStamp) { timeStamp_ = timeStamp; }
    void SetNotificationClass(std::uint32_t notificationClass) { notificationClass_ = notificationClass; }
    void SetEventType(std::uint16_t eventType) { eventType_ = eventType; }
    void SetNotifyType(std::uint8_t notifyType) { notifyType_ = notifyType; }
    void SetToState(std::uint16_t toState) { toState_ = toState; }
    void SetMessageText(const std::string& text, std::uint8_t characterSet) {
        messageText_ = text;
        messageCharacterSet_ = characterSet;
    }
    void SetFromState(std::uint16_t fromState) {
        fromState_ = fromState;
        fromStatePresent_ = true;
    }
    void ClearFromState() {
        fromState_ = 0;
        fromStatePresent_ = false;
    }
    // Holds `eventValues` (null for none) and owns it from now on; the
    // values held before are deleted.
    void SetEventValuesAndTakeControl(BACnetNotificationParametersBase* eventValues);

private:
    void CopyFrom(const BACnetStackEventNotificationParameters& source);

    std::uint16_t eventObjectType_ = 0;
    std::uint32_t eventObjectInstance_ = 0;
    BACnetTimeStamp timeStamp_;
    std::uint32_t notificationClass_ = 0;
    std::uint16_t eventType_ = 0;
    std::uint8_t notifyType_ = 0;
    std::uint16_t toState_ = 0;
    std::string messageText_;
    std::uint8_t messageCharacterSet_ = 0;
    bool fromStatePresent_ = false;
    std::uint16_t fromState_ = 0;
    std::unique_ptr<BACnetNotificationParametersBase> eventValues_;
};

}  // namespace ZyrBACnetStack
