#include "stack/app/BACnetSegmentACKPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kNegativeAckBit = 0x02;
constexpr std::uint8_t kServerBit = 0x01;
constexpr std::uint8_t kLargestWindowSize = 127;

}  // namespace

BACnetSegmentACKPDU::BACnetSegmentACKPDU(bool negativeAck, bool server, std::uint8_t invokeId,
                                         std::uint8_t sequenceNumber, std::uint8_t actualWindowSize) {
    if (!SetSegmentAck(negativeAck, server, invokeId, sequenceNumber, actualWindowSize)) {
        BACNET_LOG_ERROR("Failed to set the segment ack");
    }
}

bool BACnetSegmentACKPDU::SetActualWindowSize(std::uint8_t actualWindowSize) {
    if (actualWindowSize == 0 || actualWindowSize > kLargestWindowSize) {
        BACNET_LOG_ERROR("Invalid actualWindowSize, must be from 1 - 127");
        return false;
    }
    actualWindowSize_ = actualWindowSize;
    return true;
}

bool BACnetSegmentACKPDU::SetSegmentAck(bool negativeAck, bool server, std::uint8_t invokeId,
                                        std::uint8_t sequenceNumber, std::uint8_t actualWindowSize) {
    if (!SetActualWindowSize(actualWindowSize)) {
        BACNET_LOG_ERROR("Failed to set the actualWindowSize");
        return false;
    }
    negativeAck_ = negativeAck;
    server_ = server;
    invokeId_ = invokeId;
    sequenceNumber_ = sequenceNumber;
    SetValid(true);
    return true;
}

std::uint16_t BACnetSegmentACKPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Buffer does not have enough bytes to decode a proper Segment Ack message",
                            "Invalid parameters", "Invalid pdu type", "Reserved bit set in Segment-ACK initial octet"};
    if (!CheckDecodeHeader(buffer, length, kLength, 0x0C, texts)) {
        return 0;
    }
    if (!SetActualWindowSize(buffer[3])) {
        BACNET_LOG_ERROR("Decoded invalid actual window size");
        return 0;
    }
    negativeAck_ = (buffer[0] & kNegativeAckBit) != 0;
    server_ = (buffer[0] & kServerBit) != 0;
    invokeId_ = buffer[1];
    sequenceNumber_ = buffer[2];
    std::uint16_t offset = kLength;
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    SetValid(true);
    return offset;
}

std::uint16_t BACnetSegmentACKPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kLength, errorContainer, BACNET_LOG_SITE,
                         "Invalid segmentAck pdu object", "Not enough bytes to encode a segment ack pdu")) {
        return 0;
    }
    buffer[0] = FirstOctet(static_cast<std::uint8_t>((negativeAck_ ? kNegativeAckBit : 0) |
                                                     (server_ ? kServerBit : 0)));
    buffer[1] = invokeId_;
    buffer[2] = sequenceNumber_;
    buffer[3] = actualWindowSize_;
    return kLength;
}

BACnetPDU* BACnetSegmentACKPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetSegmentACKPDU();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetSegmentACKPDU");
        return nullptr;
    }
    if (!clone->SetSegmentAck(negativeAck_, server_, invokeId_, sequenceNumber_, actualWindowSize_)) {
        BACNET_LOG_ERROR("Failed to copy the values over to the new segmentAck");
        delete clone;
        return nullptr;
    }
    clone->SetValid(IsValid());
    return clone;
}

void BACnetSegmentACKPDU::Reset() {
    negativeAck_ = false;
    server_ = false;
    invokeId_ = 0;
    sequenceNumber_ = 0;
    actualWindowSize_ = 1;
    BACnetPDU::Reset();
}

bool BACnetSegmentACKPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["negativeAck"] = FlagText(negativeAck_);
    attributes["server"] = FlagText(server_);
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["sequenceNumber"] = UIntToString(sequenceNumber_);
    attributes["actualWindowSize"] = UIntToString(actualWindowSize_);
    return true;
}

}  // namespace ZyrBACnetStack
