#include "stack/app/BACnetSegmentablePDU.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>

namespace ZyrBACnetStack {

void BACnetSegmentablePDU::ResetSegmentation() {
    segmentedMessage_ = false;
    moreFollows_ = false;
    invokeId_ = 0;
    sequenceNumber_ = 0;
    proposedWindowSize_ = 0;
    memoryBuffer_.Release();
}

bool BACnetSegmentablePDU::StoreProposedWindowSize(std::uint8_t windowSize, BACnetLogSite site) {
    if (!IsProposedWindowSizeAllowed(windowSize, segmentedMessage_, site)) {
        return false;
    }
    proposedWindowSize_ = windowSize;
    return true;
}

bool BACnetSegmentablePDU::FillSegment(bool segmented, std::uint8_t sequenceNumber, std::uint8_t windowSize,
                                       bool moreFollows, const std::uint8_t* octets, std::uint16_t length,
                                       BACnetLogSite site, BACnetLogSite windowSite) {
    segmentedMessage_ = segmented;
    sequenceNumber_ = sequenceNumber;
    if (!StoreProposedWindowSize(windowSize, windowSite)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the proposed window size");
        return false;
    }
    moreFollows_ = moreFollows;
    if (!memoryBuffer_.Insert(octets, length, true)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the memory buffer");
        return false;
    }
    return true;
}

bool BACnetSegmentablePDU::CopyIntoMemoryBuffer(const BACnetStackMemoryBuffer* buffer, BACnetLogSite site) {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "MemoryBuffer parameter is NULL");
        return false;
    }
    memoryBuffer_.Release();
    if (!memoryBuffer_.Insert(buffer->GetData(), buffer->GetLength(), true)) {
        BACNET_LOG_ERROR_AT(site, "Failed to insert the memory buffer");
        return false;
    }
    return true;
}

bool BACnetSegmentablePDU::DecodeSegmentFields(const std::uint8_t* buffer, std::uint16_t length,
                                               std::uint16_t headerLength, std::uint16_t& offset,
                                               BACnetStackErrorContainer* errorContainer, const SegmentTexts& texts) {
    if (length < headerLength) {
        BACNET_LOG_ERROR_AT(texts.site, "Segmented %s PDU too short for its header", texts.pduName);
        RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        return false;
    }
    sequenceNumber_ = buffer[offset];
    proposedWindowSize_ = buffer[offset + 1];
    if (proposedWindowSize_ == 0 || proposedWindowSize_ > kLargestWindowSize) {
        BACNET_LOG_ERROR_AT(texts.site,
                            "Segmented %s PDU has an out-of-range proposedWindowSize=[%u], must be between 1 and 127 "
                            "inclusive",
                            texts.pduName, static_cast<unsigned>(proposedWindowSize_));
        if (texts.windowSizeAborts) {
            RecordAbort(errorContainer, BACnetAbortReasonCode::kWindowSizeOutOfRange);
        } else {
            RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        }
        return false;
    }
    offset = static_cast<std::uint16_t>(offset + 2);
    return true;
}

std::uint16_t BACnetSegmentablePDU::EncodeSegmentFields(std::uint8_t* buffer, std::uint16_t offset) const {
    if (!segmentedMessage_) {
        return offset;
    }
    buffer[offset] = sequenceNumber_;
    buffer[offset + 1] = proposedWindowSize_;
    return static_cast<std::uint16_t>(offset + 2);
}

bool BACnetSegmentablePDU::StoreSegmentOctets(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t offset,
                                              BACnetLogSite site) {
    // A segment is kept as it came; its octets are checked once the message
    // is whole again.
    if (!memoryBuffer_.Insert(buffer + offset, static_cast<std::uint16_t>(length - offset), true)) {
        BACNET_LOG_ERROR_AT(site, "Failed to store the segment's raw payload bytes in the memory buffer");
        return false;
    }
    return true;
}

std::uint16_t BACnetSegmentablePDU::EncodeService(std::uint8_t* buffer, std::uint16_t capacity,
                                                  std::uint16_t headerLength, const BACnetObjectBase* body,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  const ServiceTexts& texts) const {
    // A segment's service octets are its memory buffer, even when it carries none.
    if (UsesMemoryBuffer() || (segmentedMessage_ && body == nullptr)) {
        const auto room = static_cast<std::uint16_t>(capacity - headerLength);
        if (memoryBuffer_.GetLength() > room) {
            BACNET_LOG_ERROR_AT(texts.site, "%s, memoryBufferLength=[%u], maxBufferLength-bufferOffset=[%u]",
                                texts.noRoomText, static_cast<unsigned>(memoryBuffer_.GetLength()),
                                static_cast<unsigned>(room));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
            return 0;
        }
        if (memoryBuffer_.GetLength() > 0) {
            std::copy_n(memoryBuffer_.GetData(), memoryBuffer_.GetLength(), buffer + headerLength);
        }
        return static_cast<std::uint16_t>(headerLength + memoryBuffer_.GetLength());
    }
    if (body == nullptr) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.missingText);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    BACnetStackErrorContainer local;
    BACnetStackErrorContainer* error = errorContainer != nullptr ? errorContainer : &local;
    const std::uint16_t used =
        body->Encode(buffer + headerLength, static_cast<std::uint16_t>(capacity - headerLength), error);
    if (used == 0 && error->IsSet()) {
        if (!texts.quietWhenShortOfRoom || !AsksForMoreRoom(*error)) {
            BACNET_LOG_ERROR_AT(texts.site, "%s", texts.failedText);
        }
        return 0;
    }
    return static_cast<std::uint16_t>(headerLength + used);
}

std::uint16_t BACnetSegmentablePDU::ApduLength(std::uint16_t headerLength, const BACnetObjectBase* body) const {
    std::uint32_t length = headerLength;
    if (UsesMemoryBuffer()) {
        length += memoryBuffer_.GetLength();
    } else if (body != nullptr) {
        length += body->GetEncodedLength();
    }
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(length, BACnetStackMemoryBuffer::kMaxCapacity));
}

bool BACnetSegmentablePDU::InsertBodyIntoMemoryBuffer(const BACnetObjectBase* body, BACnetLogSite site,
                                                      const char* missingText, const char* failedText) {
    if (body == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missingText);
        return false;
    }
    if (!memoryBuffer_.Insert(body, true)) {
        BACNET_LOG_ERROR_AT(site, "%s", failedText);
        return false;
    }
    return true;
}

void BACnetSegmentablePDU::AddSegmentAttributes(RenderableAttributes& attributes) const {
    attributes["segmentedMessage"] = FlagText(segmentedMessage_);
    attributes["moreFollows"] = FlagText(moreFollows_);
    if (segmentedMessage_) {
        attributes["sequenceNumber"] = UIntToString(sequenceNumber_);
        attributes["proposedWindowSize"] = UIntToString(proposedWindowSize_);
    }
}

bool BACnetSegmentablePDU::AddBodyElement(RenderableElementList& elements, const BACnetObjectBase* body,
                                          const char* name) {
    if (body == nullptr || !body->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, body, name, RenderableElement::kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
