#pragma once

#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetRequestOrigin.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLinkIPv4.h"
#include "stack/network/BACnetDataLinkMSTP.h"
#include "stack/network/BACnetRouterPortLinks.h"
#include "stack/sc/BACnetDataLinkSC.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetAppDatabase;
class BACnetAppDevice;
class BACnetApplicationServices;
class BACnetIAmSource;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetPacket;
struct BACnetStackCallbackTable;

// Instances of each data link the stack holds.
inline constexpr std::uint8_t STACK_OPTION_MAX_DATA_LINK_INSTANCES_IPV4 = 2;
inline constexpr std::uint8_t STACK_OPTION_MAX_DATA_LINK_INSTANCES_MSTP = 2;
inline constexpr std::uint8_t STACK_OPTION_MAX_DATA_LINK_INSTANCES_SC = 2;

// Owns every data link of the stack and is the one door between the host
// and them. A received message goes to the data link of the Network Port
// the host reports it for; an outgoing packet to the data link of its
// network type. A Network Port object claims a free data link of its type;
// instance 0 of each type is always in use, instance 1 once a second
// Network Port of the type claims it.
class BACnetDataLinkLayer : public BACnetRouterPortLinks {
    BACNET_LOG_CLASS(BACnetDataLinkLayer)
public:
    BACnetDataLinkLayer() = default;
    BACnetDataLinkLayer(const BACnetDataLinkLayer&) = delete;
    BACnetDataLinkLayer& operator=(const BACnetDataLinkLayer&) = delete;

    // Hands every data link its services and this layer's application
    // entry, whose received messages are recorded in this layer's request
    // origin; the entry and the responding state machine get `services`;
    // the BACnet/IP data links get `iAmSource` (null: they send no I-Am as
    // a foreign device).
    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetAppDatabase* database,
                            BACnetNetworkLayer* networkLayer, const BACnetApplicationServices* services,
                            const BACnetIAmSource* iAmSource = nullptr);
    // The periodic work of the responding state machine and of every data
    // link in use; whether any reported a change.
    bool Loop();

    // One message from the host, for the data link of `networkPortInstance`,
    // with the host's number of its connection (0 for none).
    bool ProcessIncomingPacketForPort(const std::uint8_t* message, std::uint16_t length,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                      const std::uint8_t* matchString, std::uint8_t matchStringLength,
                                      std::uint32_t networkPortInstance, std::uint64_t connectionNumber = 0);
    // A packet the stack sends, through the data link of `networkType`:
    // for BACnet/IP and MS/TP the one bound to `networkPortInstance`, for
    // BACnet/SC the one that knows the record's connection string, else
    // instance 0 of the type.
    bool ProcessOutgoingPacket(BACnetAppDevice* device, BACnetNetworkParameters* networkParameters,
                               std::uint8_t networkType, BACnetPacket* packet, std::uint32_t networkPortInstance);
    // The data link ProcessOutgoingPacket picks; null for a network type it
    // does not serve.
    BACnetDataLink* OutgoingDataLink(const BACnetNetworkParameters& networkParameters, std::uint8_t networkType,
                                     std::uint32_t networkPortInstance);
    // The data link bound to a Network Port and its type.
    bool ResolveOutgoingDataLink(std::uint32_t networkPortInstance, BACnetDataLink** dataLink,
                                 std::uint8_t* networkType);

    // The data link that serves a Network Port: the one bound to it already,
    // else a free instance, which is bound to it; null when every instance
    // is claimed. `localAddress` (6 octets) and `mac` (1 octet) are stored
    // when given.
    BACnetDataLinkIPv4* ClaimIpv4DataLinkForNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                        const std::uint8_t* localAddress, std::uint8_t length);
    BACnetDataLinkMSTP* ClaimMstpDataLinkForNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                        const std::uint8_t* mac, std::uint8_t length);
    BACnetDataLinkSC* ClaimSCDataLinkForNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance);

    // The bound BACnet/IP data link, else the bound BACnet/SC one, else null.
    BACnetDataLink* FindDataLinkForNetworkPort(std::uint32_t networkPortInstance);
    BACnetDataLinkMSTP* FindMstpDataLinkForNetworkPort(std::uint32_t networkPortInstance);
    BACnetDataLinkSC* FindSCDataLinkForConnectionString(const std::uint8_t* connectionString, std::uint8_t length);
    BACnetDataLinkSC* FindSCDataLinkOwningConnection(const std::uint8_t* connectionString, std::uint8_t length);

    BACnetDataLinkMSTP* GetMstpDataLinks() { return &mstp_[0]; }
    std::uint8_t GetSCDataLinkCount() const { return scCount_; }
    BACnetDataLinkSC* GetSCDataLink(std::uint8_t index);

    // Where the received message being processed came from.
    const BACnetRequestOrigin& GetRequestOrigin() const { return requestOrigin_; }

    // Rebinds every data link bound to the old device instance.
    void UpdateBoundDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);
    // Whether a BACnet/SC data link in use failed to keep its Network Port
    // in step.
    bool IsAnySCDataLinkFlagged() const;

    // --- the router's ports ---------------------------------------------------------
    // Binds every data link in use to the router port on its Network Port,
    // if the router has one, and tells the router which ports are up: a
    // port is up while a data link serves it (a BACnet/SC one through its
    // listening hub function).
    void RebindRouterPorts() override;
    // A packet the router sends onto its port `portId` (of `networkType`):
    // to the next hop `mac` on that network (a 6-octet B/IP address, a
    // 1-octet MS/TP MAC, a 6-octet VMAC) or, without one, as a broadcast
    // there. It goes through the data link's own send path.
    bool SendRoutedPacket(std::uint8_t portId, std::uint8_t networkType, BACnetPacket* packet, const std::uint8_t* mac,
                          std::uint8_t macLength) override;
    std::unique_ptr<BACnetPacket> NewPacket(std::uint8_t networkType) override;

private:
    // How a claim of a data link with an address of its own is logged.
    struct ClaimTexts {
        BACnetLogSite site;
        const char* kind;         // "BACnet/IP"
        const char* addressName;  // "local address"
        std::uint8_t addressLength;
        const char* option;  // the stack option that sets the instance count
    };

    // A claim for BACnet/IP or MS/TP: the address is checked first and
    // stored with `setAddress` when given.
    template <typename Link, std::size_t N, typename SetAddress>
    Link* ClaimAddressedDataLink(std::array<Link, N>& links, std::uint8_t& count, std::uint32_t deviceInstance,
                                 std::uint32_t networkPortInstance, const std::uint8_t* address, std::uint8_t length,
                                 const ClaimTexts& texts, SetAddress setAddress);
    // The data link of any type bound to the Network Port, or null.
    BACnetDataLink* FindServingDataLink(std::uint32_t networkPortInstance);
    // The data link in use bound to router port `portId`, or null.
    BACnetDataLink* FindRouterPortDataLink(std::uint8_t portId);
    // Gives an instance that comes into use its services, when this layer
    // has them; `kind` names the data link in the refusal.
    bool InitializeInstance(BACnetDataLink& link, std::uint8_t index, BACnetLogSite site, const char* kind);
    // Hands a data link this layer's services, entry and APDU factory.
    bool InitializeLink(BACnetDataLink& link);
    bool ServicesSet() const { return callbacks_ != nullptr && database_ != nullptr && networkLayer_ != nullptr; }

    std::array<BACnetDataLinkIPv4, STACK_OPTION_MAX_DATA_LINK_INSTANCES_IPV4> ipv4_;
    std::uint8_t ipv4Count_ = 1;
    std::array<BACnetDataLinkMSTP, STACK_OPTION_MAX_DATA_LINK_INSTANCES_MSTP> mstp_;
    std::uint8_t mstpCount_ = 1;
    std::array<BACnetDataLinkSC, STACK_OPTION_MAX_DATA_LINK_INSTANCES_SC> sc_;
    std::uint8_t scCount_ = 1;
    BACnetRespondingStateMachine respondingStateMachine_;
    BACnetRequestOrigin requestOrigin_;
    BACnetApplicationEntry entry_;
    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetAppDatabase* database_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    const BACnetIAmSource* iAmSource_ = nullptr;
    bool incomingWarningGiven_ = false;
    bool outgoingWarningGiven_ = false;
};

}  // namespace ZyrBACnetStack
