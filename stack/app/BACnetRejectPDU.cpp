/*
 * Converts a Reject-PDU to and from its three octets and describes it as text for rendering.
 * Decode and the two-argument constructor fill the invoke id and reason and mark the PDU valid,
 * and Encode writes the same two fields back out.
 */
#include "stack/app/BACnetRejectPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <new>

namespace ZyrBACnetStack {

BACnetRejectPDU::BACnetRejectPDU(std::uint32_t rejectReason, std::uint8_t invokeId)
    : invokeId_(invokeId), rejectReason_(rejectReason) {
    SetValid(true);
}

std::uint16_t BACnetRejectPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Buffer does not have enough bytes to decode a proper Reject message",
                            "Invalid parameters ", "Invalid pdu type", "Reserved bits set in Reject-PDU initial octet"};
    // The mask 0x0F selects the low four bits of the first octet, which are reserved: 0x60 has
    // none of them set, 0x61 does.
    if (!CheckDecodeHeader(buffer, length, kLength, 0x0F, texts)) {
        return 0;
    }
    std::uint16_t offset = kLength;
    // The fields are assigned only after this step, so a refused buffer leaves the old invoke id
    // and reason in place.
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    invokeId_ = buffer[1];
    rejectReason_ = buffer[2];
    SetValid(true);
    return offset;
}

std::uint16_t BACnetRejectPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kLength, errorContainer, BACNET_LOG_SITE,
                         "Invalid reject pdu object", "Not enough space to encode this object")) {
        return 0;
    }
    buffer[0] = FirstOctet(0);
    buffer[1] = invokeId_;
    // The reason is held in 32 bits but travels as one octet; Decode yields values from 0 to 255.
    buffer[2] = static_cast<std::uint8_t>(rejectReason_);
    return kLength;
}

BACnetPDU* BACnetRejectPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetRejectPDU(*this);
    if (clone == nullptr) {
        // The caller gets null here and must check for it.
        BACNET_LOG_ERROR("Out of memory when cloning BACnetRejectPDU");
    }
    return clone;
}

void BACnetRejectPDU::Reset() {
    invokeId_ = 0;
    rejectReason_ = 0;
    BACnetPDU::Reset();
}

bool BACnetRejectPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["rejectReason"] = BACnetPrimitiveENUM::EnumValueToString(rejectReason_, RejectReasonNames());
    return true;
}

}  // namespace ZyrBACnetStack
