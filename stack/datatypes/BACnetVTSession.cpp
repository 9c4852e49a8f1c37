#include "stack/datatypes/BACnetVTSession.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetVTSession::BACnetVTSession() {
    BACnetVTSession::Reset();
}

std::uint16_t BACnetVTSession::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Application(localVtSessionId_, "Failed to decode local-vt-session-id") ||
        !decoder.Application(remoteVtSessionId_, "Failed to decode remote-vt-session-id") ||
        !decoder.Application(remoteVtAddress_, "Failed to decode remote-vt-address")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetVTSession::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetVTSession object") ||
        !encoder.Plain(localVtSessionId_, "Failed to encode local-vt-session-id", Record::kKeepMemberRecord) ||
        !encoder.Plain(remoteVtSessionId_, "Failed to encode remote-vt-session-id", Record::kKeepMemberRecord) ||
        !encoder.Plain(remoteVtAddress_, "Failed to encode remote-vt-address", Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetVTSession::GetEncodedLength() const {
    return static_cast<std::uint16_t>(localVtSessionId_.GetEncodedLength() + remoteVtSessionId_.GetEncodedLength() +
                                      remoteVtAddress_.GetEncodedLength());
}

void BACnetVTSession::Reset() {
    localVtSessionId_.Reset();
    remoteVtSessionId_.Reset();
    remoteVtAddress_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetVTSession::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && localVtSessionId_.IsEqual(&same->localVtSessionId_) &&
           remoteVtSessionId_.IsEqual(&same->remoteVtSessionId_) && remoteVtAddress_.IsEqual(&same->remoteVtAddress_);
}

bool BACnetVTSession::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &localVtSessionId_, "LocalVtSessionId", kNoContextTag, "");
    RenderableValue::AddElement(elements, &remoteVtSessionId_, "RemoteVtSessionId", kNoContextTag, "");
    RenderableValue::AddElement(elements, &remoteVtAddress_, "RemoteVtAddress", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
