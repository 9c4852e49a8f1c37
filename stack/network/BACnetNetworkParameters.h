#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetAddress;
class BACnetNetworkDevice;

// The most octets of a DADR and of a SADR (ANSI/ASHRAE 135 clause 6.2.2).
inline constexpr std::uint8_t BACNET_NPDU_MAX_DLEN = 7;
inline constexpr std::uint8_t BACNET_NPDU_MAX_SLEN = 6;
// The Network Port instance that names no Network Port.
inline constexpr std::uint32_t BACNET_NETWORK_PORT_DEFAULT = 4194303;

// The stack's network types: which data link a message travels on.
namespace BACnetStackNetworkType {

inline constexpr std::uint8_t kIPv4 = 0;
inline constexpr std::uint8_t kMSTP = 1;
inline constexpr std::uint8_t kSC = 2;

}  // namespace BACnetStackNetworkType

// Network numbers with a meaning of their own.
inline constexpr std::uint16_t kLocalNetwork = 0;
inline constexpr std::uint16_t kGlobalBroadcastNetwork = 0xFFFF;

// The addressing and transaction record that travels with a message in both
// directions. A data link fills it for each frame it receives (the peer, the
// network type, the Network Port), the network layer adds what the NPDU says
// and the application layer what the request said. On the way out it tells
// the NPDU builder and the data links where the message goes: a request
// record (client-request flag set) carries its target in DNET/DADR; a record
// that came in with a message carries the sender in SNET/SADR, and the
// reply goes there.
//
// A plain value: copying carries the addressing and the peer (the
// addressing only with a connection string), not what belongs to one
// message (priority, broadcast, the request's codes and flags).
class BACnetNetworkParameters {
    BACNET_LOG_CLASS(BACnetNetworkParameters)
public:
    static constexpr std::uint8_t kMaxConnectionStringLength = 255;
    static constexpr std::uint8_t kMaxMacAddressLength = 7;
    static constexpr std::uint8_t kVirtualAddressLength = 6;
    static constexpr std::uint8_t kNoCode = 255;
    static constexpr std::uint8_t kDefaultHopCount = 255;
    static constexpr std::uint8_t kLastNpduPriority = 3;
    // BVLC functions of BACnet/IP.
    static constexpr std::uint8_t kOriginalUnicastNpdu = 10;
    static constexpr std::uint8_t kOriginalBroadcastNpdu = 11;

    BACnetNetworkParameters() = default;
    BACnetNetworkParameters(const BACnetNetworkParameters& other);
    // The same as copy construction: the target ends as a fresh copy.
    BACnetNetworkParameters& operator=(const BACnetNetworkParameters& other);
    ~BACnetNetworkParameters() = default;

    // Every field back to its default, the connection string emptied.
    void Reset();

    // Getters; the pointer getters give null when the length is 0.
    const std::uint8_t* GetConnectionString() const;
    std::uint8_t GetConnectionStringLength() const { return fields_.connectionStringLength; }
    const std::uint8_t* GetDestinationAddress() const { return fields_.dlen == 0 ? nullptr : fields_.dadr.data(); }
    std::uint8_t GetDestinationAddressLength() const { return fields_.dlen; }
    std::uint16_t GetDestinationNetwork() const { return fields_.dnet; }
    const std::uint8_t* GetSourceAddress() const { return fields_.slen == 0 ? nullptr : fields_.sadr.data(); }
    std::uint8_t GetSourceAddressLength() const { return fields_.slen; }
    std::uint16_t GetSourceNetwork() const { return fields_.snet; }
    std::uint8_t GetNetworkType() const { return fields_.networkType; }
    std::uint8_t GetNpduPriority() const { return fields_.npduPriority; }
    std::uint8_t GetHopCount() const { return fields_.hopCount; }
    bool HasHopCount() const { return fields_.hopCountGiven; }
    std::uint8_t GetBvlcFunction() const { return fields_.bvlcFunction; }
    std::uint8_t GetMaxApduLengthAccepted() const { return fields_.maxApduLengthAccepted; }
    std::uint8_t GetMaxSegmentsAccepted() const { return fields_.maxSegmentsAccepted; }
    std::uint8_t GetInvokeId() const { return fields_.invokeId; }
    bool GetSegmentedResponseAccepted() const { return fields_.segmentedResponseAccepted; }
    bool IsBroadcast() const { return fields_.broadcast; }
    bool IsResponseToSentRequest() const { return fields_.responseToSentRequest; }
    bool IsClientRequest() const { return fields_.clientRequest; }
    bool HasOriginatingVirtualAddress() const { return fields_.originatingVirtualAddressLength != 0; }
    const std::uint8_t* GetOriginatingVirtualAddress() const;
    std::uint16_t GetMessageId() const { return fields_.messageId; }
    const std::uint8_t* GetMacAddress() const {
        return fields_.macAddressLength == 0 ? nullptr : fields_.macAddress.data();
    }
    std::uint8_t GetMacAddressLength() const { return fields_.macAddressLength; }
    std::uint8_t GetRouterPortId() const { return fields_.routerPortId; }
    bool HasRouterPortId() const { return fields_.routerPortGiven; }
    std::uint32_t GetNetworkPortInstance() const { return fields_.networkPortInstance; }
    bool HasNetworkPortInstance() const { return fields_.networkPortInstance != BACNET_NETWORK_PORT_DEFAULT; }

    // Plain setters.
    bool SetBvlcFunction(std::uint8_t bvlcFunction);
    bool SetDestinationNetwork(std::uint16_t dnet);
    bool SetSourceNetwork(std::uint16_t snet);
    bool SetNetworkType(std::uint8_t networkType);
    bool SetMaxApduLengthAccepted(std::uint8_t code);
    bool SetMaxSegmentsAccepted(std::uint8_t code);
    void SetInvokeId(std::uint8_t invokeId) { fields_.invokeId = invokeId; }
    void SetNetworkPortInstance(std::uint32_t instance) { fields_.networkPortInstance = instance; }
    void SetMessageId(std::uint16_t messageId) { fields_.messageId = messageId; }
    void SetBroadcast(bool broadcast) { fields_.broadcast = broadcast; }
    void SetSegmentedResponseAccepted(bool accepted) { fields_.segmentedResponseAccepted = accepted; }
    void SetResponseToSentRequest(bool response) { fields_.responseToSentRequest = response; }
    // Stores the hop count and marks it given.
    void SetHopCount(std::uint8_t hopCount);
    // Stores the router port and marks it given.
    void SetRouterPortId(std::uint8_t routerPortId);
    void ClearConnectionString() { fields_.connectionStringLength = 0; }
    void ClearOriginatingVirtualAddress() { fields_.originatingVirtualAddressLength = 0; }

    // Checked setters.
    // At least one octet; the string becomes exactly these octets.
    bool SetConnectionString(const std::uint8_t* octets, std::uint8_t length);
    // Up to 7 octets; no octets or a length of 0 clear the DADR.
    bool SetDestinationAddress(const std::uint8_t* dadr, std::uint8_t dlen);
    // Up to 6 octets; no octets or a length of 0 clear the SADR.
    bool SetSourceAddress(const std::uint8_t* sadr, std::uint8_t slen);
    // 1 to 7 octets; a refusal clears the MAC.
    bool SetMacAddress(const std::uint8_t* octets, std::uint8_t length);
    // 0 normal, 1 urgent, 2 critical equipment, 3 life safety.
    bool SetNpduPriority(std::uint8_t priority);
    // Exactly 6 octets.
    bool SetOriginatingVirtualAddress(const std::uint8_t* octets, std::uint8_t length);
    // Exactly 12 hexadecimal digits of either case.
    bool SetOriginatingVirtualAddress(std::string text);
    // Connection string, network type, DNET, DADR, SNET and SADR in this
    // order; false at the first that fails, the earlier ones kept.
    bool SetNetworkParameters(std::uint8_t networkType, std::uint16_t dnet, const std::uint8_t* connectionString,
                              std::uint8_t connectionStringLength, const std::uint8_t* dadr, std::uint8_t dlen,
                              std::uint16_t snet, const std::uint8_t* sadr, std::uint8_t slen);

    // Prepares a request that this stack originates, to the peer named by
    // the connection string, on network `dnet` at `dadr`.
    bool SetClientNetworkParameters(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                    std::uint8_t networkType, bool broadcast, std::uint16_t dnet,
                                    const std::uint8_t* dadr, std::uint8_t dlen);
    // Prepares a request to a remote device at `address`, choosing the data
    // link by the MAC length and, for a 6-octet MAC, by the sending device's
    // Network Ports on the address's network.
    bool SetClientNetworkParameters(const BACnetAddress& address, const BACnetNetworkDevice* device = nullptr);

private:
    // What copying carries over.
    void CopyFrom(const BACnetNetworkParameters& other);
    // Sets the BVLC function of a BACnet/IP request: broadcast or unicast.
    void SetIpBvlcFunction(bool broadcast);

    // Every field with its default, so that Reset is one assignment.
    struct Fields {
        std::array<std::uint8_t, kMaxConnectionStringLength> connectionString{};
        std::uint8_t connectionStringLength = 0;
        std::array<std::uint8_t, BACNET_NPDU_MAX_DLEN> dadr{};
        std::uint8_t dlen = 0;
        std::array<std::uint8_t, BACNET_NPDU_MAX_SLEN> sadr{};
        std::uint8_t slen = 0;
        std::uint16_t dnet = kLocalNetwork;
        std::uint16_t snet = kLocalNetwork;
        std::uint8_t networkType = BACnetStackNetworkType::kIPv4;
        std::uint8_t npduPriority = 0;
        bool hopCountGiven = false;
        std::uint8_t hopCount = kDefaultHopCount;
        std::uint8_t bvlcFunction = 0;
        std::uint8_t maxApduLengthAccepted = kNoCode;
        std::uint8_t invokeId = 0;
        bool segmentedResponseAccepted = false;
        std::uint8_t maxSegmentsAccepted = kNoCode;
        bool broadcast = false;
        bool responseToSentRequest = false;
        bool clientRequest = false;
        std::array<std::uint8_t, kVirtualAddressLength> originatingVirtualAddress{};
        std::uint8_t originatingVirtualAddressLength = 0;
        std::uint16_t messageId = 0;
        std::array<std::uint8_t, kMaxMacAddressLength> macAddress{};
        std::uint8_t macAddressLength = 0;
        std::uint8_t routerPortId = 0;
        bool routerPortGiven = false;
        std::uint32_t networkPortInstance = BACNET_NETWORK_PORT_DEFAULT;
    };

    Fields fields_;
};

}  // namespace ZyrBACnetStack
