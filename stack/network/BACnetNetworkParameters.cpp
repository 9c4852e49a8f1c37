#include "stack/network/BACnetNetworkParameters.h"

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ZyrBACnetStack {

namespace {

// Copies `length` octets into `field` and zeroes the rest of it.
template <std::size_t N>
void StoreOctets(std::array<std::uint8_t, N>& field, const std::uint8_t* octets, std::uint8_t length) {
    field.fill(0);
    if (octets != nullptr && length > 0) {
        std::copy(octets, octets + length, field.begin());
    }
}

bool AllOctetsAre(const std::uint8_t* octets, std::size_t count, std::uint8_t value) {
    return std::all_of(octets, octets + count, [value](std::uint8_t octet) { return octet == value; });
}

// The data link of a request to a 6-octet MAC on `network`, as the sending
// device's Network Ports on that network tell: BACnet/SC when the port of
// the highest network-number quality is a BACnet/SC one and no BACnet/IP
// port ties with it, BACnet/IP otherwise.
bool PrefersSecureConnect(const BACnetNetworkDevice& device, std::uint16_t network) {
    std::vector<std::uint32_t> instances;
    device.GetObjectInstancesOfObjectType(BACnetObjectType::kNetworkPort, instances);
    const BACnetStackNetworkPortBase* chosen = nullptr;
    bool ambiguous = false;
    for (const std::uint32_t instance : instances) {
        const BACnetStackNetworkPortBase* port = device.GetNetworkPort(instance);
        if (port == nullptr || port->GetNetworkNumber() != network ||
            (port->GetNetworkType() != BACnetNetworkType::kSecureConnect &&
             port->GetNetworkType() != BACnetNetworkType::kIpv4)) {
            continue;
        }
        if (chosen == nullptr || port->GetNetworkNumberQuality() > chosen->GetNetworkNumberQuality()) {
            chosen = port;
            ambiguous = false;
        } else if (port->GetNetworkNumberQuality() == chosen->GetNetworkNumberQuality() &&
                   port->GetNetworkType() != chosen->GetNetworkType()) {
            ambiguous = true;
        }
    }
    return chosen != nullptr && !ambiguous &&
           chosen->GetNetworkType() == BACnetNetworkType::kSecureConnect;
}

}  // namespace

BACnetNetworkParameters::BACnetNetworkParameters(const BACnetNetworkParameters& other) {
    CopyFrom(other);
}

BACnetNetworkParameters& BACnetNetworkParameters::operator=(const BACnetNetworkParameters& other) {
    if (this != &other) {
        Reset();
        CopyFrom(other);
    }
    return *this;
}

void BACnetNetworkParameters::CopyFrom(const BACnetNetworkParameters& other) {
    // The addressing goes with the peer: without a connection string it
    // stays as it is.
    SetNetworkParameters(other.fields_.networkType, other.fields_.dnet, other.fields_.connectionString.data(),
                         other.fields_.connectionStringLength, other.fields_.dadr.data(), other.fields_.dlen,
                         other.fields_.snet, other.fields_.sadr.data(), other.fields_.slen);
    fields_.bvlcFunction = other.fields_.bvlcFunction;
    fields_.invokeId = other.fields_.invokeId;
    fields_.macAddress = other.fields_.macAddress;
    fields_.macAddressLength = other.fields_.macAddressLength;
    fields_.routerPortId = other.fields_.routerPortId;
    fields_.routerPortGiven = other.fields_.routerPortGiven;
    fields_.networkPortInstance = other.fields_.networkPortInstance;
    fields_.hopCountGiven = other.fields_.hopCountGiven;
    fields_.hopCount = other.fields_.hopCount;
    fields_.originatingVirtualAddress = other.fields_.originatingVirtualAddress;
    fields_.originatingVirtualAddressLength = other.fields_.originatingVirtualAddressLength;
    fields_.messageId = other.fields_.messageId;
}

void BACnetNetworkParameters::Reset() {
    fields_ = Fields();
}

const std::uint8_t* BACnetNetworkParameters::GetConnectionString() const {
    return fields_.connectionStringLength == 0 ? nullptr : fields_.connectionString.data();
}

const std::uint8_t* BACnetNetworkParameters::GetOriginatingVirtualAddress() const {
    return fields_.originatingVirtualAddressLength == 0 ? nullptr : fields_.originatingVirtualAddress.data();
}

bool BACnetNetworkParameters::SetBvlcFunction(std::uint8_t bvlcFunction) {
    fields_.bvlcFunction = bvlcFunction;
    return true;
}

bool BACnetNetworkParameters::SetDestinationNetwork(std::uint16_t dnet) {
    fields_.dnet = dnet;
    return true;
}

bool BACnetNetworkParameters::SetSourceNetwork(std::uint16_t snet) {
    fields_.snet = snet;
    return true;
}

bool BACnetNetworkParameters::SetNetworkType(std::uint8_t networkType) {
    fields_.networkType = networkType;
    return true;
}

bool BACnetNetworkParameters::SetMaxApduLengthAccepted(std::uint8_t code) {
    fields_.maxApduLengthAccepted = code;
    return true;
}

bool BACnetNetworkParameters::SetMaxSegmentsAccepted(std::uint8_t code) {
    fields_.maxSegmentsAccepted = code;
    return true;
}

void BACnetNetworkParameters::SetHopCount(std::uint8_t hopCount) {
    fields_.hopCount = hopCount;
    fields_.hopCountGiven = true;
}

void BACnetNetworkParameters::SetRouterPortId(std::uint8_t routerPortId) {
    fields_.routerPortId = routerPortId;
    fields_.routerPortGiven = true;
}

bool BACnetNetworkParameters::SetConnectionString(const std::uint8_t* octets, std::uint8_t length) {
    if (octets == nullptr || length == 0) {
        return false;
    }
    std::copy(octets, octets + length, fields_.connectionString.begin());
    fields_.connectionStringLength = length;
    return true;
}

bool BACnetNetworkParameters::SetDestinationAddress(const std::uint8_t* dadr, std::uint8_t dlen) {
    if (dlen > BACNET_NPDU_MAX_DLEN) {
        BACNET_LOG_ERROR("DADR length=[%u] exceeds BACNET_NPDU_MAX_DLEN=[%u]", static_cast<unsigned>(dlen),
                         static_cast<unsigned>(BACNET_NPDU_MAX_DLEN));
        return false;
    }
    fields_.dlen = dadr != nullptr ? dlen : 0;
    StoreOctets(fields_.dadr, dadr, fields_.dlen);
    return true;
}

bool BACnetNetworkParameters::SetSourceAddress(const std::uint8_t* sadr, std::uint8_t slen) {
    if (slen > BACNET_NPDU_MAX_SLEN) {
        BACNET_LOG_ERROR("SADR length=[%u] exceeds BACNET_NPDU_MAX_SLEN=[%u]", static_cast<unsigned>(slen),
                         static_cast<unsigned>(BACNET_NPDU_MAX_SLEN));
        return false;
    }
    fields_.slen = sadr != nullptr ? slen : 0;
    StoreOctets(fields_.sadr, sadr, fields_.slen);
    return true;
}

bool BACnetNetworkParameters::SetMacAddress(const std::uint8_t* octets, std::uint8_t length) {
    if (octets == nullptr || length == 0 || length > kMaxMacAddressLength) {
        fields_.macAddress.fill(0);
        fields_.macAddressLength = 0;
        return false;
    }
    StoreOctets(fields_.macAddress, octets, length);
    fields_.macAddressLength = length;
    return true;
}

bool BACnetNetworkParameters::SetNpduPriority(std::uint8_t priority) {
    if (priority > kLastNpduPriority) {
        BACNET_LOG_ERROR("invalid npdu priority");
        return false;
    }
    fields_.npduPriority = priority;
    return true;
}

bool BACnetNetworkParameters::SetOriginatingVirtualAddress(const std::uint8_t* octets, std::uint8_t length) {
    if (octets == nullptr || length != kVirtualAddressLength) {
        BACNET_LOG_ERROR("Invalid originatingAddress, must be an octetstring of 6 bytes");
        return false;
    }
    StoreOctets(fields_.originatingVirtualAddress, octets, length);
    fields_.originatingVirtualAddressLength = length;
    return true;
}

bool BACnetNetworkParameters::SetOriginatingVirtualAddress(std::string text) {
    if (text.size() != 2u * kVirtualAddressLength) {
        BACNET_LOG_ERROR("Invalid originatingVirtualAddress string.  Must be a string consisting of 6 hex values: "
                         "example: 001122334455");
        return false;
    }
    const bool allHex =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    std::array<std::uint8_t, kVirtualAddressLength> octets{};
    if (!allHex || HexStringToBytes(text, octets.data(), kVirtualAddressLength) != kVirtualAddressLength) {
        BACNET_LOG_ERROR("Invalid originatingVirtualAddress string.  Contains a non-hex character");
        return false;
    }
    fields_.originatingVirtualAddress = octets;
    fields_.originatingVirtualAddressLength = kVirtualAddressLength;
    return true;
}

bool BACnetNetworkParameters::SetNetworkParameters(std::uint8_t networkType, std::uint16_t dnet,
                                                   const std::uint8_t* connectionString,
                                                   std::uint8_t connectionStringLength, const std::uint8_t* dadr,
                                                   std::uint8_t dlen, std::uint16_t snet, const std::uint8_t* sadr,
                                                   std::uint8_t slen) {
    if (!SetConnectionString(connectionString, connectionStringLength)) {
        return false;
    }
    fields_.networkType = networkType;
    fields_.dnet = dnet;
    if (!SetDestinationAddress(dadr, dlen)) {
        return false;
    }
    fields_.snet = snet;
    return SetSourceAddress(sadr, slen);
}

void BACnetNetworkParameters::SetIpBvlcFunction(bool broadcast) {
    fields_.bvlcFunction = broadcast ? kOriginalBroadcastNpdu : kOriginalUnicastNpdu;
}

bool BACnetNetworkParameters::SetClientNetworkParameters(const std::uint8_t* connectionString,
                                                         std::uint8_t connectionStringLength, std::uint8_t networkType,
                                                         bool broadcast, std::uint16_t dnet, const std::uint8_t* dadr,
                                                         std::uint8_t dlen) {
    if (!SetConnectionString(connectionString, connectionStringLength)) {
        BACNET_LOG_ERROR("failed to set the connection string");
        return false;
    }
    fields_.dnet = dnet;
    fields_.networkType = networkType;
    if (!SetDestinationAddress(dadr, dlen)) {
        BACNET_LOG_ERROR("failed to set the destination address");
        return false;
    }
    if (networkType == BACnetStackNetworkType::kIPv4) {
        SetIpBvlcFunction(broadcast);
    }
    fields_.clientRequest = true;
    return true;
}

bool BACnetNetworkParameters::SetClientNetworkParameters(const BACnetAddress& address,
                                                         const BACnetNetworkDevice* device) {
    constexpr std::uint8_t kMstpMacLength = 1;
    constexpr std::uint8_t kIpOrScMacLength = 6;
    constexpr std::size_t kIpAddressLength = 4;
    constexpr std::uint8_t kBroadcastOctet = 0xFF;

    const std::uint8_t* mac = address.GetMacAddress();
    const std::uint8_t macLength = address.GetMacAddressLength();
    bool broadcast = false;
    if (macLength == kMstpMacLength) {
        fields_.networkType = BACnetStackNetworkType::kMSTP;
    } else if (macLength == kIpOrScMacLength) {
        if (device != nullptr && PrefersSecureConnect(*device, address.GetNetworkNumber())) {
            fields_.networkType = BACnetStackNetworkType::kSC;
            broadcast = AllOctetsAre(mac, kIpOrScMacLength, kBroadcastOctet);
        } else {
            fields_.networkType = BACnetStackNetworkType::kIPv4;
            broadcast = AllOctetsAre(mac, kIpAddressLength, kBroadcastOctet);
        }
    } else {
        BACNET_LOG_ERROR("PANIC: unsupported networkType and address");
        return false;
    }
    if (!SetConnectionString(mac, macLength)) {
        BACNET_LOG_ERROR("failed to set the connection string");
        return false;
    }
    fields_.dnet = address.GetNetworkNumber();
    if (fields_.networkType == BACnetStackNetworkType::kIPv4) {
        SetIpBvlcFunction(broadcast);
    }
    fields_.clientRequest = true;
    return true;
}

}  // namespace ZyrBACnetStack
