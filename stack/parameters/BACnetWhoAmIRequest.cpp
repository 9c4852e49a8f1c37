#include "stack/parameters/BACnetWhoAmIRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

void BACnetWhoAmIRequest::Reset() {
    BACnetObjectBase::Reset();
    identity_.Reset();
}

std::uint16_t BACnetWhoAmIRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!identity_.Decode(decoder, "Who-Am-I")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetWhoAmIRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetWhoAmIRequest object") || !identity_.Encode(encoder)) {
        return 0;
    }
    return encoder.Written();
}

bool BACnetWhoAmIRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && identity_.IsEqual(same->identity_);
}

bool BACnetWhoAmIRequest::GetElements(RenderableElementList& elements) const {
    identity_.AddElements(elements);
    return true;
}

}  // namespace ZyrBACnetStack
