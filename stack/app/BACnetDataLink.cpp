#include "stack/app/BACnetDataLink.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetPacket.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"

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
        packet->SetMaxApduLength(
            BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(networkParameters->GetMaxApduLengthAccepted()));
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
    if (!BACnetDeviceCommunicationGate::AllowsSend(device, callbacks_, *packet, BACNET_LOG_SITE)) {
        return false;
    }
    if (networkLayer_ == nullptr) {
        BACNET_LOG_ERROR("NetworkLayer does not exist");
        return false;
    }
    if (!networkLayer_->PrepareOutgoingNPDU(networkParameters, device, &npdu)) {
        BACNET_LOG_ERROR("Error occurred when preparing the outgoing NPDU");
        return false;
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

bool BACnetDataLink::SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* /*device*/,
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
    // The transaction of an outgoing confirmed request, with its time-out
    // and retries, is kept by the application layer's sent-request table.
    const std::uint16_t sent = callbacks_->CallbackSendMessageForPort(
        frame.data(), length, networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(),
        GetNetworkPortInstance(), broadcast);
    if (sent != length) {
        BACNET_LOG_ERROR("Error occurred while sending the encoded packet, sentBytes=[%u] outBufferLength=[%u]",
                         static_cast<unsigned>(sent), static_cast<unsigned>(length));
        return false;
    }
    return true;
}

void BACnetDataLink::Reset() {
    callbacks_ = nullptr;
    database_ = nullptr;
    networkLayer_ = nullptr;
    ClearRouterPort();
    routerPortAttributionDisabled_ = false;
}

void BACnetDataLink::TransmitOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* outgoingPacket, bool /*direct*/) {
    // The responding state machine keeps no transactions: every answer
    // leaves directly, unsegmented.
    if (!ProcessOutgoingPacket(device, networkParameters, outgoingPacket)) {
        BACNET_LOG_ERROR("Failed to process the outgoing packet");
    }
}

bool BACnetDataLink::ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                 BACnetPacket* response) {
    const char* missing = incoming == nullptr            ? "IncomingPacket is NULL"
                          : networkParameters == nullptr ? "NetworkParameters is NULL"
                          : response == nullptr          ? "OutgoingPacket is NULL"
                          : incoming->GetAPDU() == nullptr
                              ? "Incoming packet carries no APDU; nothing for the application layer to process"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // The application layer takes the APDU from here: transactions,
    // segmentation and the dispatch by PDU type.
    return true;
}

bool BACnetDataLink::HandleProcessingErrors(BACnetStackErrorContainer* errorContainer,
                                            BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                            BACnetPacket* response) {
    const char* missing = networkParameters == nullptr                            ? "NetworkParameters is null"
                          : incoming == nullptr                                   ? "IncomingPacket is null"
                          : response == nullptr                                   ? "OutgoingPacket is null"
                          : errorContainer == nullptr || !errorContainer->IsSet() ? "Error container is not set"
                                                                                  : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // The Error, Reject and Abort answers are built by the application
    // layer; until then a refused packet gets no answer.
    return false;
}

void BACnetDataLink::SetIngressNetworkParameters(BACnetNetworkParameters& networkParameters) const {
    networkParameters.SetNetworkPortInstance(GetNetworkPortInstance());
    if (routerPortBound_) {
        networkParameters.SetRouterPortId(routerPort_);
    }
}

void BACnetDataLink::BindRouterPort(std::uint8_t routerPort) {
    if (routerPortAttributionDisabled_) {
        return;
    }
    routerPort_ = routerPort;
    routerPortBound_ = true;
}

void BACnetDataLink::DisableRouterPortAttribution() {
    ClearRouterPort();
    routerPortAttributionDisabled_ = true;
}

void BACnetDataLink::ClearRouterPort() {
    routerPort_ = 0;
    routerPortBound_ = false;
}

}  // namespace ZyrBACnetStack
