#include "stack/app/BACnetSimpleACKPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Confirmed service choices run from 0 to 34.
constexpr std::uint8_t kLargestServiceChoice = BACnetConfirmedServiceChoice::kAuthRequest;

}  // namespace

BACnetSimpleACKPDU::BACnetSimpleACKPDU(std::uint32_t serviceChoice, std::uint8_t invokeId) {
    SetSimpleAck(serviceChoice, invokeId);
}

bool BACnetSimpleACKPDU::SetSimpleAck(std::uint32_t serviceChoice, std::uint8_t invokeId) {
    serviceChoice_ = serviceChoice;
    invokeId_ = invokeId;
    SetValid(true);
    return true;
}

std::uint16_t BACnetSimpleACKPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Buffer does not have enough bytes to decode a proper Simple Ack message",
                            "Invalid parameters ", "Invalid pdu type", "Reserved bits set in Simple-ACK initial octet"};
    if (!CheckDecodeHeader(buffer, length, kLength, 0x0F, texts)) {
        return 0;
    }
    if (buffer[2] > kLargestServiceChoice) {
        BACNET_LOG_ERROR("Invalid confirmed service ack choice=[%s]",
                         BACnetLogName::ConfirmedService(buffer[2]).Text());
        return 0;
    }
    std::uint16_t offset = kLength;
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    SetSimpleAck(buffer[2], buffer[1]);
    return offset;
}

std::uint16_t BACnetSimpleACKPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kLength, errorContainer, BACNET_LOG_SITE,
                         "Invalid simpleAck pdu object", "Not enough space to encode this object")) {
        return 0;
    }
    buffer[0] = FirstOctet(0);
    buffer[1] = invokeId_;
    buffer[2] = static_cast<std::uint8_t>(serviceChoice_);
    return kLength;
}

BACnetPDU* BACnetSimpleACKPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetSimpleACKPDU(*this);
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetSimpleACKPDU");
    }
    return clone;
}

void BACnetSimpleACKPDU::Reset() {
    invokeId_ = 0;
    serviceChoice_ = 0;
    BACnetPDU::Reset();
}

bool BACnetSimpleACKPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["serviceAckChoice"] = BACnetPrimitiveENUM::EnumValueToString(serviceChoice_, ConfirmedServiceNames());
    return true;
}

}  // namespace ZyrBACnetStack
