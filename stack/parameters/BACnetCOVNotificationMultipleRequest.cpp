#include "stack/parameters/BACnetCOVNotificationMultipleRequest.h"

#include "stack/parameters/BACnetCOVNotificationRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetObjectType.h"

#include <ctime>

namespace ZyrBACnetStack {

bool BACnetCOVNotificationMultipleRequest::SetCOVNotificationMultipleRequest(std::uint32_t subscriberProcessIdentifier,
                                                                             std::uint32_t initiatingDeviceInstance,
                                                                             std::uint32_t timeRemaining,
                                                                             bool hasTimestamp, std::uint64_t timestamp,
                                                                             std::int32_t utcOffsetMinutes) {
    BACnetPrimitiveObjectIdentifier device;
    if (!SetObjectIdentifierMember(device, BACnetObjectType::kDevice, initiatingDeviceInstance, kDeviceIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the initiating device identifier");
        return false;
    }
    BACnetDateTime moment;
    if (hasTimestamp && !moment.DateTimeFromTimeT(static_cast<std::time_t>(timestamp), utcOffsetMinutes)) {
        BACNET_LOG_ERROR("Failed to set the timestamp");
        return false;
    }
    processIdentifier_.SetValue(subscriberProcessIdentifier);
    processIdentifier_.SetContextTag(kProcessIdentifierTag);
    deviceIdentifier_ = device;
    timeRemaining_.SetValue(timeRemaining);
    timeRemaining_.SetContextTag(kTimeRemainingTag);
    timestamp_.Reset();
    if (hasTimestamp) {
        timestamp_ = moment;
        timestamp_.SetContextTag(kTimestampTag);
    }
    return true;
}

bool BACnetCOVNotificationMultipleRequest::InsertCovNotificationAndTakeControl(BACnetCovNotification* notification) {
    if (!notifications_.InsertAndTakeControl(notification)) {
        delete notification;
        return false;
    }
    notifications_.SetContextTag(kNotificationsTag);
    return true;
}

void BACnetCOVNotificationMultipleRequest::Reset() {
    processIdentifier_.Reset();
    deviceIdentifier_.Reset();
    timeRemaining_.Reset();
    timestamp_.Reset();
    notifications_.Reset();
    // An empty list is still a list to encode.
    notifications_.SetValid(true);
    notifications_.SetContextTag(kNotificationsTag);
}

std::uint16_t BACnetCOVNotificationMultipleRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                           BACnetStackErrorContainer* errorContainer,
                                                           const char* /*className*/) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeNotificationHead(decoder, processIdentifier_, deviceIdentifier_)) {
        return 0;
    }
    if (!decoder.Required(timeRemaining_, kTimeRemainingTag, "Failed to decode timeRemaining")) {
        return 0;
    }
    BACnetTag next;
    const bool stamped = decoder.PeekTag(next) && next.IsContextTag(kTimestampTag);
    if (stamped && !decoder.Required(timestamp_, kTimestampTag, nullptr)) {
        BACNET_LOG_ERROR("timestamp is present but malformed");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Required(notifications_, kNotificationsTag, "Failed to decode listOfCovNotifications")) {
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetCOVNotificationMultipleRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                           BACnetStackErrorContainer* errorContainer,
                                                           const char* /*className*/) const {
    constexpr auto kKeep = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) ||
        !encoder.Context(processIdentifier_, kProcessIdentifierTag, "Failed to encode subscriberProcessIdentifier",
                         kKeep) ||
        !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag, "Failed to encode initiatingDeviceIdentifier",
                         kKeep) ||
        !encoder.Context(timeRemaining_, kTimeRemainingTag, "Failed to encode timeRemaining", kKeep) ||
        (HasTimestamp() && !encoder.Context(timestamp_, kTimestampTag, "Failed to encode timestamp", kKeep)) ||
        !encoder.Context(notifications_, kNotificationsTag, "Failed to encode listOfCovNotifications", kKeep)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCOVNotificationMultipleRequest::GetEncodedLength() const {
    std::uint32_t length = 2U + processIdentifier_.GetEncodedLength() + deviceIdentifier_.GetEncodedLength() +
                           timeRemaining_.GetEncodedLength() + notifications_.GetEncodedLength();
    if (HasTimestamp()) {
        length += 2U + timestamp_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

bool BACnetCOVNotificationMultipleRequest::IsEqual(const BACnetCOVNotificationMultipleRequest& other) const {
    return processIdentifier_.IsEqual(&other.processIdentifier_) &&
           deviceIdentifier_.IsEqual(&other.deviceIdentifier_) && timeRemaining_.IsEqual(&other.timeRemaining_) &&
           IsSameOptionalMember(timestamp_, other.timestamp_) && notifications_.IsEqual(&other.notifications_);
}

void BACnetCOVNotificationMultipleRequest::AddElements(RenderableElementList& elements) const {
    AddContextElement(elements, processIdentifier_, "SubscriberProcessIdentifier", kProcessIdentifierTag);
    AddContextElement(elements, deviceIdentifier_, "InitiatingDeviceIdentifier", kDeviceIdentifierTag);
    AddContextElement(elements, timeRemaining_, "TimeRemaining", kTimeRemainingTag);
    if (HasTimestamp()) {
        AddContextElement(elements, timestamp_, "Timestamp", kTimestampTag);
    }
    AddContextElement(elements, notifications_, "ListOfCovNotifications", kNotificationsTag);
}

}  // namespace ZyrBACnetStack
