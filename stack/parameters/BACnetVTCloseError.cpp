#include "stack/parameters/BACnetVTCloseError.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetServiceNames.h"

#include <algorithm>

namespace ZyrBACnetStack {

BACnetVTCloseError::BACnetVTCloseError() {
    BACnetVTCloseError::Reset();
}

void BACnetVTCloseError::Reset() {
    BACnetErrorBase::Reset();
    sessions_.clear();
    SetErrorChoice(BACnetConfirmedServiceChoice::kVtClose);
}

void BACnetVTCloseError::AddSessionIdentifier(std::uint32_t session) {
    sessions_.emplace_back(session);
}

std::uint16_t BACnetVTCloseError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    Reset();
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        BACNET_LOG_ERROR("Failed to decode errorType");
        return 0;
    }
    BACnetStackErrorContainer listErrors;
    BACnetMemberDecoder decoder(buffer + used, static_cast<std::uint16_t>(length - used), &listErrors, BACNET_LOG_SITE);
    BACnetTag tag;
    if (!decoder.PeekTag(tag) || !tag.IsOpeningTag(kSessionsTag) || !decoder.Advance(tag.GetEncodedLength())) {
        return used;
    }
    std::vector<BACnetPrimitiveUINT> sessions;
    while (decoder.PeekTag(tag) && !tag.IsClosingTag(kSessionsTag)) {
        BACnetPrimitiveUINT session;
        if (!decoder.Application(session, nullptr)) {
            return used;
        }
        sessions.push_back(session);
    }
    if (!tag.IsClosingTag(kSessionsTag) || !decoder.Advance(tag.GetEncodedLength())) {
        return used;
    }
    sessions_ = std::move(sessions);
    return static_cast<std::uint16_t>(used + decoder.Consumed());
}

std::uint16_t BACnetVTCloseError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        BACNET_LOG_ERROR("Unable to encode the error");
        return 0;
    }
    if (sessions_.empty()) {
        return used;
    }
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    constexpr const char* kFailure = "Unable to encode the listOfVtSessionIdentifiers";
    BACnetMemberEncoder encoder(buffer + used, static_cast<std::uint16_t>(capacity - used), errorContainer,
                                BACNET_LOG_SITE);
    if (!encoder.Bracket(kSessionsTag, true, kFailure)) {
        return 0;
    }
    for (const BACnetPrimitiveUINT& session : sessions_) {
        if (!encoder.Plain(session, kFailure, kRecord)) {
            return 0;
        }
    }
    if (!encoder.Bracket(kSessionsTag, false, kFailure)) {
        return 0;
    }
    return static_cast<std::uint16_t>(used + encoder.Written());
}

std::uint16_t BACnetVTCloseError::GetEncodedLength() const {
    std::uint16_t length = static_cast<std::uint16_t>(BACnetErrorBase::GetEncodedLength() + 2);
    if (!sessions_.empty()) {
        length = static_cast<std::uint16_t>(length + 2);
    }
    for (const BACnetPrimitiveUINT& session : sessions_) {
        length = static_cast<std::uint16_t>(length + session.GetEncodedLength());
    }
    return length;
}

bool BACnetVTCloseError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && BACnetErrorBase::IsEqual(other) &&
           std::equal(sessions_.begin(), sessions_.end(), same->sessions_.begin(), same->sessions_.end(),
                      [](const BACnetPrimitiveUINT& a, const BACnetPrimitiveUINT& b) { return a.IsEqual(&b); });
}

bool BACnetVTCloseError::GetElements(RenderableElementList& elements) const {
    BACnetErrorBase::GetElements(elements);
    for (const BACnetPrimitiveUINT& session : sessions_) {
        RenderableValue::AddElement(elements, &session, "ListOfVtSessionIdentifiers", kSessionsTag, "context");
    }
    return true;
}

}  // namespace ZyrBACnetStack
