#include "stack/parameters/BACnetGetEventInformationRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kLastReceivedTag = 0;

}  // namespace

BACnetGetEventInformationRequest::BACnetGetEventInformationRequest() {
    BACnetGetEventInformationRequest::Reset();
}

void BACnetGetEventInformationRequest::Reset() {
    BACnetObjectBase::Reset();
    lastReceived_.Reset();
    SetValid(true);
}

bool BACnetGetEventInformationRequest::SetLastReceivedObjectIdentifier(std::uint16_t objectType,
                                                                       std::uint32_t instance) {
    if (!lastReceived_.SetValue(objectType, instance)) {
        return false;
    }
    lastReceived_.SetContextTag(kLastReceivedTag);
    return true;
}

std::uint16_t BACnetGetEventInformationRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                       BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (buffer == nullptr) {
        decoder.CheckArguments("invalid parameters");
        return 0;
    }
    Reset();
    if (length == 0) {
        return 0;
    }
    if (!decoder.Optional(lastReceived_, kLastReceivedTag, "lastReceivedObjectIdentifier is present but malformed")) {
        SetValid(false);
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetGetEventInformationRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                       BACnetStackErrorContainer* errorContainer) const {
    // Without the member the request is complete in no octets, which need
    // no room.
    if (IsValid() && !HasLastReceivedObjectIdentifier()) {
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetGetEventInformationRequest object") ||
        !encoder.Context(lastReceived_, kLastReceivedTag, "Failed to encode lastReceivedObjectIdentifier",
                         BACnetMemberEncoder::FailureRecord::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetGetEventInformationRequest::GetEncodedLength() const {
    return HasLastReceivedObjectIdentifier() ? lastReceived_.GetEncodedLength() : 0;
}

bool BACnetGetEventInformationRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(lastReceived_, same->lastReceived_);
}

bool BACnetGetEventInformationRequest::GetElements(RenderableElementList& elements) const {
    if (HasLastReceivedObjectIdentifier()) {
        AddContextElement(elements, lastReceived_, "LastReceivedObjectIdentifier", kLastReceivedTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
