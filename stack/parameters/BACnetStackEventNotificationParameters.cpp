#include "stack/parameters/BACnetStackEventNotificationParameters.h"

#include "stack/parameters/BACnetNotificationParametersBase.h"

namespace ZyrBACnetStack {

namespace {

constexpr const char* kMissingSourceText = "BACnetStackEventNotificationParameters::Set - parameters does not exist";

}  // namespace

BACnetStackEventNotificationParameters::BACnetStackEventNotificationParameters() {
    Clear();
}

BACnetStackEventNotificationParameters::BACnetStackEventNotificationParameters(
    const BACnetStackEventNotificationParameters* source) {
    Set(source);
}

BACnetStackEventNotificationParameters::BACnetStackEventNotificationParameters(
    const BACnetStackEventNotificationParameters& source) {
    Set(&source);
}

BACnetStackEventNotificationParameters& BACnetStackEventNotificationParameters::operator=(
    const BACnetStackEventNotificationParameters& source) {
    if (this != &source) {
        Set(&source);
    }
    return *this;
}

BACnetStackEventNotificationParameters::~BACnetStackEventNotificationParameters() {
    Clear();
}

void BACnetStackEventNotificationParameters::Set(const BACnetStackEventNotificationParameters* source) {
    Clear();
    if (source == nullptr) {
        BACNET_LOG_ERROR_IN("Set", "%s", kMissingSourceText);
        return;
    }
    if (source != this) {
        CopyFrom(*source);
    }
}

void BACnetStackEventNotificationParameters::Set(std::uint16_t objectType, std::uint32_t objectInstance,
                                                 std::time_t time, std::uint32_t notificationClass,
                                                 std::uint16_t eventType, std::uint8_t notifyType,
                                                 std::uint16_t toState, const std::string& messageText,
                                                 std::uint8_t messageCharacterSet, std::int32_t utcOffset) {
    Clear();
    eventObjectType_ = objectType;
    eventObjectInstance_ = objectInstance;
    timeStamp_.SetDatetime(time, utcOffset);
    notificationClass_ = notificationClass;
    eventType_ = eventType;
    notifyType_ = notifyType;
    toState_ = toState;
    messageText_ = messageText;
    messageCharacterSet_ = messageCharacterSet;
}

void BACnetStackEventNotificationParameters::Clear() {
    eventObjectType_ = 0;
    eventObjectInstance_ = 0;
    timeStamp_.Reset();
    notificationClass_ = 0;
    eventType_ = 0;
    notifyType_ = 0;
    toState_ = 0;
    messageText_.clear();
    messageCharacterSet_ = 0;
    fromStatePresent_ = false;
    fromState_ = 0;
    eventValues_.reset();
}

void BACnetStackEventNotificationParameters::SetEventValuesAndTakeControl(
    BACnetNotificationParametersBase* eventValues) {
    eventValues_.reset(eventValues);
}

void BACnetStackEventNotificationParameters::CopyFrom(const BACnetStackEventNotificationParameters& source) {
    eventObjectType_ = source.eventObjectType_;
    eventObjectInstance_ = source.eventObjectInstance_;
    timeStamp_ = source.timeStamp_;
    notificationClass_ = source.notificationClass_;
    eventType_ = source.eventType_;
    notifyType_ = source.notifyType_;
    toState_ = source.toState_;
    messageText_ = source.messageText_;
    messageCharacterSet_ = source.messageCharacterSet_;
    fromStatePresent_ = source.fromStatePresent_;
    fromState_ = source.fromState_;
    if (source.eventValues_ != nullptr) {
        eventValues_.reset(source.eventValues_->Clone());
    }
}

}  // namespace ZyrBACnetStack
