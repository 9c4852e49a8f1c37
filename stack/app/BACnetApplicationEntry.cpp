#include "stack/app/BACnetApplicationEntry.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetRequestOrigin.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"

#include <new>
#include <vector>

namespace ZyrBACnetStack {

void BACnetApplicationEntry::InitializeServices(BACnetAppDatabase* database, const BACnetApplicationServices* services,
                                                BACnetRespondingStateMachine* respondingStateMachine,
                                                BACnetRequestOrigin* requestOrigin) {
    database_ = database;
    services_ = services == nullptr ? &BACnetApplicationServices::Refusing() : services;
    respondingStateMachine_ = respondingStateMachine;
    requestOrigin_ = requestOrigin;
}

BACnetApplicationEntry* BACnetApplicationEntry::Of(const BACnetDataLink& link) {
    auto* entry = dynamic_cast<BACnetApplicationEntry*>(link.GetUpperLayer());
    if (entry == nullptr) {
        BACNET_LOG_ERROR("RespondingStateMachine does not exist");
    }
    return entry;
}

BACnetAppDatabase* BACnetApplicationEntry::DatabaseOf(const BACnetDataLink* link) {
    const auto* entry = link == nullptr ? nullptr : dynamic_cast<const BACnetApplicationEntry*>(link->GetUpperLayer());
    return entry == nullptr ? nullptr : entry->database_;
}

void BACnetApplicationEntry::DevicesToRespond(const BACnetDataLink& link, const BACnetNPDU& npdu,
                                              std::vector<BACnetAppDevice*>& devices) const {
    const BACnetNetworkLayer::Addressed addressed = link.GetNetworkLayer()->AddressedDevices(&npdu);
    if (addressed == BACnetNetworkLayer::Addressed::kNone || database_ == nullptr) {
        return;
    }
    if (addressed == BACnetNetworkLayer::Addressed::kEveryDevice) {
        database_->GetAppDevices(devices);
    } else if (BACnetAppDevice* main = database_->GetMainAppDevice(); main != nullptr) {
        devices.push_back(main);
    }
}

bool BACnetApplicationEntry::ProcessAPDU(BACnetDataLink& link, BACnetPacket* incoming,
                                         BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                         std::span<const BACnetSCHeaderOption> dataOptions,
                                         std::uint8_t linkRoute) const {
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
    if (link.GetNetworkLayer() == nullptr || respondingStateMachine_ == nullptr) {
        BACNET_LOG_ERROR("%s", link.GetNetworkLayer() == nullptr ? "NetworkLayer does not exist"
                                                                 : "RespondingStateMachine does not exist");
        return true;
    }
    const BACnetRequestOrigin::Scope origin(requestOrigin_, *networkParameters,
                                            BACnetRequestOrigin::RouteOf(incoming->GetNPDU(), linkRoute));
    if (database_ != nullptr && ProcessClientAnswer(link, incoming, networkParameters, response, dataOptions)) {
        return true;
    }
    std::vector<BACnetAppDevice*> devices;
    DevicesToRespond(link, incoming->GetNPDU(), devices);
    const std::uint8_t type = incoming->GetAPDU()->GetPDUType();
    for (BACnetAppDevice* device : devices) {
        if (!BACnetDeviceCommunicationGate::AllowsReceive(device, link.GetCallbacks(), *incoming)) {
            continue;
        }
        response->Reset();
        if (const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU()) {
            networkParameters->SetInvokeId(request->GetInvokeId());
            networkParameters->SetMaxApduLengthAccepted(static_cast<std::uint8_t>(request->GetMaxApduLengthAccepted()));
            networkParameters->SetMaxSegmentsAccepted(static_cast<std::uint8_t>(request->GetMaxSegmentsAccepted()));
            networkParameters->SetSegmentedResponseAccepted(request->IsSegmentedResponseAccepted());
        }
        switch (type) {
            case BACnetPDUType::kConfirmedRequest:
            case BACnetPDUType::kUnconfirmedRequest:
                respondingStateMachine_->RunStateMachine(device, &link, incoming, networkParameters, response,
                                                         dataOptions);
                break;
            case BACnetPDUType::kSimpleAck:
            case BACnetPDUType::kComplexAck:
                services_->ProcessMessage(link.GetCallbacks(), device, incoming, &link, networkParameters, response);
                break;
            default:
                respondingStateMachine_->RunStateMachine(device, &link, incoming, networkParameters, response, {});
                services_->ProcessMessage(link.GetCallbacks(), device, incoming, &link, networkParameters, response);
                break;
        }
    }
    return true;
}

bool BACnetApplicationEntry::ProcessUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming,
                                                  const std::uint8_t* apdu, std::uint16_t length,
                                                  BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                                  std::span<const BACnetSCHeaderOption> dataOptions,
                                                  std::uint8_t linkRoute) const {
    if (incoming == nullptr || apdu == nullptr || length == 0) {
        BACNET_LOG_ERROR("%s", incoming == nullptr ? "IncomingPacket is NULL" : "APDU is empty");
        return false;
    }
    std::vector<BACnetNetworkDevice*> devices;
    if (link.GetNetworkDatabase() != nullptr) {
        link.GetNetworkDatabase()->GetNetworkDevices(devices);
    }
    BACnetStackErrorContainer errors;
    if (incoming->DecodeAPDUUsingSupportedServices(apdu, length, devices, &errors) != 0) {
        return ProcessAPDU(link, incoming, networkParameters, response, dataOptions, linkRoute);
    }
    const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU();
    // A segment whose window size is out of range leaves its Abort in the
    // record; the responding state machine sends it within the transaction,
    // and the client side for a segment of an answer.
    const bool windowRefused = errors.GetKind() == BACnetStackErrorContainer::kAbort &&
                               errors.GetCode() == BACnetAbortReasonCode::kWindowSizeOutOfRange;
    if (const auto* ack = dynamic_cast<const BACnetComplexACKPDU*>(incoming->GetAPDU());
        ack != nullptr && windowRefused && AbortAnswerOfRefusedWindow(link, *ack, networkParameters, response)) {
        delete incoming->ReleaseAPDU();
        return true;
    }
    if (request == nullptr || (!request->IsRejectPending() && !request->IsErrorPending() && !windowRefused)) {
        const BACnetPDU* pdu = incoming->GetAPDU();
        BACNET_LOG_FYI("Dropping a received APDU that cannot be decoded and is not answered, pduType=[%d]",
                       pdu == nullptr ? -1 : static_cast<int>(pdu->GetPDUType()));
        delete incoming->ReleaseAPDU();
        return true;
    }
    return ProcessAPDU(link, incoming, networkParameters, response, dataOptions, linkRoute);
}

bool BACnetApplicationEntry::HandleProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                                    BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                                    BACnetPacket* response) const {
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
            if (request != nullptr && request->IsErrorPending()) {
                if (networkParameters->IsBroadcast()) {
                    BACNET_LOG_FYI(
                        "Not answering a confirmed request with an out-of-range value that was received "
                        "as a broadcast");
                    return false;
                }
                return InsertErrorAnswer(link, errorContainer, *incoming, *request, request->GetInvokeId(),
                                         *networkParameters, response, "Failed to create the Error-PDU",
                                         "Failed to insert the Error-PDU into the outgoingPacket");
            }
            if (errorContainer->GetCode() != BACnetErrorCode::kUnknownNetworkMessage) {
                BACNET_LOG_ERROR("Error container is set to error, error=[%u], but it is not a handled error type",
                                 static_cast<unsigned>(errorContainer->GetCode()));
                return false;
            }
            if (response->IsValid()) {
                return true;
            }
            return InsertUnknownMessageReject(link, *networkParameters, *incoming, response);
        }
        case BACnetStackErrorContainer::kAbort:
        case BACnetStackErrorContainer::kReject:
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
            return InsertErrorAnswer(link, errorContainer, *incoming, *request, errorContainer->GetInvokeId(),
                                     *networkParameters, response, "Failed to create error pdu",
                                     "Failed to insert error pdu into the outgoingPacket");
        default:
            BACNET_LOG_ERROR("Error container is not set as a valid processing error");
            return false;
    }
}

bool BACnetApplicationEntry::InsertErrorAnswer(const BACnetDataLink& link,
                                               const BACnetStackErrorContainer* errorContainer,
                                               const BACnetPacket& incoming, const BACnetConfirmedRequestPDU& request,
                                               std::uint8_t invokeId, const BACnetNetworkParameters& networkParameters,
                                               BACnetPacket* response, const char* createText,
                                               const char* insertText) const {
    // The destination check of ProcessAPDU: a request for another station
    // is not &link stack's to answer, nor to answer in that station's name.
    std::vector<BACnetAppDevice*> devices;
    if (link.GetNetworkLayer() != nullptr) {
        DevicesToRespond(link, incoming.GetNPDU(), devices);
    }
    if (devices.empty()) {
        BACNET_LOG_FYI_IN("HandleProcessingErrors",
                          "Not answering a malformed confirmed request that is addressed to no device of &link stack");
        return false;
    }
    BACnetPDU* answer = services_->CreateErrorPDU(errorContainer, request.GetServiceChoice(), invokeId);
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
    npdu.Reset();
    if (!link.GetNetworkLayer()->PrepareOutgoingNPDU(&networkParameters, devices.front(), &npdu, true)) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "Failed to address the answer from the device");
        return false;
    }
    npdu.SetValid(true);
    return true;
}

bool BACnetApplicationEntry::InsertUnknownMessageReject(const BACnetDataLink& link,
                                                        const BACnetNetworkParameters& networkParameters,
                                                        const BACnetPacket& incoming, BACnetPacket* response) {
    const BACnetNPDU& npdu = incoming.GetNPDU();
    if (!npdu.IsValid()) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "IncomingNpdu does not exist");
        return false;
    }
    const bool hasMac = networkParameters.GetMacAddressLength() != 0;
    const std::uint8_t* source = hasMac ? networkParameters.GetMacAddress() : networkParameters.GetConnectionString();
    const std::uint8_t length =
        hasMac ? networkParameters.GetMacAddressLength() : networkParameters.GetConnectionStringLength();
    if (link.GetNetworkLayer() == nullptr ||
        !link.GetNetworkLayer()->AllowRejectTo(source, length, networkParameters.GetNetworkType())) {
        BACNET_LOG_FYI_IN("HandleProcessingErrors",
                          "Suppressing an unknownNetworkLayerMessageType RejectMessageToNetwork: the per-source rate "
                          "limit is exhausted");
        return false;
    }
    constexpr std::uint8_t kUnknownMessageType = 3;
    auto* reject = new (std::nothrow) BACnetRejectMessageToNetwork(
        kUnknownMessageType, npdu.HasDestination() ? npdu.GetDestinationNetwork() : kLocalNetwork);
    if (reject == nullptr) {
        BACNET_LOG_ERROR_IN("HandleProcessingErrors", "Out of memory building a RejectMessageToNetwork");
        return false;
    }
    BACnetNPDU& answer = response->GetNPDU();
    answer.Reset();
    if (npdu.HasSource()) {
        answer.SetDestination(npdu.GetSourceNetwork(), npdu.GetSourceAddress(), npdu.GetSourceAddressLength(),
                              BACnetNetworkParameters::kDefaultHopCount);
    }
    answer.SetNetworkLayerMessageAndTakeControl(BACnetNetworkMessageType::kRejectMessageToNetwork, reject);
    response->SetValid(true);
    return true;
}

void BACnetApplicationEntry::TransmitOutgoingPacket(BACnetDataLink& link, BACnetAppDevice* device,
                                                    BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing,
                                                    bool direct) const {
    if (direct) {
        // A message to every device (DNET X'FFFF') leaves as the local
        // broadcast of the data link, also when it answers one peer.
        BACnetNetworkParameters broadcast;
        BACnetNetworkParameters* record = networkParameters;
        if (networkParameters != nullptr && outgoing != nullptr && outgoing->IsUnconfirmedRequest() &&
            networkParameters->GetDestinationNetwork() == kGlobalBroadcastNetwork) {
            broadcast = *networkParameters;
            link.AddressLocalBroadcast(broadcast);
            record = &broadcast;
        }
        if (!link.ProcessOutgoingPacket(device, record, outgoing)) {
            BACNET_LOG_ERROR("Failed to process the outgoing packet");
        }
        return;
    }
    if (respondingStateMachine_ == nullptr) {
        BACNET_LOG_ERROR("RespondingStateMachine does not exist");
        return;
    }
    respondingStateMachine_->SendAnswer(device, link, networkParameters, outgoing);
}

}  // namespace ZyrBACnetStack
