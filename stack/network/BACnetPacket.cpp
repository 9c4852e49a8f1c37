#include "stack/network/BACnetPacket.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/network/BACnetPDU.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetPacket::BACnetPacket() {
    npdu_.Reset();
}

BACnetPacket* BACnetPacket::CreateForNetworkType(std::uint8_t networkType) {
    switch (networkType) {
        case kNetworkTypeIPv4:
            return new (std::nothrow) BACnetIPPacket();
        case kNetworkTypeMSTP:
            return new (std::nothrow) BACnetMSTPPacket();
        default: {
            const Maker maker = networkType < kNetworkTypeCount ? makers_[networkType] : nullptr;
            return maker != nullptr ? maker() : nullptr;
        }
    }
}

bool BACnetPacket::RegisterNetworkType(std::uint8_t networkType, Maker maker) {
    if (networkType >= kNetworkTypeCount || maker == nullptr) {
        BACNET_LOG_ERROR("No packet class can be registered for networkType=[%u]", static_cast<unsigned>(networkType));
        return false;
    }
    makers_[networkType] = maker;
    return true;
}

bool BACnetPacket::RegisterAPDUFactory(APDUFactory factory) {
    if (factory == nullptr) {
        BACNET_LOG_ERROR("The APDU factory is missing");
        return false;
    }
    apduFactory_ = factory;
    return true;
}

BACnetPacket::~BACnetPacket() {
    delete apdu_;
}

void BACnetPacket::Reset() {
    npdu_.Reset();
    delete apdu_;
    apdu_ = nullptr;
    SetValid(false);
    forwardedApdu_ = nullptr;
    forwardedApduLength_ = 0;
    decodedNpduLength_ = 0;
    routed_ = false;
    maxApduLength_ = kDefaultMaxApduLength;
}

bool BACnetPacket::CopyInto(BACnetPacket& copy) const {
    copy.npdu_ = npdu_;
    copy.decodedNpduLength_ = decodedNpduLength_;
    if (apdu_ == nullptr) {
        return true;
    }
    return copy.InsertAPDUAndTakeOwnership(apdu_->Clone());
}

BACnetPacket* BACnetPacket::Clone() const {
    auto* clone = new (std::nothrow) BACnetPacket();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetPacket");
        return nullptr;
    }
    clone->SetValid(CopyInto(*clone) && IsValid());
    return clone;
}

bool BACnetPacket::CopyHeaderInto(BACnetPacket& /*segment*/) const {
    return true;
}

// --- APDU access -----------------------------------------------------------

bool BACnetPacket::InsertAPDUAndTakeOwnership(BACnetPDU* apdu) {
    if (apdu == nullptr) {
        BACNET_LOG_ERROR("APDU does not exist");
        return false;
    }
    if (apdu != apdu_) {
        delete apdu_;
        apdu_ = apdu;
    }
    SetValid(apdu->IsValid());
    return true;
}

BACnetPDU* BACnetPacket::ReleaseAPDU() {
    BACnetPDU* apdu = apdu_;
    apdu_ = nullptr;
    SetValid(false);
    return apdu;
}

BACnetConfirmedRequestPDU* BACnetPacket::GetConfirmedRequestPDU() const {
    return apdu_ != nullptr ? apdu_->AsConfirmedRequest() : nullptr;
}

bool BACnetPacket::IsConfirmedRequest() const {
    return apdu_ != nullptr && apdu_->GetPDUType() == BACnetPDUType::kConfirmedRequest;
}

bool BACnetPacket::IsUnconfirmedRequest() const {
    return apdu_ != nullptr && apdu_->GetPDUType() == BACnetPDUType::kUnconfirmedRequest;
}

bool BACnetPacket::IsTransactionAnswer() const {
    return apdu_ != nullptr && !IsConfirmedRequest() && !IsUnconfirmedRequest();
}

bool BACnetPacket::GetConfirmedRequestInvokeId(std::uint8_t* invokeId) const {
    if (invokeId == nullptr) {
        BACNET_LOG_ERROR("Variable to store the invoke id does not exist");
        return false;
    }
    return apdu_ != nullptr && apdu_->GetConfirmedRequestInvokeId(invokeId);
}

void BACnetPacket::SetNPDU(const BACnetNPDU& npdu) {
    npdu_ = npdu;
    SetValid(true);
}

bool BACnetPacket::SetForwardedAPDU(const std::uint8_t* octets, std::uint16_t length) {
    if (octets == nullptr || length == 0) {
        return false;
    }
    forwardedApdu_ = octets;
    forwardedApduLength_ = length;
    return true;
}

bool BACnetPacket::IsBlockedByDisabledInitiation() const {
    if (apdu_ == nullptr) {
        return !npdu_.IsNetworkLayerMessage();
    }
    return apdu_->IsBlockedByDisabledInitiation();
}

// --- decoding --------------------------------------------------------------

std::uint16_t BACnetPacket::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, nullptr, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetPacket::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                         const std::vector<BACnetNetworkDevice*>& devices,
                                                         BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, &devices, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetPacket::DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                                       const std::vector<BACnetNetworkDevice*>* devices,
                                       BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetValid(false);
    const std::uint16_t npduLength = npdu_.Decode(buffer, length, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR_AT(site, "Unable to decode the NPDU");
        return 0;
    }
    if (npdu_.IsNetworkLayerMessage()) {
        SetValid(true);
        return npduLength;
    }
    decodedNpduLength_ = npduLength;
    if (npduLength >= length) {
        BACNET_LOG_ERROR_AT(site, "Truncated PDU - no APDU bytes after the NPDU");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    const std::uint16_t apduLength =
        DecodeAPDU(buffer + npduLength, static_cast<std::uint16_t>(length - npduLength), devices, errorContainer, site);
    if (apduLength == 0) {
        return 0;
    }
    SetValid(true);
    return static_cast<std::uint16_t>(npduLength + apduLength);
}

std::uint16_t BACnetPacket::DecodeAPDU(const std::uint8_t* buffer, std::uint16_t length,
                                       const std::vector<BACnetNetworkDevice*>* devices,
                                       BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    delete apdu_;
    apdu_ = apduFactory_ != nullptr ? apduFactory_(static_cast<std::uint8_t>(buffer[0] >> 4)) : nullptr;
    if (apdu_ == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Invalid PDU Type");
        return 0;
    }
    const std::uint8_t type = apdu_->GetPDUType();
    const bool limitServices =
        devices != nullptr && (type == BACnetPDUType::kConfirmedRequest || type == BACnetPDUType::kUnconfirmedRequest);
    const std::uint16_t used = limitServices
                                   ? apdu_->DecodeUsingSupportedServices(buffer, length, *devices, errorContainer)
                                   : apdu_->Decode(buffer, length, errorContainer);
    if (used == 0 && (errorContainer == nullptr || !errorContainer->IsSet())) {
        BACNET_LOG_ERROR_AT(site, "Unable to decode the APDU");
    }
    return used;
}

std::uint16_t BACnetPacket::DecodeNPDU(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters ");
        return 0;
    }
    const std::uint16_t npduLength = npdu_.Decode(buffer, length, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR("Unable to decode the NPDU");
    }
    return npduLength;
}

std::uint16_t BACnetPacket::DecodeAPDUUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                             const std::vector<BACnetNetworkDevice*>& devices,
                                                             BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters ");
        return 0;
    }
    const std::uint16_t used = DecodeAPDU(buffer, length, &devices, errorContainer, BACNET_LOG_SITE);
    if (used != 0) {
        SetValid(true);
    }
    return used;
}

// --- encoding --------------------------------------------------------------

std::uint16_t BACnetPacket::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                   BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, IsValid(), "Invalid packet object", errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    const std::uint16_t npduLength = npdu_.Encode(buffer, capacity, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the NPDU");
        return 0;
    }
    if (npdu_.IsNetworkLayerMessage()) {
        return npduLength;
    }
    if (forwardedApdu_ != nullptr && forwardedApduLength_ != 0) {
        // Widened, so that a length near 65535 cannot wrap past the capacity.
        if (std::uint32_t{npduLength} + forwardedApduLength_ > capacity) {
            BACNET_LOG_ERROR("Not enough room to relay a forwarded APDU of [%u] octets",
                             static_cast<unsigned>(forwardedApduLength_));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kBufferOverflow);
            return 0;
        }
        std::copy_n(forwardedApdu_, forwardedApduLength_, buffer + npduLength);
        return static_cast<std::uint16_t>(npduLength + forwardedApduLength_);
    }
    if (apdu_ == nullptr) {
        BACNET_LOG_FYI("APDU is NULL");
        return 0;
    }
    const auto room = static_cast<std::uint16_t>(std::min<std::uint32_t>(capacity - npduLength, maxApduLength_));
    std::uint16_t apduLength = apdu_->Encode(buffer + npduLength, room, errorContainer);
    if (apduLength == 0 && errorContainer != nullptr && errorContainer->IsSet() &&
        errorContainer->GetKind() == BACnetStackErrorContainer::kAbort) {
        // An answer too long for the requester goes out as an Abort.
        BACnetPDU* abort = apdu_->CreateAnswerTooLong(errorContainer->GetCode());
        if (abort != nullptr) {
            delete apdu_;
            apdu_ = abort;
            apduLength = abort->Encode(buffer + npduLength, room, errorContainer);
        }
    }
    if (apduLength == 0) {
        BACNET_LOG_ERROR("PANIC - should not get here when encoding an apdu to send");
        return 0;
    }
    return static_cast<std::uint16_t>(npduLength + apduLength);
}

// --- segmentation ----------------------------------------------------------

BACnetPacket* BACnetPacket::CreateSegment(std::uint32_t segmentIndex, std::uint32_t maxApduLength,
                                          std::uint8_t windowSize) const {
    if (apdu_ == nullptr || !apdu_->IsValid()) {
        BACNET_LOG_ERROR("APDU is not valid");
        return nullptr;
    }
    const std::uint8_t type = apdu_->GetPDUType();
    if (type != BACnetPDUType::kConfirmedRequest && type != BACnetPDUType::kComplexAck) {
        BACNET_LOG_ERROR("APDU is not a ConfirmedRequestPDU or ComplexACKPDU");
        return nullptr;
    }
    BACnetPDU::SegmentSource source;
    if (!apdu_->EncodeSegmentSource(source, BACNET_LOG_SITE)) {
        return nullptr;
    }
    const BACnetStackMemoryBuffer* payload = source.payload;
    const std::uint32_t header = source.headerLength;
    const std::uint32_t segmentHeader = source.segmentHeaderLength;
    if (payload == nullptr || payload->GetLength() == 0) {
        BACNET_LOG_ERROR("Could not get the memoryBuffer");
        return nullptr;
    }

    // All in 32 bits: none of these can wrap.
    const std::uint32_t payloadLength = payload->GetLength();
    if (header + payloadLength <= maxApduLength) {
        BACNET_LOG_ERROR("No need to create segment, apdu fits in the max apdu length");
        return nullptr;
    }
    if (maxApduLength <= segmentHeader) {
        BACNET_LOG_ERROR("maxApduLength=[%u] leaves no room for a segment", maxApduLength);
        return nullptr;
    }
    const std::uint32_t room = maxApduLength - segmentHeader;
    const std::uint32_t segmentCount = (payloadLength + room - 1) / room;
    if (segmentIndex >= segmentCount) {
        BACNET_LOG_ERROR("segmentIndex=[%u] is past the last of the %u segments", segmentIndex, segmentCount);
        return nullptr;
    }
    const std::uint32_t offset = segmentIndex * room;
    const bool moreFollows = segmentIndex + 1 < segmentCount;
    const auto length = static_cast<std::uint16_t>(moreFollows ? room : payloadLength - offset);

    std::unique_ptr<BACnetPacket> segment(CreateForNetworkType(GetNetworkType()));
    if (segment == nullptr) {
        BACNET_LOG_ERROR("Out of memory when creating new packet");
        return nullptr;
    }
    segment->npdu_ = npdu_;
    segment->SetValid(true);
    if (!CopyHeaderInto(*segment)) {
        return nullptr;
    }

    const std::uint8_t* octets = payload->GetData() + offset;
    const auto sequenceNumber = static_cast<std::uint8_t>(segmentIndex % 256);
    BACnetPDU* pdu = apdu_->CreateSegmentPDU(octets, length, moreFollows, sequenceNumber, windowSize, BACNET_LOG_SITE);
    if (pdu == nullptr) {
        return nullptr;
    }
    segment->InsertAPDUAndTakeOwnership(pdu);
    return segment.release();
}

// --- rendering -------------------------------------------------------------

bool BACnetPacket::GetAttributes(RenderableAttributes& attributes) const {
    switch (GetNetworkType()) {
        case kNetworkTypeIPv4:
            attributes["networkType"] = "IP";
            return true;
        case kNetworkTypeMSTP:
            attributes["networkType"] = "MSTP";
            return true;
        case kNetworkTypeSC:
            attributes["networkType"] = "SC";
            return true;
        default:
            return false;
    }
}

bool BACnetPacket::GetElements(RenderableElementList& elements) const {
    if (!npdu_.IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, &npdu_, "npdu", RenderableElement::kNoContextTag, "");
    if (npdu_.IsNetworkLayerMessage()) {
        return true;
    }
    if (apdu_ == nullptr || !apdu_->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, apdu_, "apdu", RenderableElement::kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
