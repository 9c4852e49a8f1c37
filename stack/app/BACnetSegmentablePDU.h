#pragma once

#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetObjectBase;

// What the two PDUs that can be segmented share (Confirmed-Request and
// Complex-ACK): the invoke id, the segmented-message and more-follows bits,
// the sequence number and proposed window size of a segment, and the
// encoded service octets of a segment or of a whole message, which count
// instead of the service object when there are any.
class BACnetSegmentablePDU : public BACnetPDU {
public:
    // The largest window a segmented PDU proposes.
    static constexpr std::uint8_t kLargestWindowSize = 127;

    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint8_t GetSequenceNumber() const { return sequenceNumber_; }
    std::uint8_t GetProposedWindowSize() const { return proposedWindowSize_; }
    bool IsSegmentedMessage() const { return segmentedMessage_; }
    bool IsMoreFollows() const { return moreFollows_; }
    bool SetInvokeId(std::uint8_t invokeId) {
        invokeId_ = invokeId;
        return true;
    }

    bool UsesMemoryBuffer() const { return memoryBuffer_.GetLength() != 0; }
    // The service octets, or null when the service is held as an object.
    const BACnetStackMemoryBuffer* GetApduMemoryBuffer() const { return UsesMemoryBuffer() ? &memoryBuffer_ : nullptr; }

protected:
    // Where the segment fields of one class are logged: the site and the
    // name of the PDU in the log text ("Confirmed-Request"); and whether a
    // window size out of range is recorded as the Abort
    // (window-size-out-of-range) that answers it rather than as a Reject.
    struct SegmentTexts {
        BACnetLogSite site;
        const char* pduName;
        bool windowSizeAborts = false;
    };

    BACnetSegmentablePDU() = default;

    void ResetSegmentation();
    // 0..127, and not 0 for a segmented message; logged at `site`.
    bool StoreProposedWindowSize(std::uint8_t windowSize, BACnetLogSite site);
    // The segment fields and the octets of one outgoing segment, logged
    // at `site` (the window size at `windowSite`).
    bool FillSegment(bool segmented, std::uint8_t sequenceNumber, std::uint8_t windowSize, bool moreFollows,
                     const std::uint8_t* octets, std::uint16_t length, BACnetLogSite site, BACnetLogSite windowSite);
    // Replaces the service octets with a copy of `buffer`.
    bool CopyIntoMemoryBuffer(const BACnetStackMemoryBuffer* buffer, BACnetLogSite site);
    // The sequence number and window size at `offset` of a segmented PDU
    // whose header is `headerLength` octets: a header cut short is reject
    // reason 5, a window size outside 1..127 reject reason 6 or abort
    // reason window-size-out-of-range (`texts.windowSizeAborts`).
    bool DecodeSegmentFields(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t headerLength,
                             std::uint16_t& offset, BACnetStackErrorContainer* errorContainer,
                             const SegmentTexts& texts);
    // For a segmented PDU, writes the sequence number and window size at
    // `offset`; returns the offset that follows them (the service choice).
    std::uint16_t EncodeSegmentFields(std::uint8_t* buffer, std::uint16_t offset) const;
    // Keeps the octets from `offset` on as the service octets of a segment.
    bool StoreSegmentOctets(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t offset, BACnetLogSite site);
    // What EncodeService logs for one class, at `site`: `noRoomText`
    // (followed by their length and the room) for service octets that do not
    // fit, `missingText` for a missing service object and `failedText` for
    // one that does not encode, unless `quietWhenShortOfRoom` and it only
    // asks for more room.
    struct ServiceTexts {
        BACnetLogSite site;
        const char* noRoomText;
        const char* missingText;
        const char* failedText;
        bool quietWhenShortOfRoom;
    };
    // Behind a header of `headerLength` octets: the service octets (those
    // that do not fit are abort reason 4), or else the encoding of `body`
    // (a missing one is abort reason 0).
    std::uint16_t EncodeService(std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t headerLength,
                                const BACnetObjectBase* body, BACnetStackErrorContainer* errorContainer,
                                const ServiceTexts& texts) const;
    // `headerLength` plus the service octets, or else the encoded length of `body`.
    std::uint16_t ApduLength(std::uint16_t headerLength, const BACnetObjectBase* body) const;
    // Appends the encoding of `body` to the service octets. A missing body
    // is logged as `missingText`, one that does not encode as `failedText`.
    bool InsertBodyIntoMemoryBuffer(const BACnetObjectBase* body, BACnetLogSite site, const char* missingText,
                                    const char* failedText);

    // The segmented-message and more-follows flags, and for a segmented
    // message its sequence number and window size.
    void AddSegmentAttributes(RenderableAttributes& attributes) const;
    // `body` under `name`, when there is a valid one.
    static bool AddBodyElement(RenderableElementList& elements, const BACnetObjectBase* body, const char* name);

    bool segmentedMessage_ = false;
    bool moreFollows_ = false;
    std::uint8_t invokeId_ = 0;
    std::uint8_t sequenceNumber_ = 0;
    std::uint8_t proposedWindowSize_ = 0;
    BACnetStackMemoryBuffer memoryBuffer_;
};

}  // namespace ZyrBACnetStack
