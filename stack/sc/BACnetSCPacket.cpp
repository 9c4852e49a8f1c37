#include "stack/sc/BACnetSCPacket.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <new>

namespace ZyrBACnetStack {

BACnetSCPacket::BACnetSCPacket() {
    SetMaxApduLength(kDefaultMaxApduLength);
}

BACnetSCPacket::~BACnetSCPacket() = default;

void BACnetSCPacket::Reset() {
    BACnetPacket::Reset();
    message_.reset();
    npduOnly_ = false;
    SetMaxApduLength(kDefaultMaxApduLength);
}

BACnetPacket* BACnetSCPacket::Clone() const {
    auto* copy = new (std::nothrow) BACnetSCPacket();
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetSCPacket");
        return nullptr;
    }
    const bool copied = CopyInto(*copy);
    copy->SetValid(copied && IsValid());
    copy->SetDecodedNPDULength(0);
    copy->SetMaxApduLength(kDefaultMaxApduLength);
    return copy;
}

std::uint16_t BACnetSCPacket::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    // A packet that decodes message after message keeps a message object of
    // the same class instead of making a new one; its Decode resets it.
    std::unique_ptr<BACnetSCBVLL> reused;
    if (message_ != nullptr && message_->GetBvlcFunction() == buffer[0]) {
        reused = std::move(message_);
    }
    Reset();
    message_ =
        reused != nullptr ? std::move(reused) : std::unique_ptr<BACnetSCBVLL>(BACnetSCBVLL::BvllFactory(buffer[0]));
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("Could not create SC BVLL, Out of memory");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
        return 0;
    }
    const std::uint16_t consumed = message_->Decode(buffer, length, errorContainer);
    if (consumed == 0) {
        BACNET_LOG_ERROR("Unable to decode the SC BVLL");
        message_.reset();
        return 0;
    }
    if (message_->GetBvlcFunction() != BACnetSCBVLL::kEncapsulatedNpdu) {
        SetValid(true);
        return consumed;
    }
    return DecodeEncapsulatedNpdu(buffer, length, consumed, errorContainer);
}

std::uint16_t BACnetSCPacket::DecodeEncapsulatedNpdu(const std::uint8_t* buffer, std::uint16_t length,
                                                     std::uint16_t header, BACnetStackErrorContainer* errorContainer) {
    const std::uint8_t* npdu = buffer + header;
    const auto rest = static_cast<std::uint16_t>(length - header);
    const std::uint16_t decoded = BACnetPacket::Decode(npdu, rest, errorContainer);
    if (decoded != 0) {
        if (GetDecodedNPDULength() != 0) {
            SetDecodedNPDULength(static_cast<std::uint16_t>(GetDecodedNPDULength() + header));
        }
        SetValid(true);
        return static_cast<std::uint16_t>(header + decoded);
    }
    if (!allowNpduOnlyDecode_) {
        BACNET_LOG_ERROR_IN("Decode", "Unable to decode the rest of the packet");
        return 0;
    }
    // Keep the NPDU alone; the APDU stays in the message for whoever relays it.
    ClearRecord(errorContainer);
    delete ReleaseAPDU();
    const std::uint16_t npduLength = rest == 0 ? 0 : DecodeNPDU(npdu, rest, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR_IN("Decode", "Unable to decode the rest of the packet");
        return 0;
    }
    const bool apduFollows = !GetNPDU().IsNetworkLayerMessage() && header + npduLength < length;
    if (!GetNPDU().IsNetworkLayerMessage() && !apduFollows) {
        // An NPDU that carries neither a network-layer message nor an APDU
        // would encode to nothing.
        BACNET_LOG_ERROR_IN("Decode", "Truncated PDU - no APDU bytes after the NPDU");
        BACNET_LOG_ERROR_IN("Decode", "Unable to decode the rest of the packet");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetDecodedNPDULength(apduFollows ? static_cast<std::uint16_t>(header + npduLength) : 0);
    npduOnly_ = true;
    SetValid(true);
    return length;
}

std::uint16_t BACnetSCPacket::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("BACnetSCBvll does not exist");
        return 0;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR("Invalid object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t header = message_->Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the SC BVLL");
        return 0;
    }
    if (message_->GetBvlcFunction() != BACnetSCBVLL::kEncapsulatedNpdu) {
        return header;
    }
    const std::uint16_t rest =
        header < capacity
            ? BACnetPacket::Encode(buffer + header, static_cast<std::uint16_t>(capacity - header), errorContainer)
            : 0;
    if (rest == 0) {
        BACNET_LOG_ERROR("Unable to encode the rest of the packet");
        return 0;
    }
    return static_cast<std::uint16_t>(header + rest);
}

bool BACnetSCPacket::GetElements(RenderableElementList& elements) const {
    const bool message = message_ != nullptr && message_->GetElements(elements);
    const bool packet = BACnetPacket::GetElements(elements);
    return message || packet;
}

}  // namespace ZyrBACnetStack
