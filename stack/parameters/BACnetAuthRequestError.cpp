#include "stack/parameters/BACnetAuthRequestError.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/enums/BACnetServiceNames.h"

namespace ZyrBACnetStack {

BACnetAuthRequestError::BACnetAuthRequestError() {
    BACnetAuthRequestError::Reset();
}

void BACnetAuthRequestError::Reset() {
    BACnetErrorBase::Reset();
    details_.Reset();
    SetErrorChoice(BACnetConfirmedServiceChoice::kAuthRequest);
}

std::uint16_t BACnetAuthRequestError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    Reset();
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        BACNET_LOG_ERROR("Error decoding the error");
        return 0;
    }
    BACnetMemberDecoder decoder(buffer + used, static_cast<std::uint16_t>(length - used), errorContainer,
                                BACNET_LOG_SITE);
    if (decoder.Remaining() != 0 &&
        !decoder.Optional(details_, kDetailsTag, "Error decoding optional errorDetails (present but malformed)")) {
        SetValid(false);
        return 0;
    }
    return static_cast<std::uint16_t>(used + decoder.Consumed());
}

std::uint16_t BACnetAuthRequestError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        return 0;
    }
    if (!HasErrorDetails()) {
        return used;
    }
    BACnetMemberEncoder encoder(buffer + used, static_cast<std::uint16_t>(capacity - used), errorContainer,
                                BACNET_LOG_SITE);
    if (!encoder.Context(details_, kDetailsTag, "Error encoding errorDetails for context=1",
                         BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        return 0;
    }
    return static_cast<std::uint16_t>(used + encoder.Written());
}

std::uint16_t BACnetAuthRequestError::GetEncodedLength() const {
    const std::uint16_t details = HasErrorDetails() ? details_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(BACnetErrorBase::GetEncodedLength() + 2 + details);
}

bool BACnetAuthRequestError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && BACnetErrorBase::IsEqual(other) && IsSameOptionalMember(details_, same->details_);
}

bool BACnetAuthRequestError::GetElements(RenderableElementList& elements) const {
    BACnetErrorBase::GetElements(elements);
    if (HasErrorDetails()) {
        AddContextElement(elements, details_, "ErrorDetails", kDetailsTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
