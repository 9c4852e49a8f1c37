// The BACnet/SC data link's two packet paths: received messages to the role
// that owns their connection, and the stack's own packets to the host.
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCBVLLValidator.h"
#include "stack/sc/BACnetSCDirectConnectManager.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

// The largest BACnet/SC packet the stack encodes.
constexpr std::uint16_t kOutgoingCapacity = 5721;
constexpr std::array<std::uint8_t, BACnetDataLinkSC::kVmacLength> kBroadcastVmac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

bool HasNonZeroOctet(const std::array<std::uint8_t, BACnetDataLinkSC::kVmacLength>& vmac) {
    return std::any_of(vmac.begin(), vmac.end(), [](std::uint8_t octet) { return octet != 0; });
}

}  // namespace

bool BACnetDataLinkSC::ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                             const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                             const std::uint8_t* matchString, std::uint8_t matchStringLength) {
    return ProcessIncomingPacket(message, length, connectionString, connectionStringLength, matchString,
                                 matchStringLength, 0);
}

bool BACnetDataLinkSC::ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                             const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                             const std::uint8_t* matchString, std::uint8_t matchStringLength,
                                             std::uint64_t connectionNumber) {
    if (message == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is NULL or empty");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("SourceConnectionString is NULL or empty");
        return false;
    }
    if (IsAnySCNetworkPortOutOfService()) {
        BACNET_LOG_FYI("Ignoring incoming BACnet/SC packet because the Secure Connect Network Port is out of service");
        return false;
    }
    if (length > hubConnector_.GetMaximumBVLCLength()) {
        BACNET_LOG_FYI("Discarding incoming BACnet/SC BVLC length=[%u] because it exceeds the configured maximum=[%u]",
                       static_cast<unsigned>(length), static_cast<unsigned>(hubConnector_.GetMaximumBVLCLength()));
        return true;
    }
    if (hubFunctionEnabled_ && hubFunctionListening_ && peers_.FindByConnectionNumber(connectionNumber) != nullptr) {
        return BACnetSCHubFunctionManager::ProcessIncomingPacket(*this, message, length, connectionString,
                                                                 connectionStringLength, connectionNumber);
    }
    if (matchString == nullptr || matchStringLength == 0) {
        matchString = connectionString;
        matchStringLength = connectionStringLength;
    }
    if (hubConnector_.IsConnectedToUri(connectionString, connectionStringLength)) {
        return hubConnector_.ProcessIncomingPacket(message, length, connectionString, connectionStringLength);
    }
    if (directConnectInitiateEnable_ &&
        BACnetSCDirectConnectManager::IsInitiatorUri(*this, connectionString, connectionStringLength)) {
        return BACnetSCDirectConnectManager::ProcessIncomingPacket(*this, message, length, connectionString,
                                                                   connectionStringLength);
    }
    if (hubFunctionEnabled_ && hubFunctionListening_ &&
        MatchesAcceptUri(hubFunctionAcceptUris_, matchString, matchStringLength)) {
        return BACnetSCHubFunctionManager::ProcessIncomingPacket(*this, message, length, connectionString,
                                                                 connectionStringLength, connectionNumber);
    }
    if (directConnectAcceptEnable_ && directConnectAcceptListening_ &&
        MatchesAcceptUri(directConnectAcceptUris_, matchString, matchStringLength)) {
        return BACnetSCDirectConnectManager::ProcessIncomingPacket(*this, message, length, connectionString,
                                                                   connectionStringLength);
    }
    BACNET_LOG_ERROR("Received packet from an unknown uri, ignore");
    return false;
}

bool BACnetDataLinkSC::ExtractVMACFromConnectionString(BACnetNetworkParameters* networkParameters) {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters do not exist");
        return false;
    }
    const std::uint8_t* text = networkParameters->GetConnectionString();
    const std::uint8_t length = networkParameters->GetConnectionStringLength();
    const std::uint8_t* end = text == nullptr ? nullptr : text + length;
    const std::uint8_t* semicolon = text == nullptr ? nullptr : std::find(text, end, ';');
    if (semicolon == nullptr || semicolon == end) {
        return true;
    }
    const std::string vmac(reinterpret_cast<const char*>(semicolon + 1), static_cast<std::size_t>(end - semicolon - 1));
    const std::string uri(reinterpret_cast<const char*>(text), static_cast<std::size_t>(semicolon - text));
    if (!networkParameters->SetOriginatingVirtualAddress(vmac)) {
        BACNET_LOG_ERROR("Failed to set the originating virtual address");
        return false;
    }
    return networkParameters->SetConnectionString(reinterpret_cast<const std::uint8_t*>(uri.data()),
                                                  static_cast<std::uint8_t>(uri.size()));
}

bool BACnetDataLinkSC::ResolvePeerVmacToConnection(BACnetNetworkParameters* networkParameters) const {
    const std::uint8_t* text = networkParameters->GetConnectionString();
    const std::uint8_t length = networkParameters->GetConnectionStringLength();
    if (text == nullptr || length != kVmacLength) {
        return true;
    }
    if (hubFunctionEnabled_) {
        if (BACnetSCHubFunctionManager::FindPeerByConnectionString(*this, text, length) != nullptr) {
            return true;
        }
        if (const HubPeer* peer = peers_.FindByVmac(text)) {
            if (peer->connectionString.size() > std::numeric_limits<std::uint8_t>::max()) {
                return true;
            }
            return networkParameters->SetConnectionString(
                reinterpret_cast<const std::uint8_t*>(peer->connectionString.data()),
                static_cast<std::uint8_t>(peer->connectionString.size()));
        }
    }
    const std::uint8_t status = hubConnector_.GetHubConnectionStatus();
    if (status != BACnetSCHubConnector::kConnectedToPrimary && status != BACnetSCHubConnector::kConnectedToFailover) {
        return true;
    }
    // Any other VMAC is reached through the hub the connector is connected to.
    const std::string& hub = status == BACnetSCHubConnector::kConnectedToPrimary ? hubConnector_.GetPrimaryHubUri()
                                                                                 : hubConnector_.GetFailoverHubUri();
    if (hub.empty() || hub.size() > std::numeric_limits<std::uint8_t>::max()) {
        return true;
    }
    const std::array<std::uint8_t, kVmacLength> vmac = [text] {
        std::array<std::uint8_t, kVmacLength> octets{};
        std::copy(text, text + kVmacLength, octets.begin());
        return octets;
    }();
    return networkParameters->SetOriginatingVirtualAddress(vmac.data(), kVmacLength) &&
           networkParameters->SetConnectionString(reinterpret_cast<const std::uint8_t*>(hub.data()),
                                                  static_cast<std::uint8_t>(hub.size()));
}

BACnetStackPeerIdentity BACnetDataLinkSC::GetPeerIdentity(const BACnetNetworkParameters& networkParameters) const {
    const std::uint8_t* text = networkParameters.GetConnectionString();
    if (text == nullptr) {
        return {};
    }
    const HubPeer* peer = peers_.FindByConnectionString(
        std::string_view(reinterpret_cast<const char*>(text), networkParameters.GetConnectionStringLength()));
    return peer == nullptr ? BACnetStackPeerIdentity()
                           : BACnetStackPeerIdentity(peer->identity.data(), peer->identityLength);
}

bool BACnetDataLinkSC::IsReachable(const BACnetNetworkParameters& networkParameters) const {
    const std::uint8_t* text = networkParameters.GetConnectionString();
    const std::uint8_t length = networkParameters.GetConnectionStringLength();
    // Only a connection accepted by the hub function is known to be gone
    // once the hub function no longer holds it.
    if (text == nullptr || !IsAcceptedConnection(text, length) ||
        MatchesAcceptUri(directConnectAcceptUris_, text, length)) {
        return true;
    }
    if (peers_.FindByConnectionString(std::string_view(reinterpret_cast<const char*>(text), length)) != nullptr) {
        return true;
    }
    return networkParameters.GetSourceNetwork() == kLocalNetwork && networkParameters.HasOriginatingVirtualAddress() &&
           peers_.FindByVmac(networkParameters.GetOriginatingVirtualAddress()) != nullptr;
}

std::uint16_t BACnetDataLinkSC::GetPeerMaxNpduLength(const BACnetNetworkParameters& networkParameters) const {
    const std::uint8_t* text = networkParameters.GetConnectionString();
    if (text == nullptr) {
        return 0;
    }
    const std::uint8_t* end = text + networkParameters.GetConnectionStringLength();
    const std::string_view connection(reinterpret_cast<const char*>(text),
                                      static_cast<std::size_t>(std::find(text, end, ';') - text));
    const HubPeer* peer = peers_.FindByConnectionString(connection);
    if (peer == nullptr && connection.size() == kVmacLength) {
        peer = peers_.FindByVmac(text);
    }
    if (peer != nullptr) {
        return peer->maxNpduLength;
    }
    for (const BACnetSCWebsocket* link :
         {&hubConnector_.GetPrimaryLink(), &hubConnector_.GetFailoverLink(), &directConnectLink_}) {
        if (!link->GetUri().empty() && link->GetUri() == connection) {
            return link->GetPeerMaximumNPDULength();
        }
    }
    return 0;
}

BACnetStackNetworkKey BACnetDataLinkSC::GetRequestPeer(const BACnetNetworkParameters& networkParameters) const {
    if (!networkParameters.IsClientRequest()) {
        return GetAnswerPeer(networkParameters);
    }
    const std::uint8_t* text = networkParameters.GetConnectionString();
    const std::uint8_t length = networkParameters.GetConnectionStringLength();
    const std::uint8_t* end = text == nullptr ? nullptr : text + length;
    const std::uint8_t* semicolon = text == nullptr ? nullptr : std::find(text, end, ';');
    const auto uriLength = static_cast<std::uint8_t>(semicolon - text);
    const std::uint8_t* vmac = nullptr;
    BACnetNetworkParameters named;
    if (semicolon != end &&
        named.SetOriginatingVirtualAddress(
            std::string(reinterpret_cast<const char*>(semicolon + 1), static_cast<std::size_t>(end - semicolon - 1)))) {
        vmac = named.GetOriginatingVirtualAddress();
    } else if (networkParameters.HasOriginatingVirtualAddress()) {
        vmac = networkParameters.GetOriginatingVirtualAddress();
    } else if (const HubPeer* peer = BACnetSCHubFunctionManager::FindPeerByConnectionString(*this, text, uriLength)) {
        vmac = peer->vmac.data();
    } else if (networkParameters.GetMacAddressLength() == kVmacLength) {
        vmac = networkParameters.GetMacAddress();
    }
    const std::uint16_t network = networkParameters.GetDestinationNetwork();
    if (network != kLocalNetwork || vmac == nullptr) {
        return BACnetStackNetworkKey(text, uriLength, networkParameters.GetNetworkType(), network,
                                     networkParameters.GetDestinationAddress(),
                                     networkParameters.GetDestinationAddressLength());
    }
    return BACnetStackNetworkKey(text, uriLength, networkParameters.GetNetworkType(), network, vmac, kVmacLength);
}

void BACnetDataLinkSC::AddressLocalBroadcast(BACnetNetworkParameters& record) const {
    record.ClearOriginatingVirtualAddress();
    record.SetMacAddress(kBroadcastVmac.data(), kVmacLength);
}

bool BACnetDataLinkSC::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                             BACnetPacket* packet) {
    if (IsAnySCNetworkPortOutOfService()) {
        BACNET_LOG_FYI("Ignoring outgoing BACnet/SC packet because the Secure Connect Network Port is out of service");
        return false;
    }
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to do standard processing for the outgoingPacket");
        return false;
    }
    if (!ExtractVMACFromConnectionString(networkParameters)) {
        BACNET_LOG_ERROR("Failed to extract a vmac from the connection string");
        return false;
    }
    if (!ResolvePeerVmacToConnection(networkParameters)) {
        BACNET_LOG_ERROR("Failed to set the connection string of the peer the vmac names");
        return false;
    }
    bool ready = false;
    if (!BACnetSCDirectConnectManager::PrepareInitiator(*this, networkParameters, &ready)) {
        BACNET_LOG_ERROR("Failed to prepare direct-connect initiator state");
        return false;
    }
    if (!ready) {
        BACNET_LOG_FYI(
            "Direct-connect packet was not sent because the peer connection is still being prepared; retry "
            "the send after address resolution and the connect handshake complete");
        return false;
    }
    if (!SendSCPacket(device, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to send the outgoing BACnetSC packet");
        return false;
    }
    return true;
}

std::uint16_t BACnetDataLinkSC::TakeMessageId() {
    const std::uint16_t messageId = nextMessageId_++;
    if (nextMessageId_ == 0) {
        nextMessageId_ = 1;
    }
    return messageId;
}

bool BACnetDataLinkSC::SendSCPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                    BACnetPacket* packet) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("SendOutgoingPacket");
    if (IsAnySCNetworkPortOutOfService()) {
        BACNET_LOG_FYI_AT(site, "Suppressing BACnet/SC send because the Secure Connect Network Port is out of service");
        return false;
    }
    const char* missing = callbacks_ == nullptr          ? "Callbacks does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                          : packet == nullptr            ? "Outgoing packet does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    // A packet of another network type travels in a BACnet/SC packet of its own.
    BACnetSCPacket copy;
    auto* sc =
        packet->GetNetworkType() == BACnetPacket::kNetworkTypeSC ? dynamic_cast<BACnetSCPacket*>(packet) : nullptr;
    if (sc == nullptr) {
        copy.SetNPDU(packet->GetNPDU());
        copy.SetMaxApduLength(packet->GetMaxApduLength());
        copy.SetRouted(packet->IsRouted());
        if (packet->GetAPDU() != nullptr) {
            BACnetPDU* apdu = packet->GetAPDU()->Clone();
            if (apdu == nullptr) {
                BACNET_LOG_ERROR_AT(site, "Failed to clone the outgoing APDU for BACnetSC");
                return false;
            }
            if (!copy.InsertAPDUAndTakeOwnership(apdu)) {
                BACNET_LOG_ERROR_AT(site, "Failed to copy the outgoing APDU into the BACnetSC packet");
                return false;
            }
        }
        copy.SetValid(packet->IsValid());
        sc = &copy;
    }
    if (!sc->IsValid()) {
        BACNET_LOG_ERROR_AT(site, "Outgoing packet is invalid");
        return false;
    }
    if (callbacks_->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Send message callback does not exist");
        return false;
    }
    if (sc->GetSCBVLL() == nullptr) {
        auto* encapsulated = new (std::nothrow) BACnetSCEncapsulatedNPDU();
        if (encapsulated == nullptr) {
            BACNET_LOG_ERROR_AT(site, "Out of memory when creating an outgoing EncapsulatedNPDU");
            return false;
        }
        sc->SetSCBVLLAndTakeControl(encapsulated);
    }
    BACnetSCBVLL& message = *sc->GetSCBVLL();
    const std::uint8_t* connectionString = networkParameters->GetConnectionString();
    const std::uint8_t connectionStringLength = networkParameters->GetConnectionStringLength();
    const bool toHubFunctionPeer = hubFunctionEnabled_ && hubFunctionListening_ &&
                                   MatchesAcceptUri(hubFunctionAcceptUris_, connectionString, connectionStringLength);
    const bool toHub = !toHubFunctionPeer && connectionString != nullptr &&
                       hubConnector_.IsConnectedToUri(connectionString, connectionStringLength);

    if (message.GetDestinationVirtualAddress() == nullptr) {
        const BACnetNPDU& npdu = sc->GetNPDU();
        std::array<std::uint8_t, kVmacLength> router{};
        if (networkParameters->HasOriginatingVirtualAddress()) {
            message.SetDestinationVirtualAddress(networkParameters->GetOriginatingVirtualAddress(), kVmacLength);
        } else if (toHub && npdu.HasDestination()) {
            const bool routed = npdu.GetDestinationNetwork() != kGlobalBroadcastNetwork &&
                                hubConnector_.GetRouterVmac(npdu.GetDestinationNetwork(), router.data());
            message.SetDestinationVirtualAddress(routed ? router.data() : kBroadcastVmac.data(), kVmacLength);
        } else if (networkParameters->GetMacAddressLength() == kVmacLength) {
            message.SetDestinationVirtualAddress(networkParameters->GetMacAddress(), kVmacLength);
        } else if (networkParameters->IsClientRequest() &&
                   networkParameters->GetDestinationNetwork() == kLocalNetwork &&
                   networkParameters->GetDestinationAddressLength() == kVmacLength) {
            // A request to a device on the local network, known by its VMAC.
            message.SetDestinationVirtualAddress(networkParameters->GetDestinationAddress(), kVmacLength);
        }
    }
    if (toHubFunctionPeer && message.GetDestinationVirtualAddress() != nullptr) {
        // A message on a peer's own connection names the sender alone, also
        // when it is encoded again for a retransmission.
        const HubPeer* own =
            BACnetSCHubFunctionManager::FindPeerByConnectionString(*this, connectionString, connectionStringLength);
        if (own != nullptr && std::equal(own->vmac.begin(), own->vmac.end(), message.GetDestinationVirtualAddress())) {
            message.SetDestinationVirtualAddress(nullptr, 0);
        }
    }
    if (toHub) {
        // The hub adds the originating VMAC itself.
        message.SetOriginatingVirtualAddress(nullptr, 0);
    } else if (message.GetOriginatingVirtualAddress() == nullptr && HasNonZeroOctet(GetSourceVmac())) {
        message.SetOriginatingVirtualAddress(GetSourceVmac().data(), kVmacLength);
    }
    const std::uint16_t messageId = networkParameters->GetMessageId();
    message.SetMessageId(messageId != 0 ? messageId : TakeMessageId());

    std::array<std::uint8_t, kOutgoingCapacity> buffer;
    BACnetStackErrorContainer error;
    std::uint16_t length = sc->Encode(buffer.data(), kOutgoingCapacity, &error);
    if (length == 0) {
        BACNET_LOG_ERROR_AT(site, "Error occurred while encoding the packet, errorType=[%u], errorCode=[%u]",
                            static_cast<unsigned>(error.GetKind()), static_cast<unsigned>(error.GetCode()));
        return false;
    }

    bool created = false;
    if (!CreateConfirmedRequestTransactionBeforeSend(device, networkParameters, packet, buffer.data(), length,
                                                     &created)) {
        BACNET_LOG_ERROR_AT(site, "Not sending the confirmed request: its transaction could not be tracked");
        return false;
    }
    // A confirmed request that could not be handed over is not tracked.
    const auto notSent = [&] {
        if (created) {
            DiscardConfirmedRequestTransaction(networkParameters, packet);
        }
        return false;
    };
    const std::uint8_t* destination = message.GetDestinationVirtualAddress();
    if (toHubFunctionPeer && destination != nullptr) {
        // A packet on an accept URI has no connection of its own: it reaches
        // the peers through the relay alone. A broadcast on a peer's
        // connection goes to that peer as well, by the send below.
        const HubPeer* origin =
            BACnetSCHubFunctionManager::FindPeerByConnectionString(*this, connectionString, connectionStringLength);
        if (BACnetSCBVLLValidator::IsBroadcastVmac(destination)) {
            BACnetSCHubFunctionManager::SendBroadcast(*this, buffer.data(), length, origin, site,
                                                      "Failed to relay the locally-originated hub function broadcast "
                                                      "packet to one accepted peer; continuing with remaining peers");
            if (origin == nullptr) {
                return true;
            }
        } else {
            // What a node receives from its hub names the sender alone: the
            // destination finds the peer and leaves the encoded message, which
            // reaches that peer only.
            const HubPeer* target = peers_.FindByVmac(destination);
            if (target == nullptr) {
                BACNET_LOG_ERROR_AT(site,
                                    "Failed to relay the locally-originated hub function packet to the accepted "
                                    "peer");
                return notSent();
            }
            length = BACnetSCHubFunctionManager::RemoveDestinationVmac(buffer.data(), length);
            if (target != origin) {
                if (!BACnetSCHubFunctionManager::SendForwardedPacket(
                        *this, buffer.data(), length,
                        reinterpret_cast<const std::uint8_t*>(target->connectionString.data()),
                        static_cast<std::uint8_t>(target->connectionString.size()))) {
                    BACNET_LOG_ERROR_AT(site,
                                        "Failed to relay the locally-originated hub function packet to the "
                                        "accepted peer");
                    return notSent();
                }
                return true;
            }
        }
    }
    const std::uint16_t sent = callbacks_->CallbackSendMessageForPort(
        buffer.data(), length, connectionString, connectionStringLength, GetNetworkPortInstance(), false);
    if (sent != length) {
        BACNET_LOG_ERROR_AT(site,
                            "Error occurred while sending the encoded packet, sentBytes=[%u] outBufferLength=[%u]",
                            static_cast<unsigned>(sent), static_cast<unsigned>(length));
        return notSent();
    }
    return true;
}

}  // namespace ZyrBACnetStack
