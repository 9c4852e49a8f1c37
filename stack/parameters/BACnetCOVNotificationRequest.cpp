/*
 * Fills, decodes, encodes, measures, compares and renders the five context-tagged members of a COV
 * notification body. Decode and Encode each run the members through one helper object in tag order
 * 0 to 4, and the first member that fails ends the operation with a result of 0. Set writes the
 * scalar members and InsertPropertyValueAndTakeControl the list, so the two can be called in
 * either order. Decode starts with a Reset and therefore replaces whatever either of them stored.
 */
#include "stack/parameters/BACnetCOVNotificationRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

// Takes the decoder by reference, so its position moves past tags 0 and 1 and the caller goes on
// with tag 2 on the same object. The caller has to stop when this returns false, because one or
// both members may not have been filled.
bool DecodeNotificationHead(BACnetMemberDecoder& decoder, BACnetPrimitiveUINT& processIdentifier,
                            BACnetPrimitiveObjectIdentifier& deviceIdentifier) {
    if (!decoder.Required(processIdentifier, BACnetCOVNotificationRequest::kProcessIdentifierTag,
                          "Failed to decode subscriberProcessIdentifier") ||
        !decoder.Required(deviceIdentifier, BACnetCOVNotificationRequest::kDeviceIdentifierTag,
                          "Failed to decode initiatingDeviceIdentifier")) {
        return false;
    }
    // A well-formed object identifier can name any object type, so the type needs a test of its
    // own. An analog input identifier under tag 1, for example, passes Required above and is
    // refused here.
    if (deviceIdentifier.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "initiatingDeviceIdentifier is not a Device object, objectType=[%s]",
                            BACnetLogName::ObjectType(deviceIdentifier.GetObjectType()).Text());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return false;
    }
    return true;
}

bool BACnetCOVNotificationRequest::Set(std::uint32_t subscriberProcessIdentifier,
                                       std::uint32_t initiatingDeviceInstance, std::uint16_t objectType,
                                       std::uint32_t objectInstance, std::uint32_t timeRemaining) {
    processIdentifier_.SetValue(subscriberProcessIdentifier);
    processIdentifier_.SetContextTag(kProcessIdentifierTag);
    // The type is fixed to Device here, so the caller passes just the instance. The members are
    // written one after the other: if this step fails, the process identifier has already been
    // replaced, while the monitored object and the time remaining keep their old values.
    if (!SetObjectIdentifierMember(deviceIdentifier_, BACnetObjectType::kDevice, initiatingDeviceInstance,
                                   kDeviceIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the initiating device identifier");
        return false;
    }
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the monitored object identifier");
        return false;
    }
    timeRemaining_.SetValue(timeRemaining);
    timeRemaining_.SetContextTag(kTimeRemainingTag);
    return true;
}

bool BACnetCOVNotificationRequest::InsertPropertyValueAndTakeControl(BACnetPropertyValue* value) {
    if (!values_.InsertAndTakeControl(value)) {
        return false;
    }
    // Reached only once the list has taken the value. When the insert is refused, the list's tag
    // is not touched and false tells the caller that the value is still its own to release.
    values_.SetContextTag(kValuesTag);
    return true;
}

void BACnetCOVNotificationRequest::Reset() {
    processIdentifier_.Reset();
    deviceIdentifier_.Reset();
    objectIdentifier_.Reset();
    timeRemaining_.Reset();
    values_.Reset();
    // An empty list is a legal listOfValues, so after being emptied the list is marked valid and
    // tagged at once instead of waiting for a first insert.
    values_.SetValid(true);
    values_.SetContextTag(kValuesTag);
}

std::uint16_t BACnetCOVNotificationRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   const char* /*className*/) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Comes after the argument check, so a call with bad arguments leaves the earlier contents
    // alone. From here on they are gone, and a later failure leaves just the members decoded up to
    // that point.
    Reset();
    if (!DecodeNotificationHead(decoder, processIdentifier_, deviceIdentifier_)) {
        return 0;
    }
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode monitoredObjectIdentifier") ||
        !decoder.Required(timeRemaining_, kTimeRemainingTag, "Failed to decode timeRemaining") ||
        !decoder.Required(values_, kValuesTag, "Failed to decode listOfValues")) {
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetCOVNotificationRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   const char* /*className*/) const {
    constexpr auto kKeep = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The chain stops at the first failure. Members ahead of the failing one may already stand in
    // the buffer, so on a result of 0 its contents must not be used.
    if (!encoder.CheckArguments(true, nullptr) ||
        !encoder.Context(processIdentifier_, kProcessIdentifierTag, "Failed to encode subscriberProcessIdentifier",
                         kKeep) ||
        !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag, "Failed to encode initiatingDeviceIdentifier",
                         kKeep) ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode monitoredObjectIdentifier",
                         kKeep) ||
        !encoder.Context(timeRemaining_, kTimeRemainingTag, "Failed to encode timeRemaining", kKeep) ||
        !encoder.Context(values_, kValuesTag, "Failed to encode listOfValues", kKeep)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCOVNotificationRequest::GetEncodedLength() const {
    // The 2 counts the opening and closing tag 4 around the list, one octet each. With members
    // that add up to 20 octets the result is 22. The unsigned 32-bit sum cannot wrap before the
    // limit below is applied.
    const std::uint32_t length = 2U + processIdentifier_.GetEncodedLength() + deviceIdentifier_.GetEncodedLength() +
                                 objectIdentifier_.GetEncodedLength() + timeRemaining_.GetEncodedLength() +
                                 values_.GetEncodedLength();
    // Caps the length instead of letting the cast cut it: a sum of 70000 gives 65535, where a bare
    // cast would give 4464 and look like a small message.
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

bool BACnetCOVNotificationRequest::IsEqual(const BACnetCOVNotificationRequest& other) const {
    return processIdentifier_.IsEqual(&other.processIdentifier_) &&
           deviceIdentifier_.IsEqual(&other.deviceIdentifier_) && objectIdentifier_.IsEqual(&other.objectIdentifier_) &&
           timeRemaining_.IsEqual(&other.timeRemaining_) && values_.IsEqual(&other.values_);
}

// Every member of the body is required, so all five are added without a presence test, in the
// order in which Encode writes them.
void BACnetCOVNotificationRequest::AddElements(RenderableElementList& elements) const {
    AddContextElement(elements, processIdentifier_, "SubscriberProcessIdentifier", kProcessIdentifierTag);
    AddContextElement(elements, deviceIdentifier_, "InitiatingDeviceIdentifier", kDeviceIdentifierTag);
    AddContextElement(elements, objectIdentifier_, "MonitoredObjectIdentifier", kObjectIdentifierTag);
    AddContextElement(elements, timeRemaining_, "TimeRemaining", kTimeRemainingTag);
    AddContextElement(elements, values_, "ListOfValues", kValuesTag);
}

}  // namespace ZyrBACnetStack
