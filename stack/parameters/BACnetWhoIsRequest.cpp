#include "stack/parameters/BACnetWhoIsRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"

namespace ZyrBACnetStack {

namespace {

constexpr BACnetDeviceInstanceRange::RefusalTexts kRangeRefusals = {
    "Only one limit was provided.  Either both must be provided or neither.",
    "Who-Is limit exceeds the 22-bit device instance maximum",
    "Who-Is low limit exceeds high limit",
};

}  // namespace

BACnetWhoIsRequest::BACnetWhoIsRequest() {
    BACnetWhoIsRequest::Reset();
}

BACnetWhoIsRequest::BACnetWhoIsRequest(std::uint32_t lowLimit, std::uint32_t highLimit) : BACnetWhoIsRequest() {
    if (!SetDeviceInstanceRangeLimits(lowLimit, highLimit)) {
        BACNET_LOG_ERROR("Failed to set the device instance range limits");
    }
}

BACnetWhoIsRequest::BACnetWhoIsRequest(const BACnetWhoIsRequest& other) : BACnetValue(other) {
    CopyFrom(other);
}

BACnetWhoIsRequest& BACnetWhoIsRequest::operator=(const BACnetWhoIsRequest& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

void BACnetWhoIsRequest::CopyFrom(const BACnetWhoIsRequest& other) {
    range_.Reset();
    std::uint32_t lowLimit = 0;
    std::uint32_t highLimit = 0;
    if (other.GetDeviceInstanceRangeLimits(lowLimit, highLimit) && !SetDeviceInstanceRangeLimits(lowLimit, highLimit)) {
        BACNET_LOG_ERROR("Failed to set the device instance range limits");
    }
    SetValid(other.IsValid());
}

bool BACnetWhoIsRequest::SetDeviceInstanceRangeLimits(std::uint32_t lowLimit, std::uint32_t highLimit) {
    if (!range_.Set(lowLimit, highLimit, kLogScope)) {
        return false;
    }
    SetValid(true);
    return true;
}

void BACnetWhoIsRequest::Reset() {
    BACnetObjectBase::Reset();
    range_.Reset();
}

std::uint16_t BACnetWhoIsRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    if (length == 0) {
        SetValid(true);
        return 0;
    }
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!range_.Decode(decoder)) {
        return 0;
    }
    if (!range_.AcceptDecoded(BACNET_LOG_SITE, kRangeRefusals)) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetWhoIsRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    // A Who-Is without limits writes nothing, so it needs no room either: at
    // the end of a buffer of exactly the PDU's size it is no refusal.
    if (buffer != nullptr && IsValid() && !range_.HasBoth()) {
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetWhoIsRequest object") || !range_.Encode(encoder)) {
        return 0;
    }
    return encoder.Written();
}

bool BACnetWhoIsRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && range_.IsEqual(same->range_);
}

bool BACnetWhoIsRequest::GetElements(RenderableElementList& elements) const {
    if (!range_.HasBoth()) {
        return false;
    }
    range_.AddElements(elements);
    return true;
}

}  // namespace ZyrBACnetStack
