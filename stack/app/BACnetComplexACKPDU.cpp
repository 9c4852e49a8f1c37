#include "stack/app/BACnetComplexACKPDU.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetReadPropertyACK.h"

#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kSegmentedMessageBit = 0x08;
constexpr std::uint8_t kMoreFollowsBit = 0x04;
constexpr std::uint8_t kReservedBits = 0x03;
constexpr std::uint8_t kLargestServiceChoice = BACnetConfirmedServiceChoice::kAuthRequest;
// Room for a ReadProperty ACK's members before its value, and for a tag.
constexpr std::uint16_t kPrologueRoom = 64;
constexpr std::uint16_t kTagRoom = 8;

}  // namespace

BACnetComplexACKPDU::BACnetComplexACKPDU(std::uint8_t invokeId, const BACnetConfirmedServiceACK* serviceAck,
                                         bool segmented, bool moreFollows, std::uint8_t sequenceNumber,
                                         std::uint8_t windowSize) {
    if (!SetComplexAck(invokeId, serviceAck, segmented, moreFollows, sequenceNumber, windowSize)) {
        BACNET_LOG_ERROR("Failed to set the complex ack");
    }
}

BACnetComplexACKPDU::~BACnetComplexACKPDU() {
    DeleteAck();
}

void BACnetComplexACKPDU::DeleteAck() {
    delete serviceAck_;
    serviceAck_ = nullptr;
}

void BACnetComplexACKPDU::Reset() {
    ResetSegmentation();
    serviceChoice_ = 0;
    if (serviceAck_ != nullptr) {
        serviceAck_->Reset();
    }
    DeleteAck();
    BACnetPDU::Reset();
}

bool BACnetComplexACKPDU::SetComplexAck(std::uint8_t invokeId, const BACnetConfirmedServiceACK* serviceAck,
                                        bool segmented, bool moreFollows, std::uint8_t sequenceNumber,
                                        std::uint8_t windowSize) {
    invokeId_ = invokeId;
    segmentedMessage_ = segmented;
    sequenceNumber_ = sequenceNumber;
    bool accepted = true;
    if (!SetProposedWindowSize(windowSize)) {
        BACNET_LOG_ERROR("Failed to set the proposed window size");
        accepted = false;
    }
    moreFollows_ = moreFollows;
    if (!SetServiceAck(serviceAck)) {
        BACNET_LOG_ERROR("Failed to set the service ack");
        accepted = false;
    }
    SetValid(accepted);
    return accepted;
}

bool BACnetComplexACKPDU::SetProposedWindowSize(std::uint8_t windowSize) {
    return StoreProposedWindowSize(windowSize, BACNET_LOG_SITE);
}

bool BACnetComplexACKPDU::SetServiceAck(const BACnetConfirmedServiceACK* serviceAck) {
    SetValid(false);
    if (serviceAck == nullptr || !serviceAck->IsValid()) {
        BACNET_LOG_ERROR("Service ack is invalid");
        return false;
    }
    memoryBuffer_.Release();
    DeleteAck();
    serviceAck_ = BACnetConfirmedServiceACK::CopyServiceACK(serviceAck);
    if (serviceAck_ == nullptr) {
        BACNET_LOG_ERROR("Invalid confirmed service ack choice");
        return false;
    }
    serviceChoice_ = serviceAck_->GetServiceChoice();
    SetValid(true);
    return true;
}

bool BACnetComplexACKPDU::SetServiceAckAndTakeControl(BACnetConfirmedServiceACK* serviceAck) {
    if (serviceAck == nullptr) {
        BACNET_LOG_ERROR("serviceAck does not exist");
        return false;
    }
    memoryBuffer_.Release();
    serviceChoice_ = serviceAck->GetServiceChoice();
    if (serviceAck != serviceAck_) {
        DeleteAck();
        serviceAck_ = serviceAck;
    }
    SetValid(true);
    return true;
}

bool BACnetComplexACKPDU::SetReassembledServiceAckAndTakeControl(BACnetStackMemoryBuffer& octets,
                                                                 BACnetConfirmedServiceACK* serviceAck) {
    if (!SetServiceAckAndTakeControl(serviceAck)) {
        return false;
    }
    // Without its octets the answer is whole all the same, as the object.
    if (!memoryBuffer_.AdoptAndPrepend(nullptr, 0, octets)) {
        BACNET_LOG_ERROR("Failed to take over the reassembled service octets");
        memoryBuffer_.Release();
    }
    return true;
}

bool BACnetComplexACKPDU::SetComplexAckAsSegment(std::uint8_t invokeId, std::uint8_t serviceChoice,
                                                 const std::uint8_t* octets, std::uint16_t length, bool segmented,
                                                 bool moreFollows, std::uint8_t sequenceNumber,
                                                 std::uint8_t windowSize) {
    SetValid(false);
    invokeId_ = invokeId;
    if (!FillSegment(segmented, sequenceNumber, windowSize, moreFollows, octets, length, BACNET_LOG_SITE,
                     BACNET_LOG_SITE_IN("SetProposedWindowSize"))) {
        return false;
    }
    serviceChoice_ = serviceChoice;
    SetValid(true);
    return true;
}

bool BACnetComplexACKPDU::SetApduMemoryBuffer(const BACnetStackMemoryBuffer* buffer) {
    return CopyIntoMemoryBuffer(buffer, BACNET_LOG_SITE);
}

bool BACnetComplexACKPDU::AppendEncodedServiceAckToMemoryBuffer(const BACnetConfirmedServiceACK* serviceAck) {
    if (serviceAck == nullptr) {
        BACNET_LOG_ERROR("ServiceAck does not exist");
        return false;
    }
    serviceChoice_ = serviceAck->GetServiceChoice();
    if (!memoryBuffer_.Insert(serviceAck, true)) {
        BACNET_LOG_ERROR("Failed to append encoded serviceAck to memory buffer");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetComplexACKPDU::InsertEncodedServiceAndCleanUpMemory(BACnetConfirmedServiceACK* serviceAck) {
    if (serviceAck == nullptr) {
        BACNET_LOG_ERROR("ServiceAck does not exist");
        return false;
    }
    const std::unique_ptr<BACnetConfirmedServiceACK> owned(serviceAck);
    serviceChoice_ = serviceAck->GetServiceChoice();
    memoryBuffer_.Release();
    const bool inserted = memoryBuffer_.Insert(serviceAck, true);
    if (!inserted) {
        BACNET_LOG_ERROR("Failed to insert encoded serviceAck");
    }
    SetValid(inserted);
    return inserted;
}

bool BACnetComplexACKPDU::InsertReadPropertyACKAndCleanUpMemory(BACnetReadPropertyACK* ack) {
    if (ack == nullptr) {
        BACNET_LOG_ERROR("ack does not exist");
        return false;
    }
    BACnetAbstractSyntaxType* value = ack->GetPropertyValue();
    if (value == nullptr || !value->IsValid() || value->GetEncodedBuffer().GetLength() == 0) {
        return InsertEncodedServiceAndCleanUpMemory(ack);
    }
    std::unique_ptr<BACnetReadPropertyACK> owned(ack);
    serviceChoice_ = ack->GetServiceChoice();
    memoryBuffer_.Release();
    std::array<std::uint8_t, kPrologueRoom> prologue{};
    BACnetStackErrorContainer error;
    const std::uint16_t prologueLength = ack->EncodeFixedPrologue(prologue.data(), kPrologueRoom, &error);
    if (prologueLength == 0) {
        BACNET_LOG_ERROR("Failed to encode the ReadPropertyACK's fixed prologue - falling back to the generic encode path");
        return InsertEncodedServiceAndCleanUpMemory(owned.release());
    }
    if (!memoryBuffer_.AdoptAndPrepend(prologue.data(), prologueLength, value->GetEncodedBuffer())) {
        BACNET_LOG_ERROR("Failed to adopt the ReadPropertyACK's property value buffer - falling back to the generic "
                         "encode path");
        return InsertEncodedServiceAndCleanUpMemory(owned.release());
    }
    const BACnetTag closing(BACnetReadPropertyACK::kPropertyValueTag, BACnetTag::kContextSpecific,
                            BACnetTag::kClosingTagValue);
    std::array<std::uint8_t, kTagRoom> closingOctets{};
    const std::uint16_t closingLength = closing.Encode(closingOctets.data(), kTagRoom, &error);
    const bool appended = closingLength != 0 && memoryBuffer_.Insert(closingOctets.data(), closingLength, true);
    if (!appended) {
        BACNET_LOG_ERROR("Failed to append the ReadPropertyACK's property-value closing tag");
    }
    SetValid(appended);
    return appended;
}

bool BACnetComplexACKPDU::EncodeServiceAckInMemoryBuffer() {
    if (UsesMemoryBuffer()) {
        return true;
    }
    if (!InsertBodyIntoMemoryBuffer(serviceAck_, BACNET_LOG_SITE,
                                    "ServiceAck is NULL, cannot encode into memory buffer",
                                    "Failed to insert encoded serviceAck")) {
        return false;
    }
    DeleteAck();
    return true;
}

BACnetConfirmedServiceACK* BACnetComplexACKPDU::GetServiceAckForChoice(std::uint32_t expectedServiceChoice) const {
    return serviceChoice_ == expectedServiceChoice ? serviceAck_ : nullptr;
}

std::uint16_t BACnetComplexACKPDU::GetApduLength() const {
    return ApduLength(HeaderLength(), serviceAck_);
}

BACnetConfirmedServiceACK* BACnetComplexACKPDU::GetServiceAckFromMemoryBufferAndTakeControl() const {
    std::unique_ptr<BACnetConfirmedServiceACK> ack(
        BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(serviceChoice_));
    if (ack == nullptr) {
        BACNET_LOG_ERROR("Out of memory when creating the service ack");
        return nullptr;
    }
    BACnetStackErrorContainer error;
    if (ack->Decode(memoryBuffer_.GetData(), memoryBuffer_.GetLength(), &error) == 0) {
        BACNET_LOG_ERROR("Failed to decode the serviceAck from the memory buffer");
        return nullptr;
    }
    return ack.release();
}

std::uint16_t BACnetComplexACKPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Not enough bytes to decode a complex ack pdu", "Invalid parameters ",
                            "Invalid pdu type ", "Reserved bits set in Complex-ACK initial octet"};
    if (!CheckDecodeHeader(buffer, length, kHeaderLength, kReservedBits, texts)) {
        return 0;
    }
    segmentedMessage_ = (buffer[0] & kSegmentedMessageBit) != 0;
    moreFollows_ = (buffer[0] & kMoreFollowsBit) != 0;
    invokeId_ = buffer[1];
    std::uint16_t offset = 2;
    if (segmentedMessage_) {
        if (!DecodeSegmentFields(buffer, length, kSegmentedHeaderLength, offset, errorContainer,
                                 {BACNET_LOG_SITE, "Complex-ACK", true})) {
            return 0;
        }
    }
    serviceChoice_ = buffer[offset++];
    if (serviceChoice_ > kLargestServiceChoice) {
        BACNET_LOG_ERROR("Invalid confirmed service ack choice=[%s]",
                         BACnetLogName::ConfirmedService(serviceChoice_).Text());
        return 0;
    }
    if (segmentedMessage_) {
        if (!StoreSegmentOctets(buffer, length, offset, BACNET_LOG_SITE)) {
            return 0;
        }
        SetValid(true);
        return length;
    }
    serviceAck_ = BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(serviceChoice_);
    if (serviceAck_ == nullptr) {
        BACNET_LOG_ERROR("Invalid confirmed service ack choice");
        return 0;
    }
    const std::uint16_t used =
        serviceAck_->Decode(buffer + offset, static_cast<std::uint16_t>(length - offset), errorContainer);
    if (used == 0 && !serviceAck_->IsValid()) {
        BACNET_LOG_ERROR("Unable to decode the BACnet Confirmed Service Ack");
        return 0;
    }
    offset = static_cast<std::uint16_t>(offset + used);
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    SetValid(true);
    return offset;
}

std::uint16_t BACnetComplexACKPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t header = HeaderLength();
    if (capacity < header) {
        BACNET_LOG_ERROR("Not enough bytes to encode a complex ack pdu");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR("Invalid complexAck pdu object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    // A PDU that is not segmented never sends more-follows.
    buffer[0] = FirstOctet(static_cast<std::uint8_t>(
        segmentedMessage_ ? (kSegmentedMessageBit | (moreFollows_ ? kMoreFollowsBit : 0)) : 0));
    buffer[1] = invokeId_;
    const std::uint16_t choiceOffset = EncodeSegmentFields(buffer, 2);
    buffer[choiceOffset] = static_cast<std::uint8_t>(serviceChoice_);

    return EncodeService(buffer, capacity, header, serviceAck_, errorContainer,
                         {.site = BACNET_LOG_SITE,
                          .noRoomText = "Not enough space to copy encoded buffer",
                          .missingText = "ServiceAck does not exist",
                          .failedText = "Error occurred while encoding the BACnetComplexAPDU",
                          .quietWhenShortOfRoom = true});
}

BACnetPDU* BACnetComplexACKPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetComplexACKPDU();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetComplexACKPDU");
        return nullptr;
    }
    clone->segmentedMessage_ = segmentedMessage_;
    clone->moreFollows_ = moreFollows_;
    clone->invokeId_ = invokeId_;
    clone->sequenceNumber_ = sequenceNumber_;
    clone->proposedWindowSize_ = proposedWindowSize_;
    clone->serviceChoice_ = serviceChoice_;
    if (UsesMemoryBuffer()) {
        clone->SetApduMemoryBuffer(&memoryBuffer_);
    } else if (serviceAck_ != nullptr && !clone->SetServiceAck(serviceAck_)) {
        BACNET_LOG_ERROR("Failed to set the service ack");
        delete clone;
        return nullptr;
    }
    clone->SetValid(IsValid());
    return clone;
}

bool BACnetComplexACKPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["serviceChoice"] = BACnetPrimitiveENUM::EnumValueToString(serviceChoice_, ConfirmedServiceNames());
    AddSegmentAttributes(attributes);
    return true;
}

bool BACnetComplexACKPDU::GetElements(RenderableElementList& elements) const {
    return AddBodyElement(elements, serviceAck_, "serviceAck");
}

BACnetPDU* BACnetComplexACKPDU::CreateAnswerTooLong(std::uint32_t abortReason) const {
    return new (std::nothrow) BACnetAbortPDU(abortReason, true, GetInvokeId());
}

bool BACnetComplexACKPDU::EncodeSegmentSource(SegmentSource& source, BACnetLogSite site) {
    if (!EncodeServiceAckInMemoryBuffer()) {
        BACNET_LOG_ERROR_AT(site, "Could not encode the serviceAck into the memory buffer");
        return false;
    }
    source.payload = GetApduMemoryBuffer();
    source.headerLength = kHeaderLength;
    source.segmentHeaderLength = kSegmentedHeaderLength;
    return true;
}

BACnetPDU* BACnetComplexACKPDU::CreateSegmentPDU(const std::uint8_t* octets, std::uint16_t length, bool moreFollows,
                                                 std::uint8_t sequenceNumber, std::uint8_t windowSize,
                                                 BACnetLogSite site) const {
    std::unique_ptr<BACnetComplexACKPDU> piece(new (std::nothrow) BACnetComplexACKPDU());
    if (piece == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Out of memory when creating segmented ComplexACK");
        return nullptr;
    }
    if (!piece->SetComplexAckAsSegment(GetInvokeId(), static_cast<std::uint8_t>(GetServiceChoice()), octets, length,
                                       true, moreFollows, sequenceNumber, windowSize)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the segment");
        return nullptr;
    }
    return piece.release();
}

}  // namespace ZyrBACnetStack
