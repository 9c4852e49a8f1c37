#include "stack/app/BACnetAbortPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kServerBit = 0x01;

}  // namespace

BACnetAbortPDU::BACnetAbortPDU(std::uint32_t abortReason, bool server, std::uint8_t invokeId)
    : server_(server), invokeId_(invokeId), abortReason_(abortReason) {
    SetValid(true);
}

std::uint16_t BACnetAbortPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Buffer does not have enough bytes to decode a proper Abort message",
                            "Invalid parameters ", "Invalid pdu type ", "Reserved bit set in Abort-PDU initial octet"};
    if (!CheckDecodeHeader(buffer, length, kLength, 0x0E, texts)) {
        return 0;
    }
    std::uint16_t offset = kLength;
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    server_ = (buffer[0] & kServerBit) != 0;
    invokeId_ = buffer[1];
    abortReason_ = buffer[2];
    SetValid(true);
    return offset;
}

std::uint16_t BACnetAbortPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kLength, errorContainer, BACNET_LOG_SITE,
                         "Invalid abort pdu object", "Not enough space to encode this object")) {
        return 0;
    }
    buffer[0] = FirstOctet(server_ ? kServerBit : 0);
    buffer[1] = invokeId_;
    buffer[2] = static_cast<std::uint8_t>(abortReason_);
    return kLength;
}

BACnetPDU* BACnetAbortPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetAbortPDU(*this);
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetAbortPDU");
    }
    return clone;
}

void BACnetAbortPDU::Reset() {
    server_ = false;
    invokeId_ = 0;
    abortReason_ = 0;
    BACnetPDU::Reset();
}

bool BACnetAbortPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["server"] = FlagText(server_);
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["abortReason"] = BACnetPrimitiveENUM::EnumValueToString(abortReason_, AbortReasonNames());
    return true;
}

}  // namespace ZyrBACnetStack
