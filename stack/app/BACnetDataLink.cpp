/*
 * Moves packets between the application layer and a link whose frame format is left to subclasses.
 * Received APDUs are offered to client-side matching first and then to the addressed local
 * devices, with one response packet reused throughout. On the way out, ProcessOutgoingPacket
 * settles length limit and header, and SendOutgoingPacket encodes, tracks and hands over the
 * frame. Processing errors become answers through HandleProcessingErrors, which leaves a finished
 * header so that the answer can be sent without a device. InitializeServices must come before this
 * traffic, because the methods share its service pointers; Reset drops the callbacks, databases
 * and network layer.
 */
#include "stack/network/BACnetDataLink.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAppBusinessLogic.h"
#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetRequestOrigin.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace ZyrBACnetStack {

// SendOutgoingPacket passes this value to the host callback and SetIngressNetworkParameters stamps
// it on received records, so an override changes both directions together.
std::uint32_t BACnetDataLink::GetNetworkPortInstance() const {
    return BACNET_NETWORK_PORT_DEFAULT;
}

bool BACnetDataLink::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                        BACnetNetworkLayer* networkLayer,
                                        BACnetRespondingStateMachine* respondingStateMachine) {
    // The first missing argument decides the message, in parameter order. Nothing has been stored
    // by then, so a failed call leaves earlier services as they were.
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
    // Derived from `database` rather than passed in, so the two pointers are set together here and
    // cleared together in Reset.
    networkDatabase_ = BACnetAppBusinessLogic::Get().AppDatabase(database);
    networkLayer_ = networkLayer;
    respondingStateMachine_ = respondingStateMachine;
    return true;
}

// Runs in a fixed order: length limit, validity, callback, communication gate, header. The base
// version only prepares the packet; a true result means it is ready to be encoded.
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
    // ProcessAPDU stores the requester's code in this record, which is how the limit of a request
    // reaches its answer. With kNoCode the packet keeps the length it already has.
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
    // Without a device there is no communication gate to ask and no device to address from. A
    // header that is already valid stays untouched, which is what the answers built by
    // InsertErrorAnswer rely on; otherwise one is made from the record alone.
    if (device == nullptr) {
        // Network-layer answers and answers sent for the addressed network.
        if (!npdu.IsValid() && !npdu.SetFromOnlyNetworkParameters(networkParameters)) {
            BACNET_LOG_ERROR("Failed to set the outgoing NPDU from the using just the networkParameters");
            return false;
        }
        return true;
    }
    // Asked before the header is prepared, so a packet the gate holds back returns with its NPDU
    // unchanged by this method.
    if (!BACnetDeviceCommunicationGate::AllowsSend(BACnetAppBusinessLogic::Get().AppDevice(device), callbacks_, *packet,
                                                   BACNET_LOG_SITE)) {
        return false;
    }
    if (networkLayer_ == nullptr) {
        BACNET_LOG_ERROR("NetworkLayer does not exist");
        return false;
    }
    if (!networkLayer_->PrepareOutgoingNPDU(networkParameters, BACnetAppBusinessLogic::Get().AppDevice(device),
                                            &npdu)) {
        BACNET_LOG_ERROR("Error occurred when preparing the outgoing NPDU");
        return false;
    }
    // A network-layer message carries its content in the NPDU, so the APDU is required only for
    // the other packets.
    if (!npdu.IsNetworkLayerMessage()) {
        if (packet->GetAPDU() == nullptr) {
            BACNET_LOG_ERROR("APDU does not exist");
            return false;
        }
        if (packet->IsConfirmedRequest()) {
            // Set after PrepareOutgoingNPDU has written the header, so the flag is applied to the
            // finished header.
            npdu.SetExpectingReply(true);
        }
    }
    return true;
}

bool BACnetDataLink::SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                        BACnetPacket* packet, bool broadcast) {
    // The order matters: the last two tests dereference `packet` and `callbacks_`, which the
    // earlier ones have already found to be non-null.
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
    // Encode reports failure as length 0 and puts the reason in `error`, so nothing has been
    // tracked or sent at this point.
    if (length == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the packet, errorType=[%u], errorCode=[%u]",
                         static_cast<unsigned>(error.GetKind()), static_cast<unsigned>(error.GetCode()));
        return false;
    }
    // Tells the failure path below whether this call added a transaction. Without it, a failed
    // send could discard one that this call did not create.
    bool created = false;
    // Tracking comes before sending, so a confirmed request that cannot be tracked never reaches
    // the host. The encoded frame is passed along with the packet.
    if (!CreateConfirmedRequestTransactionBeforeSend(device, networkParameters, packet, frame.data(), length,
                                                     &created)) {
        BACNET_LOG_ERROR("Not sending the confirmed request: its transaction could not be tracked");
        return false;
    }
    const std::uint16_t sent = callbacks_->CallbackSendMessageForPort(
        frame.data(), length, networkParameters->GetConnectionString(), networkParameters->GetConnectionStringLength(),
        GetNetworkPortInstance(), broadcast);
    // A partial send counts as a failure: if the host reports 49 octets of a 50-octet frame, the
    // new transaction is discarded, FrameSent is not called and the result is false.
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

// Also lifts the block set by DisableRouterPortAttribution, which ClearRouterPort alone leaves in
// place, so a later BindRouterPort takes effect again.
void BACnetDataLink::Reset() {
    callbacks_ = nullptr;
    database_ = nullptr;
    networkDatabase_ = nullptr;
    networkLayer_ = nullptr;
    ClearRouterPort();
    routerPortAttributionDisabled_ = false;
}

std::uint16_t BACnetDataLink::PeerMaxApduLength(std::uint8_t maxApduCode) {
    constexpr std::uint8_t kLargestMaxApduCode = 5;
    // Codes 0 to 5 are looked up; a larger one, such as 6, gets the packet default instead of
    // reaching the lookup.
    return maxApduCode <= kLargestMaxApduCode ? BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(maxApduCode)
                                              : BACnetPacket::kDefaultMaxApduLength;
}

// The result says whether the APDU was taken, not whether a device answered it. False is returned
// only for missing arguments or a packet without an APDU; a filtered APDU or one addressed to no
// local device still gives true.
bool BACnetDataLink::ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                 BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                                 std::uint8_t linkRoute) {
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
    if (networkLayer_ == nullptr || respondingStateMachine_ == nullptr) {
        BACNET_LOG_ERROR("%s", networkLayer_ == nullptr ? "NetworkLayer does not exist"
                                                        : "RespondingStateMachine does not exist");
        return true;
    }
    // Must stay a named local: the origin is held for the scope's lifetime, which has to cover
    // both the client answer and the device loop below.
    const BACnetRequestOrigin::Scope origin(requestOrigin_, *networkParameters,
                                            BACnetRequestOrigin::RouteOf(incoming->GetNPDU(), linkRoute));
    // Client matching goes first. An APDU it consumes is not offered to the local devices, so an
    // answer to a request of this stack is handled once.
    if (database_ != nullptr && ProcessClientAnswer(incoming, networkParameters, response, dataOptions)) {
        return true;
    }
    std::vector<BACnetDBDevice*> devices;
    networkLayer_->GetDevicesToRespond(&incoming->GetNPDU(), networkParameters, devices);
    const std::uint8_t type = incoming->GetAPDU()->GetPDUType();
    for (BACnetDBDevice* device : devices) {
        // The filter is applied per device, so one device that refuses the APDU does not keep it
        // from the others in the list.
        if (!BACnetDeviceCommunicationGate::AllowsReceive(BACnetAppBusinessLogic::Get().AppDevice(device), callbacks_,
                                                          *incoming)) {
            continue;
        }
        // The devices share one response packet. Without the reset, what one device left in it
        // would be carried into the processing for the next.
        response->Reset();
        // Copies the requester's limits into the record that travels with the answer;
        // ProcessOutgoingPacket later reads the max APDU code back from it. For other PDU types
        // the record keeps its values.
        if (const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU()) {
            networkParameters->SetInvokeId(request->GetInvokeId());
            networkParameters->SetMaxApduLengthAccepted(static_cast<std::uint8_t>(request->GetMaxApduLengthAccepted()));
            networkParameters->SetMaxSegmentsAccepted(static_cast<std::uint8_t>(request->GetMaxSegmentsAccepted()));
            networkParameters->SetSegmentedResponseAccepted(request->IsSegmentedResponseAccepted());
        }
        switch (type) {
            case BACnetPDUType::kConfirmedRequest:
            case BACnetPDUType::kUnconfirmedRequest:
                respondingStateMachine_->RunStateMachine(device, this, incoming, networkParameters, response,
                                                         dataOptions);
                break;
            case BACnetPDUType::kSimpleAck:
            case BACnetPDUType::kComplexAck:
                BACnetAppBusinessLogic::Get().ProcessMessage(callbacks_, device, incoming, this, networkParameters,
                                                             response);
                break;
            // The remaining types, such as Error, Reject, Abort and SegmentAck, can concern either
            // side of a transaction, so both handlers see them. The state machine gets no header
            // options here, unlike for requests.
            default:
                respondingStateMachine_->RunStateMachine(device, this, incoming, networkParameters, response, {});
                BACnetAppBusinessLogic::Get().ProcessMessage(callbacks_, device, incoming, this, networkParameters,
                                                             response);
                break;
        }
    }
    return true;
}

bool BACnetDataLink::ProcessUndecodedAPDU(BACnetPacket* incoming, const std::uint8_t* apdu, std::uint16_t length,
                                          BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                          std::span<const BACnetSCHeaderOption> dataOptions, std::uint8_t linkRoute) {
    if (incoming == nullptr || apdu == nullptr || length == 0) {
        BACNET_LOG_ERROR("%s", incoming == nullptr ? "IncomingPacket is NULL" : "APDU is empty");
        return false;
    }
    // The decoder takes the network devices as its source of supported services. Without a network
    // database the list stays empty and decoding is still tried.
    std::vector<BACnetNetworkDevice*> devices;
    if (networkDatabase_ != nullptr) {
        networkDatabase_->GetNetworkDevices(devices);
    }
    BACnetStackErrorContainer errors;
    // A nonzero result means this attempt succeeded, and the APDU continues like any other
    // received one.
    if (incoming->DecodeAPDUUsingSupportedServices(apdu, length, devices, &errors) != 0) {
        return ProcessAPDU(incoming, networkParameters, response, dataOptions, linkRoute);
    }
    const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU();
    // A segment whose window size is out of range leaves its Abort in the
    // record; the responding state machine sends it within the transaction.
    const bool windowRefused = errors.GetKind() == BACnetStackErrorContainer::kAbort &&
                               errors.GetCode() == BACnetAbortReasonCode::kWindowSizeOutOfRange;
    // A confirmed request goes on if it has a pending Reject, a pending Error or the refused
    // window size. Anything else is dropped, including a request that failed for another reason.
    if (request == nullptr || (!request->IsRejectPending() && !request->IsErrorPending() && !windowRefused)) {
        const BACnetPDU* pdu = incoming->GetAPDU();
        BACNET_LOG_FYI("Dropping a received APDU that cannot be decoded and is not answered, pduType=[%d]",
                       pdu == nullptr ? -1 : static_cast<int>(pdu->GetPDUType()));
        // ReleaseAPDU gives up the packet's ownership, so the PDU is deleted here. The log above
        // reads its type and therefore has to come first. Returning true marks the APDU as taken
        // although nothing answers it.
        delete incoming->ReleaseAPDU();
        return true;
    }
    return ProcessAPDU(incoming, networkParameters, response, dataOptions, linkRoute);
}

bool BACnetDataLink::HandleProcessingErrors(BACnetStackErrorContainer* errorContainer,
                                            BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                            BACnetPacket* response) {
    // The container is tested last, so a missing packet or record is reported ahead of an unset
    // container.
    const char* missing = networkParameters == nullptr                            ? "NetworkParameters is null"
                          : incoming == nullptr                                   ? "IncomingPacket is null"
                          : response == nullptr                                   ? "OutgoingPacket is null"
                          : errorContainer == nullptr || !errorContainer->IsSet() ? "Error container is not set"
                                                                                  : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU();
    switch (errorContainer->GetKind()) {
        case BACnetStackErrorContainer::kError: {
            // A pending Error is answered with the invoke id of the decoded request, whereas the
            // Abort and Reject case takes the id from the container.
            if (request != nullptr && request->IsErrorPending()) {
                // Checked before any answer is built: a broadcast confirmed request gets no reply,
                // and `response` stays untouched.
                if (networkParameters->IsBroadcast()) {
                    BACNET_LOG_FYI("Not answering a confirmed request with an out-of-range value that was received "
                                   "as a broadcast");
                    return false;
                }
                return InsertErrorAnswer(errorContainer, *incoming, *request, request->GetInvokeId(),
                                         *networkParameters, response, "Failed to create the Error-PDU",
                                         "Failed to insert the Error-PDU into the outgoingPacket");
            }
            if (errorContainer->GetCode() != BACnetErrorCode::kUnknownNetworkMessage) {
                BACNET_LOG_ERROR("Error container is set to error, error=[%u], but it is not a handled error type",
                                 static_cast<unsigned>(errorContainer->GetCode()));
                return false;
            }
            // A valid response already holds an answer, so it is kept and reported as ready rather
            // than overwritten by a second reject.
            if (response->IsValid()) {
                return true;
            }
            return InsertUnknownMessageReject(*networkParameters, *incoming, response);
        }
        case BACnetStackErrorContainer::kAbort:
        case BACnetStackErrorContainer::kReject:
            // Only confirmed requests are answered here. For instance, a malformed unconfirmed
            // request has no request object, so it is logged and dropped.
            if (request == nullptr) {
                const BACnetPDU* apdu = incoming->GetAPDU();
                BACNET_LOG_FYI("Not answering a malformed incoming PDU that is not a confirmed request, pduType=[%d]",
                               apdu == nullptr ? -1 : static_cast<int>(apdu->GetPDUType()));
                return false;
            }
            if (networkParameters->IsBroadcast()) {
                BACNET_LOG_FYI("Not answering a malformed confirmed request that was received as a broadcast");
                return false;
            }
            return InsertErrorAnswer(errorContainer, *incoming, *request, errorContainer->GetInvokeId(),
                                     *networkParameters, response, "Failed to create error pdu",
                                     "Failed to insert error pdu into the outgoingPacket");
        default: BACNET_LOG_ERROR("Error container is not set as a valid processing error"); return false;
    }
}

bool BACnetDataLink::InsertErrorAnswer(const BACnetStackErrorContainer* errorContainer, const BACnetPacket& incoming,
                                       const BACnetConfirmedRequestPDU& request, std::uint8_t invokeId,
                                       const BACnetNetworkParameters& networkParameters, BACnetPacket* response,
                                       const char* createText, const char* insertText) const {
    // The destination check of ProcessAPDU: a request for another station
    // is not this stack's to answer, nor to answer in that station's name.
    std::vector<BACnetDBDevice*> devices;
    if (networkLayer_ != nullptr) {
        networkLayer_->GetDevicesToRespond(&incoming.GetNPDU(), &networkParameters, devices);
    }
    // A null network layer also leaves the list empty and ends here, so the PrepareOutgoingNPDU
    // call below never meets a null pointer.
    if (devices.empty()) {
        BACNET_LOG_FYI_IN("HandleProcessingErrors",
                          "Not answering a malformed confirmed request that is addressed to no device of this stack");
        return false;
    }
    BACnetPDU* answer =
        BACnetAppBusinessLogic::Get().CreateErrorPDU(errorContainer, request.GetServiceChoice(), invokeId);
    if (answer == nullptr) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "%s", createText);
        return false;
    }
    if (!response->InsertAPDUAndTakeOwnership(answer)) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "%s", insertText);
        return false;
    }
    // Addressed as the device addresses its answers, so that sending it
    // without a device keeps that header.
    BACnetNPDU& npdu = response->GetNPDU();
    // Cleared first so that no header fields from earlier use of the response survive. When
    // several devices match, the answer is addressed from the first one only.
    npdu.Reset();
    if (!networkLayer_->PrepareOutgoingNPDU(&networkParameters,
                                            BACnetAppBusinessLogic::Get().AppDevice(devices.front()), &npdu)) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "Failed to address the answer from the device");
        return false;
    }
    // ProcessOutgoingPacket rebuilds the header of a device-less packet only when it is not valid,
    // so this flag preserves the addressing done above.
    npdu.SetValid(true);
    return true;
}

bool BACnetDataLink::InsertUnknownMessageReject(const BACnetNetworkParameters& networkParameters,
                                                const BACnetPacket& incoming, BACnetPacket* response) {
    const BACnetNPDU& npdu = incoming.GetNPDU();
    if (!npdu.IsValid()) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "IncomingNpdu does not exist");
        return false;
    }
    // The rate limit is keyed by the MAC address when the record has one, otherwise by the
    // connection string. Pointer and length must come from the same choice.
    const bool hasMac = networkParameters.GetMacAddressLength() != 0;
    const std::uint8_t* source = hasMac ? networkParameters.GetMacAddress() : networkParameters.GetConnectionString();
    const std::uint8_t length =
        hasMac ? networkParameters.GetMacAddressLength() : networkParameters.GetConnectionStringLength();
    // Checked before the message is allocated, so a suppressed reject leaves `response` as it was.
    // A null network layer ends the same way.
    if (networkLayer_ == nullptr || !networkLayer_->AllowRejectTo(source, length, networkParameters.GetNetworkType())) {
        BACNET_LOG_FYI_IN("HandleProcessingErrors",
                          "Suppressing an unknownNetworkLayerMessageType RejectMessageToNetwork: the per-source rate "
                          "limit is exhausted");
        return false;
    }
    constexpr std::uint8_t kUnknownMessageType = 3;
    // The reject names the network the message was meant for: a destination network of 7 gives 7,
    // and a message without a destination gives kLocalNetwork.
    auto* reject = new (std::nothrow) BACnetRejectMessageToNetwork(
        kUnknownMessageType, npdu.HasDestination() ? npdu.GetDestinationNetwork() : kLocalNetwork);
    if (reject == nullptr) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "Out of memory building a RejectMessageToNetwork");
        return false;
    }
    BACnetNPDU& answer = response->GetNPDU();
    answer.Reset();
    // A message that came through a router carries its original source, and the reject is
    // addressed back to it. Without a source, the reset header keeps no destination.
    if (npdu.HasSource()) {
        answer.SetDestination(npdu.GetSourceNetwork(), npdu.GetSourceAddress(), npdu.GetSourceAddressLength(),
                              BACnetNetworkParameters::kDefaultHopCount);
    }
    // The NPDU takes over `reject`, so it must not be deleted here.
    answer.SetNetworkLayerMessageAndTakeControl(BACnetNetworkMessageType::kRejectMessageToNetwork, reject);
    response->SetValid(true);
    return true;
}

// Returns nothing, so failures on either path show up only in the log. The indirect path passes a
// null incoming packet, since no received PDU is being processed.
void BACnetDataLink::TransmitOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* outgoing, bool direct) {
    if (direct) {
        if (!ProcessOutgoingPacket(device, networkParameters, outgoing)) {
            BACNET_LOG_ERROR("Failed to process the outgoing packet");
        }
        return;
    }
    if (respondingStateMachine_ == nullptr) {
        BACNET_LOG_ERROR("RespondingStateMachine does not exist");
        return;
    }
    respondingStateMachine_->RunStateMachine(device, this, nullptr, networkParameters, outgoing, {});
}

void BACnetDataLink::SetIngressNetworkParameters(BACnetNetworkParameters& networkParameters) const {
    networkParameters.SetNetworkPortInstance(GetNetworkPortInstance());
    // The flag decides, not the number, because 0 is both the cleared value and a port that can be
    // bound. An unbound link leaves the record's router port as it is.
    if (routerPortBound_) {
        networkParameters.SetRouterPortId(routerPort_);
    }
}

void BACnetDataLink::BindRouterPort(std::uint8_t routerPort) {
    // Once attribution is disabled, binding is silently ignored until Reset, and the port stays at
    // 0 and unbound.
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

// True also when there is nothing to update: no network layer, or an old instance that is not a
// virtual device. False therefore means that the network layer refused an actual change.
bool BACnetDataLink::UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    return networkLayer_ == nullptr || !networkLayer_->IsVirtualDevice(oldInstance) ||
           networkLayer_->UpdateVirtualDeviceInstance(oldInstance, newInstance);
}

}  // namespace ZyrBACnetStack
