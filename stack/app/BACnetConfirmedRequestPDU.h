#pragma once

#include "stack/app/BACnetSegmentablePDU.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetConfirmedServiceRequest;

// BACnet-Confirmed-Request-PDU (ANSI/ASHRAE 135 clause 20.1.2, PDU type 0):
//   0    0x00 | SEG 0x08 | MOR 0x04 | SA 0x02 (bit 0 reserved)
//   1    max-segments code << 4 | max-APDU code (bit 7 reserved)
//   2    invoke id
//   3, 4 sequence number, proposed window size (segmented only)
//   then the service choice and the service request, or this segment of it.
// The request is held as an object, or as encoded octets in a memory buffer
// (one segment, the reassembled octets of a segmented request, or a request
// encoded once to be cut into segments); when both exist the octets count.
// A decoder that fails keeps what the requester must be answered: a reject
// reason or an error class and code.
class BACnetConfirmedRequestPDU : public BACnetSegmentablePDU {
    BACNET_LOG_CLASS(BACnetConfirmedRequestPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kConfirmedRequest;
    static constexpr std::uint16_t kHeaderLength = 4;
    static constexpr std::uint16_t kSegmentedHeaderLength = 6;
    // Returned by the value-to-code conversions for a value without a code.
    static constexpr std::uint8_t kNoCode = 255;

    BACnetConfirmedRequestPDU() = default;
    ~BACnetConfirmedRequestPDU() override;
    BACnetConfirmedRequestPDU(const BACnetConfirmedRequestPDU& other);
    BACnetConfirmedRequestPDU& operator=(const BACnetConfirmedRequestPDU& other);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // As Decode, but a service that none of `devices` supports is reject
    // reason 9 (without a pending answer), segments included.
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetNetworkDevice*>& devices,
                                               BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;
    BACnetConfirmedRequestPDU* AsConfirmedRequest() override { return this; }
    bool GetConfirmedRequestInvokeId(std::uint8_t* invokeId) const override {
        *invokeId = GetInvokeId();
        return true;
    }
    bool GetConfirmedServiceChoice(std::uint8_t* serviceChoice) const override {
        *serviceChoice = GetServiceChoice();
        return true;
    }
    bool IsBlockedByDisabledInitiation() const override;
    bool EncodeSegmentSource(SegmentSource& source, BACnetLogSite site) override;
    BACnetPDU* CreateSegmentPDU(const std::uint8_t* octets, std::uint16_t length, bool moreFollows,
                                std::uint8_t sequenceNumber, std::uint8_t windowSize,
                                BACnetLogSite site) const override;

    std::string GetName() const override { return "ConfirmedRequestPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;
    bool GetElements(RenderableElementList& elements) const override;

    // The octets of a max-APDU-length-accepted code 0..5; 0 (logged) for others.
    static std::uint16_t MaxApduLengthEnumToValue(std::uint32_t code);
    // The segments of a max-segments-accepted code 0..7 (0, unspecified,
    // counts as 1; 7 is more than 64, given as 255); 0 (logged) for others.
    // What a response may have is SegmentsToSend.
    static std::uint32_t MaxSegmentsAcceptedEnumToValue(std::uint32_t code);
    // The most segments of a response to a requester that said
    // max-segments-accepted `code`, from a device that sends at most
    // `ownLimit` (0: no limit of its own): the smaller of the two, where an
    // unspecified number (code 0) leaves this device's limit; never above 255.
    static std::uint32_t SegmentsToSend(std::uint32_t code, std::uint8_t ownLimit);
    // The largest code whose length does not exceed `octets` (above 1476
    // the code of 1476); kNoCode below 50.
    static std::uint8_t MaxApduLengthValueToEnum(std::uint16_t octets);
    // The largest code whose count does not exceed `segments`.
    static std::uint8_t MaxSegmentsAcceptedValueToEnum(std::uint32_t segments);
    // Whether `pdu` cannot be sent even in at most `maxSegments` segments of
    // `maxApduLength` octets. False when segmentation is not allowed.
    static bool WouldExceedMaxSegments(const BACnetConfirmedRequestPDU* pdu, std::uint16_t maxApduLength,
                                       bool segmentationAllowed, std::uint8_t maxSegments);

    bool SetServiceChoice(std::uint8_t serviceChoice) {
        serviceChoice_ = serviceChoice;
        return true;
    }
    bool SetSegmentedMessage(bool segmented) {
        segmentedMessage_ = segmented;
        return true;
    }
    bool SetSegmentedResponseAccepted(bool accepted) {
        segmentedResponseAccepted_ = accepted;
        return true;
    }
    // Codes 0..7; a larger code is refused, since octet 1 holds only three bits.
    bool SetMaxSegmentsAccepted(std::uint32_t code);
    // Codes 0..5.
    bool SetMaxApduLengthAccepted(std::uint32_t code);
    // 0..127, and not 0 for a segmented message.
    bool SetProposedWindowSize(std::uint8_t windowSize);

    // Keeps a copy of a valid request and takes its service choice.
    bool SetServiceRequest(const BACnetConfirmedServiceRequest* request);
    // Takes the valid request itself; a refused one stays with the caller.
    bool SetServiceRequestAndTakeControl(BACnetConfirmedServiceRequest* request);
    // An outgoing request: the code, the invoke id and the request, taken
    // from the caller, whose pointer is then set to null.
    bool SetConfirmedRequestAndTakeControl(std::int32_t maxApduLengthCode, std::uint8_t invokeId,
                                           BACnetConfirmedServiceRequest** request);
    // One segment of an outgoing request: its header fields and its octets.
    bool SetConfirmedRequestAsSegment(std::uint8_t invokeId, std::uint32_t maxSegmentsCode,
                                      std::int32_t maxApduLengthCode, bool segmentedResponseAccepted,
                                      std::uint8_t serviceChoice, const std::uint8_t* octets, std::uint16_t length,
                                      bool moreFollows, std::uint8_t sequenceNumber, std::uint8_t windowSize);
    // Replaces the octets of the request with a copy of `buffer`.
    bool SetApduMemoryBuffer(const BACnetStackMemoryBuffer* buffer);

    std::uint8_t GetServiceChoice() const { return serviceChoice_; }
    std::uint32_t GetMaxSegmentsAccepted() const { return maxSegmentsAccepted_; }
    std::uint32_t GetMaxApduLengthAccepted() const { return maxApduLengthAccepted_; }
    bool IsSegmentedResponseAccepted() const { return segmentedResponseAccepted_; }
    bool IsRejectPending() const { return rejectPending_; }
    std::uint8_t GetPendingRejectReason() const { return rejectReason_; }
    bool IsErrorPending() const { return errorPending_; }
    std::uint16_t GetPendingErrorClass() const { return errorClass_; }
    std::uint16_t GetPendingErrorCode() const { return errorCode_; }
    // The number of the list element the pending error is of, when it is.
    std::optional<std::uint32_t> GetPendingErrorElement() const { return errorElement_; }

    // The request object when the PDU carries `expectedServiceChoice`, else null.
    BACnetConfirmedServiceRequest* GetServiceRequestForChoice(std::uint32_t expectedServiceChoice) const;
    // Moves the request object into the memory buffer, unless it is there.
    bool EncodeServiceRequestInMemoryBuffer();
    // A new request decoded from the memory buffer, owned by the caller.
    BACnetConfirmedServiceRequest* GetServiceRequestFromMemoryBufferAndTakeControl() const;
    // Header plus the octets of the request (from the buffer or the object).
    std::uint16_t GetApduLength() const;

private:
    std::uint16_t HeaderLength() const { return segmentedMessage_ ? kSegmentedHeaderLength : kHeaderLength; }
    std::uint16_t DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                             const std::vector<BACnetNetworkDevice*>* devices,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    void CopyFrom(const BACnetConfirmedRequestPDU& other, BACnetLogSite site, bool& requestCopied);
    void DeleteRequest();
    void SetRejectPending(std::uint8_t reason) {
        rejectPending_ = true;
        rejectReason_ = reason;
    }
    // What the requester must be answered for a request whose `body` did not
    // decode, from what the decoder recorded in `errors` (which then holds
    // the answer): the Error WriteProperty's decoder gave; for another
    // service's value out of range, parameter-out-of-range; no answer for
    // another Error or for memory that ran out; else a Reject: invalid-tag
    // for a body whose tags are not well formed, else the decoder's reason,
    // missing-required-parameter where it gave none more specific than other.
    void RecordRequestDecodeFailure(BACnetStackErrorContainer& errors, const std::uint8_t* body, std::uint16_t length);

    bool segmentedResponseAccepted_ = false;
    std::uint32_t maxSegmentsAccepted_ = 0;
    std::uint32_t maxApduLengthAccepted_ = 0;
    std::uint8_t serviceChoice_ = 0;
    BACnetConfirmedServiceRequest* serviceRequest_ = nullptr;
    bool rejectPending_ = false;
    std::uint8_t rejectReason_ = 0;
    bool errorPending_ = false;
    std::uint16_t errorClass_ = 0;
    std::uint16_t errorCode_ = 0;
    std::optional<std::uint32_t> errorElement_;
};

}  // namespace ZyrBACnetStack
