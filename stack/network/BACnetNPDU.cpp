#include "stack/network/BACnetNPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNetworkOctets.h"
#include "stack/network/BACnetNetworkSecurityMessage.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace ZyrBACnetStack {

namespace {

// What the codec records: errors of class communication, or aborts whose
// numbers are those of the error codes abortBufferOverflow (no room to encode)
// and rejectBufferOverflow (too few octets to decode).
constexpr std::uint8_t kAbortNoRoom = BACnetErrorCode::kAbortBufferOverflow;
constexpr std::uint8_t kAbortTooShort = BACnetErrorCode::kRejectBufferOverflow;

constexpr std::uint32_t kHeaderLength = 2;

void RecordError(BACnetStackErrorContainer* errorContainer, std::uint16_t errorCode) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(BACnetErrorClass::kCommunication, errorCode);
    }
}

bool IsSecurityMessage(std::uint8_t messageType) {
    return messageType >= BACnetNetworkMessageType::kFirstSecurityMessage &&
           messageType <= BACnetNetworkMessageType::kLastSecurityMessage;
}

// Messages whose body may be absent after the type octet.
bool MayHaveEmptyBody(std::uint8_t messageType) {
    return IsSecurityMessage(messageType) || messageType == BACnetNetworkMessageType::kWhoIsRouterToNetwork ||
           messageType == BACnetNetworkMessageType::kWhatIsNetworkNumber ||
           messageType == BACnetNetworkMessageType::kRouterBusyToNetwork ||
           messageType == BACnetNetworkMessageType::kRouterAvailableToNetwork;
}

// A specifier (network, length, address) read at `position`, or the log
// text of what was missing.
struct Specifier {
    std::uint16_t network = 0;
    std::uint8_t length = 0;
    const std::uint8_t* address = nullptr;
};

const char* ReadSpecifier(const std::uint8_t* octets, std::uint32_t length, std::uint32_t& position,
                          const char* const missing[3], std::uint8_t maxLength, bool& tooLong, Specifier& specifier) {
    if (length - position < 2) {
        return missing[0];
    }
    specifier.network = ReadNetworkU16(octets + position);
    position += 2;
    if (length - position < 1) {
        return missing[1];
    }
    specifier.length = octets[position++];
    if (specifier.length > maxLength) {
        tooLong = true;
        return nullptr;
    }
    if (length - position < specifier.length) {
        return missing[2];
    }
    specifier.address = octets + position;
    position += specifier.length;
    return nullptr;
}

RenderableValue* AddNode(RenderableElementList& elements, const char* name, std::string valueText) {
    RenderableValue* node = RenderableValue::AddRenderableChild(elements, name, RenderableElement::kNoContextTag, {});
    node->SetValueText(std::move(valueText));
    return node;
}

void AddAddressNode(RenderableElementList& elements, const char* name, const std::uint8_t* address,
                    std::uint8_t length) {
    AddNode(elements, name, BytesToHexString(address, length))->SetAttribute("length", UIntToString(length));
}

}  // namespace

BACnetNPDU::BACnetNPDU(const BACnetNPDU& other) : ICodable(other), IRenderable(other) {
    *this = other;
}

BACnetNPDU& BACnetNPDU::operator=(const BACnetNPDU& other) {
    if (this == &other) {
        return *this;
    }
    version_ = other.version_;
    control_ = other.control_;
    dnet_ = other.dnet_;
    dlen_ = other.dlen_;
    dadr_ = other.dadr_;
    snet_ = other.snet_;
    slen_ = other.slen_;
    sadr_ = other.sadr_;
    hopCount_ = other.hopCount_;
    messageType_ = other.messageType_;
    message_.reset();
    // The copy carries the message as the source does, so that it encodes
    // the same octets.
    flags_ = static_cast<std::uint8_t>(other.flags_ & (kFlagValid | kFlagNetworkLayerMessage));
    if (other.message_ != nullptr) {
        message_.reset(other.message_->Clone());
        if (message_ == nullptr) {
            BACNET_LOG_ERROR_IN("operator=", "failed to clone networkLayerMessage");
            SetValid(false);
        }
    }
    return *this;
}

void BACnetNPDU::Reset() {
    version_ = kProtocolVersion;
    control_ = 0;
    dnet_ = 0;
    dlen_ = 0;
    dadr_.fill(0);
    snet_ = 0;
    slen_ = 0;
    sadr_.fill(0);
    hopCount_ = BACnetNetworkParameters::kDefaultHopCount;
    messageType_ = 0;
    message_.reset();
    flags_ = 0;
}

std::uint16_t BACnetNPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                 BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters ");
        RecordError(errorContainer, BACnetErrorCode::kInconsistentParameters);
        return 0;
    }
    if (length < kHeaderLength) {
        BACNET_LOG_ERROR("Buffer does not have enough bytes to decode the NPDU");
        RecordAbort(errorContainer, kAbortTooShort);
        return 0;
    }
    Reset();
    if (buffer[0] != kProtocolVersion) {
        BACNET_LOG_ERROR("Invalid BACnet version");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    control_ = buffer[1];
    std::uint32_t consumed = 0;
    if (!DecodeAfterControl(buffer + kHeaderLength, length - kHeaderLength, errorContainer, consumed)) {
        BACNET_LOG_ERROR("Error occurred when decoding the rest of the NPDU");
        return 0;
    }
    SetValid(true);
    return static_cast<std::uint16_t>(kHeaderLength + consumed);
}

bool BACnetNPDU::DecodeAfterControl(const std::uint8_t* octets, std::uint32_t length,
                                    BACnetStackErrorContainer* errorContainer, std::uint32_t& consumed) {
    std::uint32_t position = 0;
    if (IsNetworkLayerMessage()) {
        flags_ |= kFlagNetworkLayerMessage;
    }
    if (HasDestination()) {
        static const char* const kMissing[3] = {"Not enough bytes to decode the DNET",
                                                "Not enough bytes to decode the DLEN",
                                                "Not enough bytes to decode the DADR"};
        Specifier destination;
        bool tooLong = false;
        const char* missing =
            ReadSpecifier(octets, length, position, kMissing, BACNET_NPDU_MAX_DLEN, tooLong, destination);
        if (tooLong) {
            BACNET_LOG_ERROR_IN("Decode", "DLEN too large");
            flags_ |= kFlagAddressingError;
            RecordError(errorContainer, BACnetErrorCode::kAddressingError);
            return false;
        }
        if (missing != nullptr) {
            BACNET_LOG_ERROR_IN("Decode", "%s", missing);
            BACNET_LOG_ERROR_IN("Decode", "Error occurred when decoding the destination address");
            RecordError(errorContainer, BACnetErrorCode::kMissingRequiredParameter);
            return false;
        }
        dnet_ = destination.network;
        dlen_ = destination.length;
        std::copy(destination.address, destination.address + dlen_, dadr_.begin());
    }
    if (HasSource()) {
        static const char* const kMissing[3] = {"Not enough bytes to decode the SNET",
                                                "Not enough bytes to decode the SLEN",
                                                "Not enough bytes to decode the SADR"};
        Specifier source;
        bool tooLong = false;
        const char* missing = ReadSpecifier(octets, length, position, kMissing, BACNET_NPDU_MAX_SLEN, tooLong, source);
        const bool everyNetwork = missing == nullptr && source.network == kGlobalBroadcastNetwork;
        // Network numbers run from 1: a source on network 0 would be taken
        // for one on the local network, and its answer sent there.
        const bool noNetwork = missing == nullptr && source.network == 0;
        if (tooLong || everyNetwork || noNetwork || (missing == nullptr && source.length == 0)) {
            BACNET_LOG_ERROR_IN("Decode", "%s",
                                tooLong        ? "SLEN too large"
                                : everyNetwork ? "SNET X'FFFF' is every network's number, never a source's"
                                : noNetwork    ? "SNET 0 is no network's number"
                                               : "SLEN is zero, which cl. 6.2.2 bit 3 defines as invalid when the "
                                                 "source specifier is set");
            flags_ |= kFlagAddressingError;
            RecordError(errorContainer, BACnetErrorCode::kAddressingError);
            return false;
        }
        if (missing != nullptr) {
            BACNET_LOG_ERROR_IN("Decode", "%s", missing);
            BACNET_LOG_ERROR_IN("Decode", "Error occurred when decoding the source address");
            RecordError(errorContainer, BACnetErrorCode::kMissingRequiredParameter);
            return false;
        }
        snet_ = source.network;
        slen_ = source.length;
        std::copy(source.address, source.address + slen_, sadr_.begin());
    }
    if (HasDestination()) {
        if (position >= length) {
            BACNET_LOG_ERROR_IN("Decode", "Unable to extract the hop count");
            RecordError(errorContainer, BACnetErrorCode::kMissingRequiredParameter);
            return false;
        }
        hopCount_ = octets[position++];
    }
    if (IsNetworkLayerMessage()) {
        std::uint32_t messageOctets = 0;
        if (!DecodeNetworkLayerMessage(octets + position, length - position, errorContainer, messageOctets)) {
            BACNET_LOG_ERROR_IN("Decode", "Error occurred when decoding the network layer message");
            return false;
        }
        consumed = position + messageOctets;
        return true;
    }
    consumed = position;
    return true;
}

bool BACnetNPDU::DecodeNetworkLayerMessage(const std::uint8_t* octets, std::uint32_t length,
                                           BACnetStackErrorContainer* errorContainer, std::uint32_t& consumed) {
    if (length == 0) {
        BACNET_LOG_ERROR_IN("Decode", "Not enough bytes to decode the network layer message type");
        RecordError(errorContainer, BACnetErrorCode::kMissingRequiredParameter);
        return false;
    }
    messageType_ = octets[0];
    std::uint8_t status = BACnetNetworkLayerProtocolMessage::kCreated;
    std::unique_ptr<BACnetNetworkLayerProtocolMessage> message(
        BACnetNetworkLayerProtocolMessage::Factory(messageType_, &status));
    if (message == nullptr && status == BACnetNetworkLayerProtocolMessage::kSecurityMessage) {
        // Not interpreted, but kept whole, so that the NPDU encodes to the
        // octets it came in.
        message.reset(new (std::nothrow) BACnetNetworkSecurityMessage(messageType_));
    }
    if (message == nullptr) {
        BACNET_LOG_ERROR_IN("Decode", "Failed to create the network layer message of type=[%u], statusCode=[%u]",
                            static_cast<unsigned>(messageType_), static_cast<unsigned>(status));
        switch (status) {
            case BACnetNetworkLayerProtocolMessage::kReservedMessage:
                // The header itself was sound: it stays valid for the answer
                // (a Reject-Message-To-Network) that the data link may send.
                RecordError(errorContainer, BACnetErrorCode::kUnknownNetworkMessage);
                SetValid(true);
                return false;
            default:
                RecordError(errorContainer, BACnetErrorCode::kOther);
                return false;
        }
    }
    const std::uint32_t bodyLength = length - 1;
    std::uint32_t bodyOctets = 0;
    if (bodyLength > 0 || !MayHaveEmptyBody(messageType_)) {
        BACnetStackErrorContainer local;
        bodyOctets = message->Decode(octets + 1, static_cast<std::uint16_t>(bodyLength), &local);
        if (bodyOctets == 0) {
            BACNET_LOG_ERROR_IN("Decode", "Error when decoding network layer message of type=[%u]",
                                static_cast<unsigned>(messageType_));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return false;
        }
    }
    message_ = std::move(message);
    consumed = 1 + bodyOctets;
    return true;
}

std::uint16_t BACnetNPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                 BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordError(errorContainer, BACnetErrorCode::kInconsistentParameters);
        return 0;
    }
    if (capacity < kHeaderLength) {
        BACNET_LOG_ERROR("Not enough space to encode the minimum object");
        RecordAbort(errorContainer, kAbortNoRoom);
        return 0;
    }
    buffer[0] = version_;
    buffer[1] = control_;
    std::uint32_t position = kHeaderLength;
    if (HasDestination() &&
        !EncodeSpecifier(buffer, capacity, position, dnet_, dadr_.data(), dlen_, false, errorContainer)) {
        BACNET_LOG_ERROR("Unable to encode the destination address");
        return 0;
    }
    if (HasSource() && !EncodeSpecifier(buffer, capacity, position, snet_, sadr_.data(), slen_, true, errorContainer)) {
        BACNET_LOG_ERROR("Unable to encode the source address");
        return 0;
    }
    if (HasDestination()) {
        if (position >= capacity) {
            BACNET_LOG_ERROR("Not enough space to encode the hop count");
            RecordAbort(errorContainer, kAbortNoRoom);
            return 0;
        }
        buffer[position++] = hopCount_;
    }
    if ((flags_ & kFlagNetworkLayerMessage) != 0 && message_ != nullptr) {
        if (position >= capacity) {
            BACNET_LOG_ERROR("Not enough space to encode the network layer message type");
            RecordAbort(errorContainer, kAbortNoRoom);
            return 0;
        }
        buffer[position++] = messageType_;
        // A message refuses a capacity of 0 even when its body is empty (and
        // needs no room): with none left it gets a spare octet, which only a
        // body too long for the buffer would write.
        const auto room = static_cast<std::uint16_t>(capacity - position);
        std::uint8_t spare = 0;
        BACnetStackErrorContainer local;
        const std::uint16_t written =
            message_->Encode(room > 0 ? buffer + position : &spare, room > 0 ? room : std::uint16_t{1}, &local);
        if (written > room) {
            BACNET_LOG_ERROR("Not enough space to encode the network layer message");
            RecordAbort(errorContainer, kAbortNoRoom);
            return 0;
        }
        if (written == 0 && local.IsSet()) {
            BACNET_LOG_ERROR("Unable to encode the nework layer message");
            if (errorContainer != nullptr) {
                *errorContainer = local;
            }
            return 0;
        }
        position += written;
    }
    return static_cast<std::uint16_t>(position);
}

bool BACnetNPDU::EncodeSpecifier(std::uint8_t* buffer, std::uint16_t capacity, std::uint32_t& position,
                                 std::uint16_t network, const std::uint8_t* address, std::uint8_t length, bool isSource,
                                 BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t room = capacity - position;
    if (room == 0) {
        BACNET_LOG_ERROR_IN("Encode", "Invalid parameters");
        RecordError(errorContainer, BACnetErrorCode::kInconsistentParameters);
        return false;
    }
    if (isSource && length == 0) {
        BACNET_LOG_ERROR_IN("Encode", "Invalid SLEN, SLEN must be > 0 ");
        RecordError(errorContainer, BACnetErrorCode::kInconsistentParameters);
        return false;
    }
    const char* shortOf = nullptr;
    if (room < 2) {
        shortOf = isSource ? "Not enough space to encode SNET" : "Not enough space to encode DNET";
    } else if (room < 3) {
        shortOf = isSource ? "Not enough space to encode SLEN" : "Not enough space to encode DLEN";
    } else if (room < 3u + length) {
        shortOf = isSource ? "Not enough space to encode SADR" : " Not enough space to encode DADR";
    }
    if (shortOf != nullptr) {
        BACNET_LOG_ERROR_IN("Encode", "%s", shortOf);
        RecordAbort(errorContainer, kAbortNoRoom);
        return false;
    }
    WriteNetworkU16(buffer + position, network);
    buffer[position + 2] = length;
    std::copy(address, address + length, buffer + position + 3);
    position += 3u + length;
    return true;
}

bool BACnetNPDU::SetDestination(std::uint16_t dnet, const std::uint8_t* dadr, std::uint8_t dlen,
                                std::uint8_t hopCount) {
    if (dlen > BACNET_NPDU_MAX_DLEN) {
        BACNET_LOG_ERROR("DADR length=[%u] exceeds BACNET_NPDU_MAX_DLEN=[%u]", static_cast<unsigned>(dlen),
                         static_cast<unsigned>(BACNET_NPDU_MAX_DLEN));
        return false;
    }
    if (dlen > 0 && dadr == nullptr) {
        BACNET_LOG_ERROR("destinationAddress is NULL but destinationAddressLength=[%u] is nonzero",
                         static_cast<unsigned>(dlen));
        return false;
    }
    control_ |= kControlDestination;
    dnet_ = dnet;
    dlen_ = dlen;
    dadr_.fill(0);
    if (dlen > 0) {
        std::copy(dadr, dadr + dlen, dadr_.begin());
    }
    hopCount_ = hopCount;
    SetValid(true);
    return true;
}

bool BACnetNPDU::SetSource(std::uint16_t snet, const std::uint8_t* sadr, std::uint8_t slen) {
    if (slen > BACNET_NPDU_MAX_SLEN) {
        BACNET_LOG_ERROR("SADR length=[%u] exceeds BACNET_NPDU_MAX_SLEN=[%u]", static_cast<unsigned>(slen),
                         static_cast<unsigned>(BACNET_NPDU_MAX_SLEN));
        return false;
    }
    if (slen == 0) {
        BACNET_LOG_ERROR(
            "SADR length is zero; cl. 6.2.2 bit 3 defines SLEN = 0 as invalid when the source "
            "specifier is set");
        return false;
    }
    if (sadr == nullptr) {
        BACNET_LOG_ERROR("sourceAddress is NULL but sourceAddressLength=[%u] is nonzero", static_cast<unsigned>(slen));
        return false;
    }
    control_ |= kControlSource;
    snet_ = snet;
    slen_ = slen;
    sadr_.fill(0);
    std::copy(sadr, sadr + slen, sadr_.begin());
    SetValid(true);
    return true;
}

void BACnetNPDU::SetExpectingReply(bool expectingReply) {
    control_ = static_cast<std::uint8_t>(expectingReply ? (control_ | kControlExpectingReply)
                                                        : (control_ & ~kControlExpectingReply));
}

void BACnetNPDU::SetPriority(std::uint8_t priority) {
    control_ |= priority;
}

void BACnetNPDU::SetNetworkLayerMessageAndTakeControl(std::uint8_t messageType,
                                                      BACnetNetworkLayerProtocolMessage* message) {
    if (message == nullptr) {
        BACNET_LOG_FYI("Network Layer message does not exist");
        return;
    }
    messageType_ = messageType;
    control_ |= kControlNetworkLayerMessage;
    flags_ |= kFlagNetworkLayerMessage | kFlagValid;
    message_.reset(message);
}

void BACnetNPDU::SetValid(bool valid) {
    flags_ = static_cast<std::uint8_t>(valid ? (flags_ | kFlagValid) : (flags_ & ~kFlagValid));
}

bool BACnetNPDU::SetFromNetworkParameters(const BACnetNetworkParameters& networkParameters, bool relayedByVirtualRouter,
                                          bool answer) {
    const std::uint8_t hopCount =
        relayedByVirtualRouter ? kVirtualRouterHopCount : BACnetNetworkParameters::kDefaultHopCount;
    bool set = true;
    if (!answer && networkParameters.GetDestinationNetwork() == kGlobalBroadcastNetwork) {
        set = SetDestination(kGlobalBroadcastNetwork, nullptr, 0, hopCount);
    } else if (networkParameters.GetSourceNetwork() != kLocalNetwork) {
        // A reply to a sender on a remote network; a message that came as a
        // broadcast is met with a broadcast on that network, an answer goes
        // to the sender.
        set = networkParameters.IsBroadcast() && !answer
                  ? SetDestination(networkParameters.GetSourceNetwork(), nullptr, 0, hopCount)
                  : SetDestination(networkParameters.GetSourceNetwork(), networkParameters.GetSourceAddress(),
                                   networkParameters.GetSourceAddressLength(), hopCount);
    } else if (networkParameters.GetDestinationNetwork() != kLocalNetwork && networkParameters.IsClientRequest()) {
        set = SetDestination(networkParameters.GetDestinationNetwork(), networkParameters.GetDestinationAddress(),
                             networkParameters.GetDestinationAddressLength(), hopCount);
    }
    if (!set) {
        BACNET_LOG_ERROR("unable to set the destination address for the outgoing message");
        return false;
    }
    if (networkParameters.HasHopCount() && HasDestination()) {
        hopCount_ = networkParameters.GetHopCount();
    }
    return true;
}

bool BACnetNPDU::SetFromOnlyNetworkParameters(const BACnetNetworkParameters* networkParameters) {
    Reset();
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("NetworkParameters does not exist");
        return false;
    }
    // What was sent to every network (DNET X'FFFF') is answered to its
    // sender alone, with no source: X'FFFF' names no network to answer for.
    const std::uint16_t dnet = networkParameters->GetDestinationNetwork();
    if (dnet != kLocalNetwork && dnet != kGlobalBroadcastNetwork &&
        !SetSource(dnet, networkParameters->GetDestinationAddress(),
                   networkParameters->GetDestinationAddressLength())) {
        BACNET_LOG_ERROR("Failed to set source from destination parameters");
        return false;
    }
    if (networkParameters->GetSourceNetwork() != kLocalNetwork &&
        !SetDestination(networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
                        networkParameters->GetSourceAddressLength(), BACnetNetworkParameters::kDefaultHopCount)) {
        BACNET_LOG_ERROR("Error - unable to set the destination address for the outgoing message");
        return false;
    }
    return true;
}

std::uint8_t BACnetNPDU::NetworkPriorityFromEventPriority(std::uint8_t eventPriority) {
    constexpr std::uint8_t kLifeSafety = 3;
    constexpr std::uint8_t kCriticalEquipment = 2;
    constexpr std::uint8_t kUrgent = 1;
    constexpr std::uint8_t kNormal = 0;
    if (eventPriority < 64) {
        return kLifeSafety;
    }
    if (eventPriority < 128) {
        return kCriticalEquipment;
    }
    if (eventPriority < 192) {
        return kUrgent;
    }
    return kNormal;
}

bool BACnetNPDU::GetAttributes(RenderableAttributes& attributes) const {
    char control[8];
    std::snprintf(control, sizeof control, "0x%02X", static_cast<unsigned>(control_));
    attributes["version"] = UIntToString(version_);
    attributes["control"] = control;
    return true;
}

bool BACnetNPDU::GetElements(RenderableElementList& elements) const {
    const std::size_t before = elements.GetCount();
    if (HasDestination()) {
        AddNode(elements, "DestinationNetwork", UIntToString(dnet_));
        AddAddressNode(elements, "DestinationAddress", GetDestinationAddress(), dlen_);
        AddNode(elements, "HopCount", UIntToString(hopCount_));
    }
    if (HasSource()) {
        AddNode(elements, "SourceNetwork", UIntToString(snet_));
        AddAddressNode(elements, "SourceAddress", GetSourceAddress(), slen_);
    }
    if (message_ != nullptr) {
        RenderableValue::AddElement(elements, message_.get(), "NetworkLayerMessage", RenderableElement::kNoContextTag,
                                    {});
    }
    return elements.GetCount() > before;
}

}  // namespace ZyrBACnetStack
