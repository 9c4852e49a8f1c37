#pragma once

#include "stack/app/BACnetSegmentablePDU.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetConfirmedServiceACK;
class BACnetReadPropertyACK;

// BACnet-ComplexACK-PDU (ANSI/ASHRAE 135 clause 20.1.5, PDU type 3): the
// answer with data to a confirmed request.
//   0    0x30 | SEG 0x08 | MOR 0x04 (bits 1 and 0 reserved)
//   1    invoke id of the request answered
//   2, 3 sequence number, proposed window size (segmented only)
//   then the service choice and the service ACK, or this segment of it.
// The ACK is held as an object or as encoded octets in a memory buffer (a
// received segment, a reassembled answer, an answer about to be cut into
// segments, or an answer the service processor built as octets).
class BACnetComplexACKPDU : public BACnetSegmentablePDU {
    BACNET_LOG_CLASS(BACnetComplexACKPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kComplexAck;
    static constexpr std::uint16_t kHeaderLength = 3;
    static constexpr std::uint16_t kSegmentedHeaderLength = 5;

    BACnetComplexACKPDU() = default;
    // Through SetComplexAck; valid only when the window size and the copy of
    // the ACK were both accepted.
    BACnetComplexACKPDU(std::uint8_t invokeId, const BACnetConfirmedServiceACK* serviceAck, bool segmented,
                        bool moreFollows, std::uint8_t sequenceNumber, std::uint8_t windowSize);
    ~BACnetComplexACKPDU() override;
    BACnetComplexACKPDU(const BACnetComplexACKPDU&) = delete;
    BACnetComplexACKPDU& operator=(const BACnetComplexACKPDU&) = delete;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // An ACK that runs out of room leaves abort reason 4 in the container
    // without a log line, so that the packet can answer with an Abort.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;
    BACnetPDU* CreateAnswerTooLong(std::uint32_t abortReason) const override;
    bool EncodeSegmentSource(SegmentSource& source, BACnetLogSite site) override;
    BACnetPDU* CreateSegmentPDU(const std::uint8_t* octets, std::uint16_t length, bool moreFollows,
                                std::uint8_t sequenceNumber, std::uint8_t windowSize,
                                BACnetLogSite site) const override;

    std::string GetName() const override { return "ComplexAckPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;
    bool GetElements(RenderableElementList& elements) const override;

    bool SetComplexAck(std::uint8_t invokeId, const BACnetConfirmedServiceACK* serviceAck, bool segmented,
                       bool moreFollows, std::uint8_t sequenceNumber, std::uint8_t windowSize);
    // 0..127, and not 0 for a segmented message.
    bool SetProposedWindowSize(std::uint8_t windowSize);
    // Keeps a copy of a valid ACK and takes its service choice.
    bool SetServiceAck(const BACnetConfirmedServiceACK* serviceAck);
    // Takes the ACK itself and its service choice.
    bool SetServiceAckAndTakeControl(BACnetConfirmedServiceACK* serviceAck);
    // The answer a reassembly made whole: the ACK the octets decode to,
    // taken over (false only for none), and the service octets, taken from
    // `octets` (left empty).
    bool SetReassembledServiceAckAndTakeControl(BACnetStackMemoryBuffer& octets, BACnetConfirmedServiceACK* serviceAck);
    // One segment of an outgoing answer: its header fields and its octets.
    bool SetComplexAckAsSegment(std::uint8_t invokeId, std::uint8_t serviceChoice, const std::uint8_t* octets,
                                std::uint16_t length, bool segmented, bool moreFollows, std::uint8_t sequenceNumber,
                                std::uint8_t windowSize);
    // Replaces the octets of the answer with a copy of `buffer`.
    bool SetApduMemoryBuffer(const BACnetStackMemoryBuffer* buffer);

    // Appends the encoding of `serviceAck`, which stays with the caller.
    bool AppendEncodedServiceAckToMemoryBuffer(const BACnetConfirmedServiceACK* serviceAck);
    // Replaces the octets with the encoding of `serviceAck`, then deletes it.
    bool InsertEncodedServiceAndCleanUpMemory(BACnetConfirmedServiceACK* serviceAck);
    // Replaces the octets with the encoding of a ReadProperty ACK, then
    // deletes it. A value that holds its encoded octets is not encoded again:
    // its octets are taken over with the ACK's prologue in front and the
    // closing tag behind (moving its block when it has room for them);
    // otherwise, and when that cannot be done, the ACK is encoded whole.
    bool InsertReadPropertyACKAndCleanUpMemory(BACnetReadPropertyACK* ack);
    // Moves the ACK object into the memory buffer, unless it is there.
    bool EncodeServiceAckInMemoryBuffer();

    std::uint32_t GetServiceChoice() const { return serviceChoice_; }

    // The ACK object when the PDU answers `expectedServiceChoice`, else null.
    BACnetConfirmedServiceACK* GetServiceAckForChoice(std::uint32_t expectedServiceChoice) const;
    std::uint16_t GetApduLength() const;
    // A new ACK decoded from the memory buffer, owned by the caller.
    BACnetConfirmedServiceACK* GetServiceAckFromMemoryBufferAndTakeControl() const;

private:
    std::uint16_t HeaderLength() const { return segmentedMessage_ ? kSegmentedHeaderLength : kHeaderLength; }
    void DeleteAck();

    std::uint32_t serviceChoice_ = 0;
    BACnetConfirmedServiceACK* serviceAck_ = nullptr;
};

}  // namespace ZyrBACnetStack
