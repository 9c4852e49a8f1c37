/*
 * Holds, decodes, encodes, compares and renders the four parameters of an I-Am. Decode and Encode
 * walk the members in the same fixed order, which is what identifies them on the wire, since an
 * application tag carries a datatype and no member name. Both stop at the first member that fails
 * and return 0. The constructor with values and Decode mark the request valid once all four
 * members are in place.
 */
#include "stack/services/BACnetIAmRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetObjectType.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Shared by the four members in Encode, so that a failure is treated alike for each.
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

// The qualified name makes plain that this class's Reset runs; virtual dispatch does not reach a
// derived class during construction.
BACnetIAmRequest::BACnetIAmRequest() {
    BACnetIAmRequest::Reset();
}

BACnetIAmRequest::BACnetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                                   std::uint32_t segmentationSupported, std::uint16_t vendorIdentifier) {
    BACnetIAmRequest::Reset();
    // The chain stops at the first refused value. If the device instance is refused, the other
    // three stay as Reset left them and the request is marked invalid.
    const bool set = deviceIdentifier_.SetValue(BACnetObjectType::kDevice, deviceInstance) &&
                     maxApduLengthAccepted_.SetValue(maxApduLengthAccepted) &&
                     segmentationSupported_.SetValue(segmentationSupported) &&
                     vendorIdentifier_.SetValue(vendorIdentifier);
    SetValid(set);
}

// Clears the members and the base part together, so Decode can reuse an object without keeping
// values of an earlier message.
void BACnetIAmRequest::Reset() {
    deviceIdentifier_.Reset();
    maxApduLengthAccepted_.Reset();
    segmentationSupported_.Reset();
    vendorIdentifier_.Reset();
    BACnetObjectBase::Reset();
}

std::uint16_t BACnetIAmRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Comes after the argument check, so bad arguments leave the former value in place, while a
    // failed decode does not.
    Reset();
    if (!members.Application(deviceIdentifier_, "Failed to decode iAmDeviceIdentifier") ||
        !members.Application(maxApduLengthAccepted_, "Failed to decode maxAPDULengthAccepted") ||
        !members.Application(segmentationSupported_, "Failed to decode segmentationSupported") ||
        !members.Application(vendorIdentifier_, "Failed to decode vendorID")) {
        return 0;
    }
    // Reached with all four members decoded. An earlier return can leave some of them filled, so a
    // caller must go by the result and not by single members.
    SetValid(true);
    return members.Consumed();
}

// A failure part-way can leave earlier members in the buffer, so its content counts only with a
// nonzero result.
std::uint16_t BACnetIAmRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetIAmRequest object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Plain(deviceIdentifier_, "Failed to encode iAmDeviceIdentifier", kKeepRecord) ||
        !members.Plain(maxApduLengthAccepted_, "Failed to encode maxAPDULengthAccepted", kKeepRecord) ||
        !members.Plain(segmentationSupported_, "Failed to encode segmentationSupported", kKeepRecord) ||
        !members.Plain(vendorIdentifier_, "Failed to encode vendorID", kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

// Adds up the same members that Encode writes, with no enclosing tags; a member added there must
// be added here too.
std::uint16_t BACnetIAmRequest::GetEncodedLength() const {
    return static_cast<std::uint16_t>(deviceIdentifier_.GetEncodedLength() + maxApduLengthAccepted_.GetEncodedLength() +
                                      segmentationSupported_.GetEncodedLength() + vendorIdentifier_.GetEncodedLength());
}

bool BACnetIAmRequest::IsEqual(const BACnetObjectBase* other) const {
    // Null here means the two cannot be compared as the same datatype, and it is tested before a
    // member is read.
    const auto* request = AsSameDatatype(*this, other);
    return request != nullptr && request->deviceIdentifier_.IsEqual(&deviceIdentifier_) &&
           request->maxApduLengthAccepted_.IsEqual(&maxApduLengthAccepted_) &&
           request->segmentationSupported_.IsEqual(&segmentationSupported_) &&
           request->vendorIdentifier_.IsEqual(&vendorIdentifier_);
}

// Lists the members in wire order and without a context tag, as they are application-tagged.
bool BACnetIAmRequest::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    RenderableValue::AddElement(elements, &deviceIdentifier_, "IAmDeviceIdentifier", kNoTag, {});
    RenderableValue::AddElement(elements, &maxApduLengthAccepted_, "MaxAPDULengthAccepted", kNoTag, {});
    RenderableValue::AddElement(elements, &segmentationSupported_, "SegmentationSupported", kNoTag, {});
    RenderableValue::AddElement(elements, &vendorIdentifier_, "VendorID", kNoTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
