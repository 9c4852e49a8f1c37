#include "stack/services/BACnetBusinessLogic.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/app/BACnetSegmentACKPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetChangeListError.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/services/BACnetAbortProcessor.h"
#include "stack/services/BACnetComplexAckProcessor.h"
#include "stack/services/BACnetConfirmedRequestProcessor.h"
#include "stack/services/BACnetErrorProcessor.h"
#include "stack/services/BACnetRejectProcessor.h"
#include "stack/services/BACnetSegmentAckProcessor.h"
#include "stack/services/BACnetSimpleAckProcessor.h"
#include "stack/services/BACnetUnconfirmedRequestProcessor.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The largest APDU each network type carries.
constexpr std::uint32_t kMaxApduLengthIPv4 = 1476;
constexpr std::uint32_t kMaxApduLengthMSTP = 480;
constexpr std::uint32_t kMaxApduLengthSC = 1476;

}  // namespace

void BACnetBusinessLogic::ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                         BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                                         BACnetNetworkParameters* networkParameters, BACnetPacket* outgoingPacket) {
    const char* missing = callbacks == nullptr           ? "Callback interface does not exist"
                          : device == nullptr            ? "Device does not exist"
                          : incomingPacket == nullptr    ? "Incoming packet does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                          : dataLink == nullptr          ? "Router does not exist"
                          : outgoingPacket == nullptr    ? "Outgoing packet does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    BACnetStackErrorContainer errorContainer;
    BACnetPDU* pdu = incomingPacket->GetAPDU();
    if (pdu == nullptr) {
        BACNET_LOG_ERROR("Incoming apdu does not exist");
        return;
    }
    switch (pdu->GetPDUType()) {
        case BACnetPDUType::kConfirmedRequest: {
            if (IsPacketBroadcasted(incomingPacket, networkParameters)) {
                return;
            }
            auto* request = static_cast<BACnetConfirmedRequestPDU*>(pdu);
            BACnetPDU* reply = nullptr;
            BACnetConfirmedRequestProcessor::Process(callbacks, device, request, dataLink, networkParameters,
                                                     &errorContainer, &reply);
            if (errorContainer.IsSet()) {
                delete reply;
                reply = CreateErrorPDU(&errorContainer, request->GetServiceChoice(), request->GetInvokeId());
            }
            if (reply == nullptr) {
                return;
            }
            if (!reply->IsValid()) {
                BACNET_LOG_ERROR("OutgoingPDU is not valid and there should be a valid PDU at this point");
                delete reply;
            } else if (!outgoingPacket->InsertAPDUAndTakeOwnership(reply)) {
                BACNET_LOG_ERROR("Failed to set outgoing confirmed request in PDU");
            }
            break;
        }
        case BACnetPDUType::kUnconfirmedRequest: {
            std::unique_ptr<BACnetUnconfirmedRequestPDU> reply(new (std::nothrow) BACnetUnconfirmedRequestPDU());
            if (reply == nullptr) {
                BACNET_LOG_ERROR("Out of memory");
                return;
            }
            BACnetUnconfirmedRequestProcessor::Process(callbacks, device,
                                                       static_cast<BACnetUnconfirmedRequestPDU*>(pdu),
                                                       networkParameters, &errorContainer, reply.get(), dataLink);
            // Unconfirmed services are never refused aloud.
            if (errorContainer.IsSet() || !reply->IsValid()) {
                return;
            }
            if (!outgoingPacket->InsertAPDUAndTakeOwnership(reply.get())) {
                BACNET_LOG_ERROR("Failed to set outgoing unconfirmed request in PDU");
            } else {
                reply.release();
            }
            break;
        }
        case BACnetPDUType::kSimpleAck:
            BACnetSimpleAckProcessor::Process(callbacks, static_cast<BACnetSimpleACKPDU*>(pdu), networkParameters,
                                              BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink)));
            return;
        case BACnetPDUType::kComplexAck:
            BACnetComplexAckProcessor::Process(callbacks, static_cast<BACnetComplexACKPDU*>(pdu), networkParameters,
                                               BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink)),
                                               &errorContainer);
            return;
        case BACnetPDUType::kSegmentAck:
            BACnetSegmentAckProcessor::Process(callbacks, device, static_cast<BACnetSegmentACKPDU*>(pdu), dataLink,
                                               networkParameters);
            return;
        case BACnetPDUType::kError:
            BACnetErrorProcessor::Process(callbacks, static_cast<BACnetErrorPDU*>(pdu), networkParameters,
                                          BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink)));
            return;
        case BACnetPDUType::kReject:
            BACnetRejectProcessor::Process(callbacks, static_cast<BACnetRejectPDU*>(pdu), networkParameters,
                                           BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink)));
            return;
        case BACnetPDUType::kAbort:
            BACnetAbortProcessor::Process(callbacks, static_cast<BACnetAbortPDU*>(pdu), networkParameters,
                                          BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink)));
            return;
        default:
            BACNET_LOG_ERROR("Invalid PDU type=[%u]", static_cast<unsigned>(pdu->GetPDUType()));
            break;
    }
    if (!outgoingPacket->IsValid()) {
        BACNET_LOG_ERROR("Outgoing packet is not valid, not sending anything");
        return;
    }
    // Requests leave as they are; every answer goes through the responding
    // state machine, which segments and tracks it.
    const bool direct = outgoingPacket->IsConfirmedRequest() || outgoingPacket->IsUnconfirmedRequest();
    if (BACnetApplicationEntry* entry = BACnetApplicationEntry::Of(*dataLink)) {
        entry->TransmitOutgoingPacket(*dataLink, device, networkParameters, outgoingPacket, direct);
    }
}

bool BACnetBusinessLogic::IsPacketBroadcasted(const BACnetPacket* packet,
                                              const BACnetNetworkParameters* networkParameters) {
    if (packet == nullptr || !packet->IsValid()) {
        BACNET_LOG_ERROR("Packet is not valid");
        return false;
    }
    // The BACnet/IP data link keeps the BVLC function of a received frame
    // in its record.
    if (networkParameters != nullptr && packet->GetNetworkType() == BACnetPacket::kNetworkTypeIPv4 &&
        networkParameters->GetBvlcFunction() == BACnetNetworkParameters::kOriginalBroadcastNpdu) {
        return true;
    }
    if (packet->GetNPDU().GetDestinationNetwork() == kGlobalBroadcastNetwork) {
        return true;
    }
    return networkParameters != nullptr && networkParameters->IsBroadcast();
}

BACnetPDU* BACnetBusinessLogic::CreateErrorPDU(const BACnetStackErrorContainer* errorContainer,
                                               std::uint32_t serviceChoice, std::uint8_t invokeId) {
    if (errorContainer == nullptr || !errorContainer->IsSet()) {
        return nullptr;
    }
    switch (errorContainer->GetKind()) {
        case BACnetStackErrorContainer::kReject:
            return new (std::nothrow) BACnetRejectPDU(errorContainer->GetCode(), invokeId);
        case BACnetStackErrorContainer::kAbort:
            return new (std::nothrow) BACnetAbortPDU(errorContainer->GetCode(), true, invokeId);
        case BACnetStackErrorContainer::kError: {
            std::unique_ptr<BACnetErrorBase> error;
            if (serviceChoice == BACnetConfirmedServiceChoice::kAddListElement ||
                serviceChoice == BACnetConfirmedServiceChoice::kRemoveListElement) {
                const std::uint32_t element =
                    errorContainer->HasFirstFailedElementNumber() ? errorContainer->GetFirstFailedElementNumber() : 0;
                error.reset(new (std::nothrow) BACnetChangeListError(serviceChoice, errorContainer->GetErrorClass(),
                                                                     errorContainer->GetCode(), element));
            } else {
                error.reset(new (std::nothrow) BACnetErrorBase(serviceChoice, errorContainer->GetErrorClass(),
                                                               errorContainer->GetCode()));
            }
            if (error == nullptr) {
                return nullptr;
            }
            auto* pdu = new (std::nothrow) BACnetErrorPDU();
            if (pdu != nullptr && pdu->InsertErrorAndTakeOwnership(error.get(), invokeId)) {
                error.release();
            }
            return pdu;
        }
        default:
            return nullptr;
    }
}

std::uint32_t BACnetBusinessLogic::GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                                    std::uint8_t networkType, std::uint8_t peerMaxApduCode) {
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device is NULL");
        return 0;
    }
    std::uint32_t deviceLimit = 0;
    if (!GetPropertyUInt(callbacks, device, device->GetDeviceObjectIdentifier(),
                         BACnetPropertyIdentifier::kMaxApduLengthAccepted, &deviceLimit)) {
        BACNET_LOG_ERROR("Failed to get the maxApduLength for this device");
        return 0;
    }
    const std::uint32_t networkLimit = GetNetworkMaxAPDULength(networkType);
    if (networkLimit == 0) {
        return 0;
    }
    // A reserved code counts as the 50 octets every device takes, so the
    // requester still gets an answer.
    const std::uint32_t peerLimit = BACnetDataLink::PeerMaxApduLength(peerMaxApduCode);
    return std::min({deviceLimit, networkLimit, peerLimit});
}

std::uint32_t BACnetBusinessLogic::GetNetworkMaxAPDULength(std::uint8_t networkType) {
    switch (networkType) {
        case BACnetPacket::kNetworkTypeIPv4:
            return kMaxApduLengthIPv4;
        case BACnetPacket::kNetworkTypeMSTP:
            return kMaxApduLengthMSTP;
        case BACnetPacket::kNetworkTypeSC:
            return kMaxApduLengthSC;
        default:
            BACNET_LOG_ERROR("Not supported network type: [%u]", static_cast<unsigned>(networkType));
            return 0;
    }
}

}  // namespace ZyrBACnetStack
