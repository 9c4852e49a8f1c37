#include "stack/network/BACnetIPPacket.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/network/BACnetBVLLNpduMessages.h"
#include "stack/network/BACnetPDU.h"

#include <new>

namespace ZyrBACnetStack {

BACnetIPPacket::BACnetIPPacket() {
    SetMaxApduLength(kMaxApduLength);
}

BACnetIPPacket::~BACnetIPPacket() = default;

std::uint16_t BACnetIPPacket::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, nullptr, true, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetIPPacket::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                           const std::vector<BACnetNetworkDevice*>& devices,
                                                           BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, &devices, false, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetIPPacket::DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                                         const std::vector<BACnetNetworkDevice*>* devices, bool reset,
                                         BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (reset) {
        Reset();
    }
    const std::uint16_t header = bvll_.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_AT(site, "Unable to decode the BVLL");
        return 0;
    }
    std::uint16_t decoded = header;
    if (bvll_.HasNPDU()) {
        const auto* rest = buffer + header;
        const auto restLength = static_cast<std::uint16_t>(bvll_.GetLength() - header);
        const std::uint16_t inner =
            devices != nullptr ? BACnetPacket::DecodeUsingSupportedServices(rest, restLength, *devices, errorContainer)
                               : BACnetPacket::Decode(rest, restLength, errorContainer);
        if (inner == 0) {
            BACNET_LOG_ERROR_AT(site, "Unable to decode the rest of the packet");
            return 0;
        }
        SetDecodedNPDULength(static_cast<std::uint16_t>(GetDecodedNPDULength() + header));
        decoded = static_cast<std::uint16_t>(decoded + inner);
    }
    SetValid(true);
    return decoded;
}

std::uint16_t BACnetIPPacket::DecodeBVLL(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    bvll_.Reset();
    const std::uint16_t header = bvll_.DecodeFrameHeader(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("Unable to decode the BVLL");
    }
    return header;
}

std::uint16_t BACnetIPPacket::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, IsValid(), "Invalid object", errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    if (!bvll_.HasNPDU() || npduInBvll_) {
        const std::uint16_t written = bvll_.Encode(buffer, capacity, errorContainer);
        if (written == 0) {
            BACNET_LOG_ERROR("Error occurred while encoding the BVLL");
        }
        return written;
    }
    const std::uint16_t header = bvll_.GetFunction() == BACnetBVLCFunction::kForwardedNPDU
                                     ? BACnetForwardedNPDU::kHeaderLength
                                     : BACnetBVLLBase::kHeaderLength;
    if (capacity < header) {
        BACNET_LOG_ERROR("Not enough space to reserve the BVLL header");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t inner =
        BACnetPacket::Encode(buffer + header, static_cast<std::uint16_t>(capacity - header), errorContainer);
    if (inner == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the rest of the packet");
        return 0;
    }
    bvll_.SetNPDULength(inner);
    if (bvll_.EncodeHeader(buffer, header, errorContainer) == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the BVLL");
        return 0;
    }
    return static_cast<std::uint16_t>(header + inner);
}

BACnetPacket* BACnetIPPacket::Clone() const {
    auto* copy = new (std::nothrow) BACnetIPPacket();
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetIPPacket");
        return nullptr;
    }
    if (bvll_.IsValid()) {
        copy->bvll_ = bvll_;
    }
    copy->npduInBvll_ = npduInBvll_;
    copy->SetMaxApduLength(GetMaxApduLength());
    copy->SetRouted(IsRouted());
    copy->SetValid(CopyInto(*copy) && IsValid());
    return copy;
}

void BACnetIPPacket::Reset() {
    BACnetPacket::Reset();
    bvll_.Reset();
    npduInBvll_ = false;
    SetMaxApduLength(kMaxApduLength);
}

bool BACnetIPPacket::GetElements(RenderableElementList& elements) const {
    if (!bvll_.IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, &bvll_, {}, RenderableElement::kNoContextTag, {});
    BACnetPacket::GetElements(elements);
    return true;
}

void BACnetIPPacket::SetBVLL(const BACnetBVLL& bvll) {
    bvll_ = bvll;
    SetValid(true);
}

bool BACnetIPPacket::CopyHeaderInto(BACnetPacket& segment) const {
    auto* ip = dynamic_cast<BACnetIPPacket*>(&segment);
    if (ip != nullptr && bvll_.IsValid()) {
        ip->bvll_ = bvll_;
    }
    return true;
}

}  // namespace ZyrBACnetStack
