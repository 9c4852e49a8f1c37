/*
 * Reads and writes a routing table entry as a fixed 4-octet header followed by as many port
 * information octets as the header's last octet states. Decode and the setters fill the fields,
 * and Encode writes them back at the same offsets. Port information lives in a 255-octet array
 * inside the object, which fits any 8-bit length, so no allocation is needed for it. Failures in
 * Decode and Encode are logged, recorded as an abort and returned as 0, whereas the setters only
 * log and return false.
 */
#include "stack/network/BACnetRoutingTableEntry.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;

// Shared by Decode and SetConnectedDnet, so received and locally set networks obey the same range.
bool IsRoutableNetwork(std::uint16_t network) {
    return network != 0 && network != kBroadcastNetwork;
}

// Takes the caller's log site, so the log entry points at the failing method rather than at this
// helper. Returning 0 lets callers log, record and leave in one statement.
std::uint16_t RefuseEntry(BACnetLogSite site, const char* text, BACnetStackErrorContainer* errorContainer) {
    BACNET_LOG_ERROR_AT(site, "%s", text);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return 0;
}

// Writes the high half of each octet first, two digits per octet: 0x0A 0xFF becomes "0aff".
std::string LowerCaseHex(const std::uint8_t* octets, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[octets[i] >> 4];
        text += kDigits[octets[i] & 0x0F];
    }
    return text;
}

}  // namespace

// A refused DNET returns before the port is stored, leaving all fields at their defaults.
// Otherwise the outcome of SetPortInfo decides validity.
BACnetRoutingTableEntry::BACnetRoutingTableEntry(std::uint16_t connectedDnet, std::uint8_t portId,
                                                 std::uint8_t portInfoLength, const std::uint8_t* portInfo) {
    if (!SetConnectedDnet(connectedDnet)) {
        return;
    }
    portId_ = portId;
    SetValid(SetPortInfo(portInfo, portInfoLength));
}

BACnetRoutingTableEntry::BACnetRoutingTableEntry(const BACnetRoutingTableEntry& other) : BACnetValue(other) {
    CopyFrom(other);
}

// The self-check matters because Reset would wipe the source before it is copied. Reset itself is
// needed because CopyFrom skips a DNET of 0, which would otherwise leave the old DNET in place.
BACnetRoutingTableEntry& BACnetRoutingTableEntry::operator=(const BACnetRoutingTableEntry& other) {
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        Reset();
        CopyFrom(other);
    }
    return *this;
}

void BACnetRoutingTableEntry::CopyFrom(const BACnetRoutingTableEntry& other) {
    // A DNET the source never got stays 0 here too.
    if (other.connectedDnet_ != 0) {
        // SetConnectedDnet refuses 0 and logs an error, so the condition also keeps copies of a
        // default-constructed entry out of the log.
        SetConnectedDnet(other.connectedDnet_);
    }
    portId_ = other.portId_;
    portInfoLength_ = other.portInfoLength_;
    portInfo_ = other.portInfo_;
    SetValid(other.IsValid());
}

std::uint16_t BACnetRoutingTableEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        return RefuseEntry(BACNET_LOG_SITE, "buffer is null", errorContainer);
    }
    if (length == 0) {
        return RefuseEntry(BACNET_LOG_SITE, "buffer is empty", errorContainer);
    }
    if (length < kHeaderLength) {
        return RefuseEntry(BACNET_LOG_SITE, "not enough bytes in message to decode the BACnetRoutingTableEntry",
                           errorContainer);
    }
    // Validated before Reset, so a refused DNET leaves the object untouched. An excessive port
    // information length is found only after Reset, when the header fields have already been
    // overwritten.
    const std::uint16_t dnet = ReadNetworkU16(buffer);
    if (!IsRoutableNetwork(dnet)) {
        return RefuseEntry(BACNET_LOG_SITE,
                           "Invalid connectedDnet in decoded routing table entry.  ConnectedDnet cannot be 0 (local "
                           "network) or 65535 (broadcast DNET)",
                           errorContainer);
    }
    Reset();
    connectedDnet_ = dnet;
    portId_ = buffer[2];
    portInfoLength_ = buffer[3];
    // Cannot wrap, as lengths below 4 were refused above. With 10 octets, 6 remain after the
    // header: a stated length of 6 is accepted and 7 is refused.
    const std::uint32_t remaining = static_cast<std::uint32_t>(length) - kHeaderLength;
    if (portInfoLength_ > remaining) {
        BACNET_LOG_ERROR("PortInfoLength=[%u] exceeds the [%u] octets remaining in the message",
                         static_cast<unsigned>(portInfoLength_), remaining);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    std::copy(buffer + kHeaderLength, buffer + kHeaderLength + portInfoLength_, portInfo_.begin());
    SetValid(true);
    // Reports the octets used, not the octets given, so a caller can continue with whatever
    // follows. A 12-octet buffer whose entry states 3 octets of port information yields 7.
    return GetEncodedLength();
}

std::uint16_t BACnetRoutingTableEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        return RefuseEntry(BACNET_LOG_SITE, "invalid buffer, cannot encode", errorContainer);
    }
    if (capacity < kHeaderLength) {
        return RefuseEntry(BACNET_LOG_SITE, "not enough space to encode RoutingTableEntry", errorContainer);
    }
    const std::uint16_t needed = GetEncodedLength();
    // The whole size is checked before the first write, so a refused call leaves the buffer
    // unchanged.
    if (capacity < needed) {
        BACNET_LOG_ERROR("not enough space to encode RoutingTableEntry: need [%u] octets, have [%u]",
                         static_cast<unsigned>(needed), static_cast<unsigned>(capacity));
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    // Fills octets 0 and 1; the port identifier, the length and the information follow at 2, 3 and
    // 4, the offsets Decode reads.
    WriteNetworkU16(buffer, connectedDnet_);
    buffer[2] = portId_;
    buffer[3] = portInfoLength_;
    std::copy(portInfo_.begin(), portInfo_.begin() + portInfoLength_, buffer + kHeaderLength);
    return needed;
}

void BACnetRoutingTableEntry::Reset() {
    BACnetObjectBase::Reset();
    connectedDnet_ = 0;
    portId_ = 0;
    portInfoLength_ = 0;
    portInfo_.fill(0);
}

// The datatype check has to precede the static_cast. Only the octets within the stated length are
// compared, after the lengths have been found equal; validity plays no part, so a valid and a
// non-valid entry with the same fields are equal.
bool BACnetRoutingTableEntry::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != kDatatype) {
        return false;
    }
    const auto* entry = static_cast<const BACnetRoutingTableEntry*>(other);
    return connectedDnet_ == entry->connectedDnet_ && portId_ == entry->portId_ &&
           portInfoLength_ == entry->portInfoLength_ &&
           std::equal(portInfo_.begin(), portInfo_.begin() + portInfoLength_, entry->portInfo_.begin());
}

bool BACnetRoutingTableEntry::GetAttributes(RenderableAttributes& attributes) const {
    attributes["connectedDnet"] = UIntToString(connectedDnet_);
    attributes["portId"] = UIntToString(portId_);
    return true;
}

bool BACnetRoutingTableEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue* node =
        RenderableValue::AddRenderableChild(elements, "PortInfo", RenderableElement::kNoContextTag, {});
    // The length is given even when it is 0; in that case the node simply has no value text.
    node->SetAttribute("length", UIntToString(portInfoLength_));
    if (portInfoLength_ > 0) {
        node->SetValueText(LowerCaseHex(portInfo_.data(), portInfoLength_));
    }
    return true;
}

// On refusal the previous DNET stays. Validity is not changed either way.
bool BACnetRoutingTableEntry::SetConnectedDnet(std::uint16_t connectedDnet) {
    if (!IsRoutableNetwork(connectedDnet)) {
        BACNET_LOG_ERROR("Invalid connectedDnet.  ConnectedDnet cannot be 0 (local network) or 65535 (broadcast DNET)");
        return false;
    }
    connectedDnet_ = connectedDnet;
    return true;
}

// A refusal leaves the earlier octets and length in place. On success the array is cleared first,
// so a shorter value leaves no old octets behind it: after 5 octets, setting 2 leaves zeros from
// index 2 on. The validity flag is not touched here; the constructor derives it from the result.
bool BACnetRoutingTableEntry::SetPortInfo(const std::uint8_t* portInfo, std::uint8_t portInfoLength) {
    if (portInfo == nullptr && portInfoLength > 0) {
        BACNET_LOG_ERROR("PortInfo is null, but a portInfoLength greater than zero was specified");
        return false;
    }
    portInfo_.fill(0);
    portInfoLength_ = portInfoLength;
    if (portInfoLength > 0) {
        std::copy(portInfo, portInfo + portInfoLength, portInfo_.begin());
    }
    return true;
}

}  // namespace ZyrBACnetStack
