#include "stack/app/BACnetDataLinkLayer.h"

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBase.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/sc/BACnetPacketForNetworkType.h"

#include <algorithm>
#include <string>

namespace ZyrBACnetStack {

namespace {

// The data-link transports the stack has: BACnet/IP, MS/TP and BACnet/SC.
constexpr unsigned kTransportCount = 3;

constexpr std::uint8_t kIpv4AddressLength = 6;
constexpr std::uint8_t kMstpMacLength = 1;

// The first of `count` links bound to Network Port `networkPortInstance`.
template <typename Link, std::size_t N>
Link* FindBound(std::array<Link, N>& links, std::uint8_t count, std::uint32_t networkPortInstance) {
    for (std::uint8_t i = 0; i < count; ++i) {
        if (links[i].IsBoundToNetworkPort() && links[i].GetBoundNetworkPortInstance() == networkPortInstance) {
            return &links[i];
        }
    }
    return nullptr;
}

// The claim of a data link of one type for a Network Port. `initialize`
// gives a new instance its services (false on failure), `prepare` does what
// the type does to a new instance before it is bound, `configure` stores
// the port's address, `logLimit` tells that every instance is taken.
template <typename Link, std::size_t N, typename Initialize, typename Prepare, typename Configure, typename LogLimit>
Link* ClaimInstance(std::array<Link, N>& links, std::uint8_t& count, std::uint32_t deviceInstance,
                    std::uint32_t networkPortInstance, Initialize initialize, Prepare prepare, Configure configure,
                    LogLimit logLimit) {
    for (std::uint8_t i = 0; i < count; ++i) {
        if (links[i].IsBoundTo(deviceInstance, networkPortInstance)) {
            configure(links[i]);
            return &links[i];
        }
    }
    for (std::uint8_t i = 0; i < count; ++i) {
        if (!links[i].IsBoundToNetworkPort()) {
            links[i].BindToNetworkPort(deviceInstance, networkPortInstance);
            configure(links[i]);
            return &links[i];
        }
    }
    if (count >= N) {
        logLimit();
        return nullptr;
    }
    Link& next = links[count];
    if (!initialize(next, count)) {
        return nullptr;
    }
    prepare(next);
    next.BindToNetworkPort(deviceInstance, networkPortInstance);
    configure(next);
    ++count;
    return &next;
}

}  // namespace

bool BACnetDataLinkLayer::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetAppDatabase* database,
                                             BACnetNetworkLayer* networkLayer,
                                             const BACnetApplicationServices* services,
                                             const BACnetIAmSource* iAmSource) {
    const char* missing = callbacks == nullptr      ? "Callbacks are NULL"
                          : database == nullptr     ? "Database is NULL"
                          : networkLayer == nullptr ? "NetworkLayer is NULL"
                          : services == nullptr     ? "Application services are NULL"
                                                    : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    callbacks_ = callbacks;
    database_ = database;
    networkLayer_ = networkLayer;
    iAmSource_ = iAmSource;
    networkLayer->SetDataLinkLayer(this);
    entry_.InitializeServices(database, services, &respondingStateMachine_, &requestOrigin_);
    if (!respondingStateMachine_.InitializeServices(callbacks, services)) {
        BACNET_LOG_ERROR("Failed to initializeServices for the RespondingStateMachine");
        return false;
    }
    for (BACnetDataLinkIPv4& link : ipv4_) {
        link.SetIAmSource(iAmSource);
    }
    for (std::uint8_t i = 0; i < ipv4Count_; ++i) {
        if (!InitializeLink(ipv4_[i])) {
            BACNET_LOG_ERROR("Failed to initializeServices for the Ipv4 DataLink instance=[%u]",
                             static_cast<unsigned>(i));
            return false;
        }
    }
    for (std::uint8_t i = 0; i < mstpCount_; ++i) {
        if (!InitializeLink(mstp_[i])) {
            BACNET_LOG_ERROR("Failed to initializeServices for the MSTP DataLink");
            return false;
        }
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        if (!InitializeLink(sc_[i])) {
            BACNET_LOG_ERROR("Failed to initializeServices for the SC DataLink instance=[%u]",
                             static_cast<unsigned>(i));
            return false;
        }
    }
    return true;
}

bool BACnetDataLinkLayer::Loop() {
    respondingStateMachine_.Loop();
    bool changed = false;
    for (std::uint8_t i = 0; i < ipv4Count_; ++i) {
        changed = ipv4_[i].Loop() || changed;
    }
    for (std::uint8_t i = 0; i < mstpCount_; ++i) {
        changed = mstp_[i].Loop() || changed;
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        changed = sc_[i].Loop() || changed;
    }
    return changed;
}

bool BACnetDataLinkLayer::ProcessIncomingPacketForPort(const std::uint8_t* message, std::uint16_t length,
                                                       const std::uint8_t* connectionString,
                                                       std::uint8_t connectionStringLength,
                                                       const std::uint8_t* matchString, std::uint8_t matchStringLength,
                                                       std::uint32_t networkPortInstance,
                                                       std::uint64_t connectionNumber) {
    if (message == nullptr || length == 0) {
        BACNET_LOG_FYI("No message to process");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_FYI("No source connection string");
        return false;
    }
    if (networkPortInstance == BACNET_NETWORK_PORT_DEFAULT) {
        if (!incomingWarningGiven_) {
            BACNET_LOG_ERROR(
                "ResolveIncomingDataLink: the default networkPortInstance (BACNET_NETWORK_PORT_DEFAULT) is "
                "ambiguous in a build with %u data-link transports compiled in - call "
                "BACnetStack_AddNetworkPortObject for each port and report its instance from "
                "CallbackReceiveMessageForPort; BACNET_NETWORK_PORT_DEFAULT is only accepted in builds "
                "with exactly one data-link transport",
                kTransportCount);
            incomingWarningGiven_ = true;
        }
        return false;
    }
    BACnetDataLink* link = FindServingDataLink(networkPortInstance);
    if (link == nullptr) {
        BACNET_LOG_ERROR(
            "ResolveIncomingDataLink: networkPortInstance=[%u] does not match any claimed Network Port's "
            "data link - refusing to guess, the frame is dropped",
            networkPortInstance);
        return false;
    }
    incomingWarningGiven_ = false;
    static constexpr const char* kRefusals[] = {"Failed to process the incoming BACnetIPv4 packet",
                                                "Failed to process the incoming BACnetMSTP packet",
                                                "Failed to process the incoming BACnetSC packet"};
    const std::uint8_t type = link->GetDataLinkType();
    if (type >= kTransportCount) {
        BACNET_LOG_ERROR("ProcessIncomingPacketForPort: resolved data link has an unknown or unsupported type=[%u]",
                         static_cast<unsigned>(type));
        return false;
    }
    if (!link->ProcessNumberedPacket(message, length, connectionString, connectionStringLength, matchString,
                                     matchStringLength, connectionNumber)) {
        BACNET_LOG_ERROR("%s", kRefusals[type]);
        return false;
    }
    return true;
}

bool BACnetDataLinkLayer::ProcessOutgoingPacket(BACnetAppDevice* device, BACnetNetworkParameters* networkParameters,
                                                std::uint8_t networkType, BACnetPacket* packet,
                                                std::uint32_t networkPortInstance) {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("NetworkParameters are null");
        return false;
    }
    if (packet == nullptr) {
        BACNET_LOG_ERROR("Outgoing packet does not exist");
        return false;
    }
    if (!BACnetDeviceCommunicationGate::AllowsSend(device, callbacks_, *packet, BACNET_LOG_SITE)) {
        return false;
    }
    if (networkParameters->GetMaxApduLengthAccepted() != BACnetNetworkParameters::kNoCode) {
        packet->SetMaxApduLength(BACnetDataLink::PeerMaxApduLength(networkParameters->GetMaxApduLengthAccepted()));
    }
    BACnetDataLink* link = OutgoingDataLink(*networkParameters, networkType, networkPortInstance);
    if (link == nullptr) {
        BACNET_LOG_ERROR("Unknown or unsupported networkType=[%u]", static_cast<unsigned>(networkType));
        return false;
    }
    if (!link->ProcessOutgoingPacket(device, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to process the outgoing %s packet",
                         networkType == BACnetStackNetworkType::kIPv4   ? "BACnetIPv4"
                         : networkType == BACnetStackNetworkType::kMSTP ? "BACnetMSTP"
                                                                        : "BACnetSC");
        return false;
    }
    return true;
}

BACnetDataLink* BACnetDataLinkLayer::OutgoingDataLink(const BACnetNetworkParameters& networkParameters,
                                                      std::uint8_t networkType, std::uint32_t networkPortInstance) {
    const bool portGiven = networkPortInstance != BACNET_NETWORK_PORT_DEFAULT;
    switch (networkType) {
        case BACnetStackNetworkType::kIPv4: {
            BACnetDataLinkIPv4* bound = portGiven ? FindBound(ipv4_, ipv4Count_, networkPortInstance) : nullptr;
            return bound != nullptr ? bound : &ipv4_[0];
        }
        case BACnetStackNetworkType::kMSTP: {
            BACnetDataLinkMSTP* bound = portGiven ? FindMstpDataLinkForNetworkPort(networkPortInstance) : nullptr;
            return bound != nullptr ? bound : &mstp_[0];
        }
        case BACnetStackNetworkType::kSC: {
            BACnetDataLinkSC* known = FindSCDataLinkForConnectionString(networkParameters.GetConnectionString(),
                                                                        networkParameters.GetConnectionStringLength());
            return known != nullptr ? static_cast<BACnetDataLink*>(known) : &sc_[0];
        }
        default:
            return nullptr;
    }
}

bool BACnetDataLinkLayer::ResolveOutgoingDataLink(std::uint32_t networkPortInstance, BACnetDataLink** dataLink,
                                                  std::uint8_t* networkType) {
    if (networkPortInstance == BACNET_NETWORK_PORT_DEFAULT) {
        if (!outgoingWarningGiven_) {
            BACNET_LOG_ERROR(
                "ResolveOutgoingDataLink: the default networkPortInstance (BACNET_NETWORK_PORT_DEFAULT) is "
                "ambiguous in a build with %u data-link transports compiled in - call "
                "BACnetStack_AddNetworkPortObject for each port and pass its instance to the Send export; "
                "BACNET_NETWORK_PORT_DEFAULT is only accepted in builds with exactly one data-link "
                "transport",
                kTransportCount);
            outgoingWarningGiven_ = true;
        }
        return false;
    }
    BACnetDataLink* link = FindServingDataLink(networkPortInstance);
    if (link == nullptr) {
        BACNET_LOG_ERROR(
            "ResolveOutgoingDataLink: networkPortInstance=[%u] does not match any claimed Network Port's "
            "data link",
            networkPortInstance);
        return false;
    }
    const std::uint8_t type = link->GetDataLinkType();
    if (type >= kTransportCount) {
        BACNET_LOG_ERROR("ResolveOutgoingDataLink: resolved data link has an unexpected type=[%u]",
                         static_cast<unsigned>(type));
        return false;
    }
    outgoingWarningGiven_ = false;
    if (dataLink != nullptr) {
        *dataLink = link;
    }
    if (networkType != nullptr) {
        *networkType = type;
    }
    return true;
}

template <typename Link, std::size_t N, typename SetAddress>
Link* BACnetDataLinkLayer::ClaimAddressedDataLink(std::array<Link, N>& links, std::uint8_t& count,
                                                  std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                  const std::uint8_t* address, std::uint8_t length,
                                                  const ClaimTexts& texts, SetAddress setAddress) {
    if (address != nullptr && length != texts.addressLength) {
        BACNET_LOG_ERROR_AT(texts.site,
                            "Cannot claim a %s data link instance for device=[%u] object=[%u]: invalid %s length",
                            texts.kind, deviceInstance, networkPortInstance, texts.addressName);
        return nullptr;
    }
    return ClaimInstance(
        links, count, deviceInstance, networkPortInstance,
        [this, &texts](Link& link, std::uint8_t index) {
            return InitializeInstance(link, index, texts.site, texts.kind);
        },
        [](Link&) {},
        [&](Link& link) {
            if (address != nullptr) {
                setAddress(link, address, length);
            }
        },
        [&]() {
            BACNET_LOG_ERROR_AT(
                texts.site,
                "Cannot claim a %s data link instance for device=[%u] object=[%u]: all %u instance(s) are "
                "already claimed by other Network Port objects (%s)",
                texts.kind, deviceInstance, networkPortInstance, static_cast<unsigned>(N), texts.option);
        });
}

BACnetDataLinkIPv4* BACnetDataLinkLayer::ClaimIpv4DataLinkForNetworkPort(std::uint32_t deviceInstance,
                                                                         std::uint32_t networkPortInstance,
                                                                         const std::uint8_t* localAddress,
                                                                         std::uint8_t length) {
    static constexpr ClaimTexts kTexts{BACNET_LOG_SITE, "BACnet/IP", "local address", kIpv4AddressLength,
                                       "STACK_OPTION_MAX_DATA_LINK_INSTANCES_IPV4"};
    return ClaimAddressedDataLink(ipv4_, ipv4Count_, deviceInstance, networkPortInstance, localAddress, length, kTexts,
                                  [](BACnetDataLinkIPv4& link, const std::uint8_t* address, std::uint8_t size) {
                                      link.SetLocalAddress(address, size);
                                  });
}

BACnetDataLinkMSTP* BACnetDataLinkLayer::ClaimMstpDataLinkForNetworkPort(std::uint32_t deviceInstance,
                                                                         std::uint32_t networkPortInstance,
                                                                         const std::uint8_t* mac, std::uint8_t length) {
    static constexpr ClaimTexts kTexts{BACNET_LOG_SITE, "BACnet MS/TP", "MAC address", kMstpMacLength,
                                       "STACK_OPTION_MAX_DATA_LINK_INSTANCES_MSTP"};
    return ClaimAddressedDataLink(mstp_, mstpCount_, deviceInstance, networkPortInstance, mac, length, kTexts,
                                  [](BACnetDataLinkMSTP& link, const std::uint8_t* address, std::uint8_t size) {
                                      link.SetMacAddress(address, size);
                                  });
}

BACnetDataLinkSC* BACnetDataLinkLayer::ClaimSCDataLinkForNetworkPort(std::uint32_t deviceInstance,
                                                                     std::uint32_t networkPortInstance) {
    const BACnetLogSite site = BACNET_LOG_SITE;
    BACnetDataLinkSC* link = ClaimInstance(
        sc_, scCount_, deviceInstance, networkPortInstance,
        [this, site](BACnetDataLinkSC& next, std::uint8_t index) {
            return InitializeInstance(next, index, site, "BACnet/SC");
        },
        [this](BACnetDataLinkSC& next) { next.ImportConfiguration(sc_[0]); }, [](BACnetDataLinkSC&) {},
        [=]() {
            BACNET_LOG_ERROR_AT(
                site,
                "Cannot serve BACnet/SC Network Port object=[%u]: all [%u] BACnet/SC data link instances "
                "are already assigned to other Network Port objects. Raise "
                "STACK_OPTION_MAX_DATA_LINK_INSTANCES_SC to support more BACnet/SC ports.",
                networkPortInstance, static_cast<unsigned>(STACK_OPTION_MAX_DATA_LINK_INSTANCES_SC));
        });
    if (link != nullptr) {
        RebindRouterPorts();
    }
    return link;
}

BACnetDataLink* BACnetDataLinkLayer::FindDataLinkForNetworkPort(std::uint32_t networkPortInstance) {
    if (BACnetDataLinkIPv4* ipv4 = FindBound(ipv4_, ipv4Count_, networkPortInstance); ipv4 != nullptr) {
        return ipv4;
    }
    return FindBound(sc_, scCount_, networkPortInstance);
}

BACnetDataLink* BACnetDataLinkLayer::FindServingDataLink(std::uint32_t networkPortInstance) {
    BACnetDataLink* link = FindDataLinkForNetworkPort(networkPortInstance);
    return link != nullptr ? link : FindMstpDataLinkForNetworkPort(networkPortInstance);
}

BACnetDataLinkMSTP* BACnetDataLinkLayer::FindMstpDataLinkForNetworkPort(std::uint32_t networkPortInstance) {
    return FindBound(mstp_, mstpCount_, networkPortInstance);
}

BACnetDataLinkSC* BACnetDataLinkLayer::FindSCDataLinkForConnectionString(const std::uint8_t* connectionString,
                                                                         std::uint8_t length) {
    if (connectionString == nullptr || length == 0) {
        return nullptr;
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        if (sc_[i].MatchesConnectionString(connectionString, length)) {
            return &sc_[i];
        }
    }
    return nullptr;
}

BACnetDataLinkSC* BACnetDataLinkLayer::FindSCDataLinkOwningConnection(const std::uint8_t* connectionString,
                                                                      std::uint8_t length) {
    if (connectionString == nullptr || length == 0) {
        return nullptr;
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        if (sc_[i].OwnsConnection(connectionString, length)) {
            return &sc_[i];
        }
    }
    return nullptr;
}

bool BACnetDataLinkLayer::InitializeLink(BACnetDataLink& link) {
    return link.InitializeServices(callbacks_, database_, networkLayer_, &entry_, &BACnetAPDUFactory);
}

bool BACnetDataLinkLayer::InitializeInstance(BACnetDataLink& link, std::uint8_t index, BACnetLogSite site,
                                             const char* kind) {
    if (ServicesSet() && !InitializeLink(link)) {
        BACNET_LOG_ERROR_AT(site, "Failed to initialize services for %s datalink instance=[%u]", kind,
                            static_cast<unsigned>(index));
        return false;
    }
    return true;
}

BACnetDataLinkSC* BACnetDataLinkLayer::GetSCDataLink(std::uint8_t index) {
    return index < scCount_ ? &sc_[index] : nullptr;
}

void BACnetDataLinkLayer::UpdateBoundDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    for (auto& link : ipv4_) {
        link.UpdateBoundDeviceInstance(oldInstance, newInstance);
    }
    for (auto& link : mstp_) {
        link.UpdateBoundDeviceInstance(oldInstance, newInstance);
    }
    for (auto& link : sc_) {
        link.UpdateBoundDeviceInstance(oldInstance, newInstance);
    }
}

bool BACnetDataLinkLayer::IsAnySCDataLinkFlagged() const {
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        if (sc_[i].HasNetworkPortSyncFailed()) {
            return true;
        }
    }
    return false;
}

void BACnetDataLinkLayer::RebindRouterPorts() {
    BACnetPhysicalRouter* router = networkLayer_ != nullptr ? networkLayer_->GetPhysicalRouter() : nullptr;
    std::array<bool, MAX_ROUTER_PORTS> up{};
    const auto rebind = [router, &up](BACnetDataLink& link, bool serving) {
        const BACnetPhysicalRouter::Port* port =
            router != nullptr && link.GetNetworkPortInstance() != BACNET_NETWORK_PORT_DEFAULT
                ? router->FindPortOfNetworkPort(link.GetNetworkPortInstance())
                : nullptr;
        if (port == nullptr || port->networkType != link.GetDataLinkType()) {
            link.ClearRouterPort();
            return;
        }
        link.BindRouterPort(port->portId);
        for (std::uint8_t i = 0; i < router->GetPortCount(); ++i) {
            BACnetPhysicalRouter::Port each;
            if (router->GetPort(i, each) && each.portId == port->portId) {
                up[i] = up[i] || (serving && link.IsRouterPortBound());
            }
        }
    };
    for (std::uint8_t i = 0; i < ipv4Count_; ++i) {
        rebind(ipv4_[i], true);
    }
    for (std::uint8_t i = 0; i < mstpCount_; ++i) {
        rebind(mstp_[i], true);
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        rebind(sc_[i], sc_[i].IsHubFunctionListening());
    }
    if (router == nullptr) {
        return;
    }
    for (std::uint8_t i = 0; i < router->GetPortCount(); ++i) {
        BACnetPhysicalRouter::Port port;
        if (router->GetPort(i, port)) {
            router->SetPortUp(port.portId, up[i]);
        }
    }
}

BACnetDataLink* BACnetDataLinkLayer::FindRouterPortDataLink(std::uint8_t portId) {
    const auto bound = [portId](const BACnetDataLink& link) {
        return link.IsRouterPortBound() && link.GetRouterPort() == portId;
    };
    for (std::uint8_t i = 0; i < ipv4Count_; ++i) {
        if (bound(ipv4_[i])) {
            return &ipv4_[i];
        }
    }
    for (std::uint8_t i = 0; i < mstpCount_; ++i) {
        if (bound(mstp_[i])) {
            return &mstp_[i];
        }
    }
    for (std::uint8_t i = 0; i < scCount_; ++i) {
        if (bound(sc_[i])) {
            return &sc_[i];
        }
    }
    return nullptr;
}

bool BACnetDataLinkLayer::SendRoutedPacket(std::uint8_t portId, std::uint8_t networkType, BACnetPacket* packet,
                                           const std::uint8_t* mac, std::uint8_t macLength) {
    if (packet == nullptr) {
        BACNET_LOG_ERROR("Outgoing packet does not exist");
        return false;
    }
    if (packet->GetNetworkType() != networkType) {
        BACNET_LOG_ERROR(
            "SendRoutedPacket was told networkType=[%u] for portId=[%u] but the packet is "
            "networkType=[%u]",
            unsigned{networkType}, unsigned{portId}, unsigned{packet->GetNetworkType()});
        return false;
    }
    BACnetDataLink* link = FindRouterPortDataLink(portId);
    if (link == nullptr || link->GetDataLinkType() != networkType) {
        BACNET_LOG_ERROR("No data link serves router portId=[%u] (networkType=[%u])", unsigned{portId},
                         unsigned{networkType});
        return false;
    }
    const bool broadcast = mac == nullptr || macLength == 0;
    BACnetNetworkParameters record;
    record.SetNetworkType(networkType);
    record.SetNetworkPortInstance(link->GetNetworkPortInstance());
    switch (networkType) {
        case BACnetStackNetworkType::kSC: {
            auto& sc = static_cast<BACnetDataLinkSC&>(*link);
            if (!sc.IsHubFunctionListening() || sc.GetHubFunctionAcceptUris().empty()) {
                BACNET_LOG_ERROR(
                    "Cannot address a routed packet onto BACnet/SC portId=[%u]: no hub function is "
                    "listening, so there is no websocket to send it through",
                    unsigned{portId});
                return false;
            }
            const std::string& uri = sc.GetHubFunctionAcceptUris().front();
            static constexpr std::uint8_t kBroadcastVmac[BACnetDataLinkSC::kVmacLength] = {0xFF, 0xFF, 0xFF,
                                                                                           0xFF, 0xFF, 0xFF};
            record.SetConnectionString(reinterpret_cast<const std::uint8_t*>(uri.data()),
                                       static_cast<std::uint8_t>(uri.size()));
            record.SetMacAddress(broadcast ? kBroadcastVmac : mac, BACnetDataLinkSC::kVmacLength);
            break;
        }
        case BACnetStackNetworkType::kIPv4: {
            auto& ip = static_cast<BACnetDataLinkIPv4&>(*link);
            BipAddress to = ip.GetBroadcastAddress();
            if (!broadcast) {
                std::copy_n(mac, std::min<std::size_t>(macLength, kBipAddressLength), to.begin());
            }
            record.SetConnectionString(to.data(), kBipAddressLength);
            record.SetBvlcFunction(broadcast ? BACnetBVLCFunction::kOriginalBroadcastNPDU
                                             : BACnetBVLCFunction::kOriginalUnicastNPDU);
            break;
        }
        default:
            if (!broadcast) {
                record.SetConnectionString(mac, macLength);
            }
            break;
    }
    if (!link->ProcessOutgoingPacket(nullptr, &record, packet)) {
        BACNET_LOG_ERROR("The datalink refused a routed packet for portId=[%u] (networkType=[%u])", unsigned{portId},
                         unsigned{networkType});
        return false;
    }
    return true;
}

std::unique_ptr<BACnetPacket> BACnetDataLinkLayer::NewPacket(std::uint8_t networkType) {
    return std::unique_ptr<BACnetPacket>(NewPacketForNetworkType(networkType));
}

}  // namespace ZyrBACnetStack
