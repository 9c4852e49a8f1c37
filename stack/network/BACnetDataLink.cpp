#include "stack/network/BACnetDataLink.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetMaxApduLengthCodes.h"
#include "stack/network/BACnetDataLinkApplication.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"

#include <array>

namespace ZyrBACnetStack {

std::uint32_t BACnetDataLink::GetNetworkPortInstance() const {
    return BACNET_NETWORK_PORT_DEFAULT;
}

bool BACnetDataLink::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                        BACnetNetworkLayer* networkLayer,
                                        BACnetRespondingStateMachine* respondingStateMachine) {
    const char* missing = callbacks == nullptr                ? "Callbacks are NULL"
                          : database == nullptr               ? "Database is NULL"
                          : networkLayer == nullptr           ? "NetworkLayer is NULL"
                          : respondingStateMachine == nullptr ? "RespondingStateMachine is NULL"
                                                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    callbacks_ = callbacks;
    database_ = database;
    networkDatabase_ = BACnetDataLinkApplication::Get().NetworkDatabase(database);
    networkLayer_ = networkLayer;
    respondingStateMachine_ = respondingStateMachine;
    return true;
}

bool BACnetDataLink::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                           BACnetPacket* packet) {
    const char* missing = callbacks_ == nullptr          ? "Callbacks does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                          : packet == nullptr            ? "Outgoing packet does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    if (networkParameters->GetMaxApduLengthAccepted() != BACnetNetworkParameters::kNoCode) {
        packet->SetMaxApduLength(PeerMaxApduLength(networkParameters->GetMaxApduLengthAccepted()));
    }
    if (!packet->IsValid()) {
        BACNET_LOG_ERROR("Outgoing packet is invalid");
        return false;
    }
    if (callbacks_->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR("Send message callback does not exist");
        return false;
    }
    BACnetNPDU& npdu = packet->GetNPDU();
    if (device == nullptr) {
        // Network-layer answers and answers sent for the addressed network.
        if (!npdu.IsValid() && !npdu.SetFromOnlyNetworkParameters(networkParameters)) {
            BACNET_LOG_ERROR("Failed to set the outgoing NPDU from the using just the networkParameters");
            return false;
        }
        return true;
    }
    BACnetNetworkDevice* networkDevice = BACnetDataLinkApplication::Get().NetworkDevice(device);
    if (!BACnetDeviceCommunicationGate::AllowsSend(networkDevice, callbacks_, *packet, BACNET_LOG_SITE)) {
        return false;
    }
    if (networkLayer_ == nullptr) {
        BACNET_LOG_ERROR("NetworkLayer does not exist");
        return false;
    }
    if (!networkLayer_->PrepareOutgoingNPDU(networkParameters, networkDevice, &npdu, packet->IsTransactionAnswer())) {
        BACNET_LOG_ERROR("Error occurred when preparing the outgoing NPDU");
        return false;
    }
    if (IsRouterPortBound() && packet->IsUnconfirmedRequest() && npdu.HasDestination() &&
        npdu.GetDestinationNetwork() == kGlobalBroadcastNetwork) {
        networkLayer_->BroadcastOnOtherPorts(*packet, GetRouterPort());
    }
    if (!npdu.IsNetworkLayerMessage()) {
        if (packet->GetAPDU() == nullptr) {
            BACNET_LOG_ERROR("APDU does not exist");
            return false;
        }
        if (packet->IsConfirmedRequest()) {
            npdu.SetExpectingReply(true);
        }
    }
    return true;
}

bool BACnetDataLink::SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                        BACnetPacket* packet, bool broadcast) {
    const char* missing = callbacks_ == nullptr                               ? "Callbacks does not exist"
                          : networkParameters == nullptr                      ? "Network parameters does not exist"
                          : packet == nullptr                                 ? "Outgoing packet does not exist"
                          : !packet->IsValid()                                ? "Outgoing packet is invalid"
                          : callbacks_->CallbackSendMessageForPort == nullptr ? "Send message callback does not exist"
                                                                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    std::array<std::uint8_t, kMaxFrameLength> frame;
    BACnetStackErrorContainer error;
    const std::uint16_t length = packet->Encode(frame.data(), kMaxFrameLength, &error);
    if (length == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the packet, errorType=[%u], errorCode=[%u]",
                         static_cast<unsigned>(error.GetKind()), static_cast<unsigned>(error.GetCode()));
        return false;
    }
    bool created = false;
    if (!CreateConfirmedRequestTransactionBeforeSend(device, networkParameters, packet, frame.data(), length,
                                                     &created)) {
        BACNET_LOG_ERROR("Not sending the confirmed request: its transaction could not be tracked");
        return false;
    }
    const std::uint16_t sent = callbacks_->CallbackSendMessageForPort(
        frame.data(), length, networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(),
        GetNetworkPortInstance(), broadcast);
    if (sent != length) {
        BACNET_LOG_ERROR("Error occurred while sending the encoded packet, sentBytes=[%u] outBufferLength=[%u]",
                         static_cast<unsigned>(sent), static_cast<unsigned>(length));
        if (created) {
            DiscardConfirmedRequestTransaction(networkParameters, packet);
        }
        return false;
    }
    FrameSent(frame.data(), length);
    return true;
}

void BACnetDataLink::Reset() {
    callbacks_ = nullptr;
    database_ = nullptr;
    networkDatabase_ = nullptr;
    networkLayer_ = nullptr;
    ClearRouterPort();
}

std::uint16_t BACnetDataLink::PeerMaxApduLength(std::uint8_t maxApduCode) {
    return maxApduCode < kMaxApduLengthOfCode.size() ? kMaxApduLengthOfCode[maxApduCode]
                                                     : BACnetPacket::kDefaultMaxApduLength;
}

BACnetStackNetworkKey BACnetDataLink::GetRequestPeer(const BACnetNetworkParameters& networkParameters) const {
    if (!networkParameters.IsClientRequest()) {
        return GetAnswerPeer(networkParameters);
    }
    return BACnetStackNetworkKey(networkParameters.GetConnectionString(), networkParameters.GetConnectionStringLength(),
                                 networkParameters.GetNetworkType(), networkParameters.GetDestinationNetwork(),
                                 networkParameters.GetDestinationAddress(),
                                 networkParameters.GetDestinationAddressLength());
}

BACnetStackNetworkKey BACnetDataLink::GetAnswerPeer(const BACnetNetworkParameters& networkParameters) {
    return BACnetStackNetworkKey(networkParameters.GetConnectionString(), networkParameters.GetConnectionStringLength(),
                                 networkParameters.GetNetworkType(), networkParameters.GetSourceNetwork(),
                                 networkParameters.GetSourceAddress(), networkParameters.GetSourceAddressLength());
}

// --- what the application layer does for the data link ------------------------

bool BACnetDataLink::ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                 BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                                 std::uint8_t linkRoute) {
    return BACnetDataLinkApplication::Get().ProcessAPDU(*this, incoming, networkParameters, response, dataOptions,
                                                        linkRoute);
}

bool BACnetDataLink::ProcessUndecodedAPDU(BACnetPacket* incoming, const std::uint8_t* apdu, std::uint16_t length,
                                          BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                          std::span<const BACnetSCHeaderOption> dataOptions, std::uint8_t linkRoute) {
    return BACnetDataLinkApplication::Get().ProcessUndecodedAPDU(*this, incoming, apdu, length, networkParameters,
                                                                 response, dataOptions, linkRoute);
}

bool BACnetDataLink::HandleProcessingErrors(BACnetStackErrorContainer* errorContainer,
                                            BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                            BACnetPacket* response) {
    return BACnetDataLinkApplication::Get().HandleProcessingErrors(*this, errorContainer, networkParameters, incoming,
                                                                   response);
}

void BACnetDataLink::TransmitOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* outgoing, bool direct) {
    BACnetDataLinkApplication::Get().TransmitOutgoingPacket(*this, device, networkParameters, outgoing, direct);
}

bool BACnetDataLink::NextInvokeId(const BACnetNetworkParameters& networkParameters, std::uint8_t* invokeId) {
    return BACnetDataLinkApplication::Get().NextInvokeId(*this, networkParameters, invokeId);
}

bool BACnetDataLink::CreateConfirmedRequestTransactionBeforeSend(BACnetDBDevice* device,
                                                                 BACnetNetworkParameters* networkParameters,
                                                                 BACnetPacket* packet, const std::uint8_t* encoded,
                                                                 std::uint16_t encodedLength, bool* created) {
    return BACnetDataLinkApplication::Get().CreateConfirmedRequestTransactionBeforeSend(
        *this, device, networkParameters, packet, encoded, encodedLength, created);
}

bool BACnetDataLink::HandleConfirmedRequest(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                            BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                            const std::uint8_t* encoded, std::uint16_t encodedLength,
                                            std::uint32_t* resultCode) {
    return BACnetDataLinkApplication::Get().HandleConfirmedRequest(*this, callbacks, device, networkParameters, packet,
                                                                   encoded, encodedLength, resultCode);
}

void BACnetDataLink::DiscardConfirmedRequestTransaction(BACnetNetworkParameters* networkParameters,
                                                        BACnetPacket* packet) {
    BACnetDataLinkApplication::Get().DiscardConfirmedRequestTransaction(*this, networkParameters, packet);
}

bool BACnetDataLink::HandleUnexpectedPDUForSegmentingClient(std::uint8_t invokeId,
                                                            BACnetNetworkParameters* networkParameters,
                                                            BACnetPacket* response, bool segmentedComplexAck,
                                                            bool isReject) {
    return BACnetDataLinkApplication::Get().HandleUnexpectedPDUForSegmentingClient(
        *this, invokeId, networkParameters, response, segmentedComplexAck, isReject);
}

void BACnetDataLink::ReportClientAbort(std::uint8_t invokeId, std::uint8_t reason,
                                       const BACnetNetworkParameters& networkParameters) const {
    BACnetDataLinkApplication::Get().ReportClientAbort(*this, invokeId, reason, networkParameters);
}

void BACnetDataLink::SetIngressNetworkParameters(BACnetNetworkParameters& networkParameters) const {
    networkParameters.SetNetworkPortInstance(GetNetworkPortInstance());
    if (routerPortBound_) {
        networkParameters.SetRouterPortId(routerPort_);
    }
}

void BACnetDataLink::BindRouterPort(std::uint8_t routerPort) {
    routerPort_ = routerPort;
    routerPortBound_ = true;
}

void BACnetDataLink::ClearRouterPort() {
    routerPort_ = 0;
    routerPortBound_ = false;
}

bool BACnetDataLink::UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    return networkLayer_ == nullptr || !networkLayer_->IsVirtualDevice(oldInstance) ||
           networkLayer_->UpdateVirtualDeviceInstance(oldInstance, newInstance);
}

}  // namespace ZyrBACnetStack
