#include "stack/network/BACnetDataLinkMSTP.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"

namespace ZyrBACnetStack {

namespace {

const char* CheckFrame(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* source,
                       std::uint8_t sourceLength, const std::uint8_t* destination, std::uint8_t destinationLength) {
    if (message == nullptr || length == 0) {
        return "Buffer is NULL or empty";
    }
    if (source == nullptr || sourceLength == 0) {
        return "SourceConnectionString is NULL or empty";
    }
    if (destination == nullptr || destinationLength == 0) {
        return "DestinationConnectionString is NULL or empty";
    }
    if (sourceLength != 1) {
        return "Invalid sourceConnectionStringLength for BACnetMSTP";
    }
    if (destinationLength != 1) {
        return "Invalid destinationConnectionStringLength for BACnetMSTP";
    }
    if (source[0] == BACnetDataLinkMSTP::kBroadcastMac) {
        return "source MAC 0xFF is the MS/TP broadcast address and is never legal as a station's own source address "
               "- discarding";
    }
    return nullptr;
}

}  // namespace

bool BACnetDataLinkMSTP::ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                               const std::uint8_t* connectionString,
                                               std::uint8_t connectionStringLength, const std::uint8_t* matchString,
                                               std::uint8_t matchStringLength) {
    if (const char* refusal =
            CheckFrame(message, length, connectionString, connectionStringLength, matchString, matchStringLength);
        refusal != nullptr) {
        BACNET_LOG_ERROR("%s", refusal);
        return false;
    }
    if (networkLayer_ == nullptr) {
        BACNET_LOG_ERROR("NetworkLayer does not exist");
        return false;
    }
    BACnetNetworkParameters record;
    record.SetConnectionString(connectionString, 1);
    record.SetNetworkType(BACnetStackNetworkType::kMSTP);
    SetIngressNetworkParameters(record);
    if (matchString[0] == kBroadcastMac) {
        record.SetBroadcast(true);
    }

    BACnetStackErrorContainer error;
    BACnetMSTPPacket incoming;
    incoming.SetAPDUFactory(apduFactory_);
    BACnetMSTPPacket response;
    const std::uint8_t result =
        networkLayer_->ProcessingIncomingNPDU(message, length, &incoming, &record, &response, &error);
    if (result == BACnetNetworkLayer::kHandled) {
        return true;
    }
    if (result == BACnetNetworkLayer::kFailed) {
        if (!error.IsSet()) {
            BACNET_LOG_ERROR("Failed to process the incoming NPDU");
            return false;
        }
        if (!HandleProcessingErrors(&error, &record, &incoming, &response)) {
            return true;
        }
    }
    if (response.IsValid()) {
        if (!ProcessOutgoingPacket(nullptr, &record, &response)) {
            BACNET_LOG_ERROR("Failed to process the outgoing packet");
            return false;
        }
        return true;
    }
    if (incoming.GetNPDU().IsNetworkLayerMessage()) {
        return true;
    }
    return ProcessAPDU(&incoming, &record, &response);
}

bool BACnetDataLinkMSTP::ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                                               BACnetPacket* packet) {
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to do standard processing for the outgoingPacket");
        return false;
    }
    // A MAC, 0xFF included, goes to the host as it is; no MAC at all is a
    // broadcast on the line.
    const bool broadcast = networkParameters == nullptr || networkParameters->GetConnectionStringLength() == 0;
    if (!SendOutgoingPacket(networkParameters, device, packet, broadcast)) {
        BACNET_LOG_ERROR("Failed to send the outgoing packet");
        return false;
    }
    return true;
}

void BACnetDataLinkMSTP::AddressLocalBroadcast(BACnetNetworkParameters& record) const {
    record.ClearConnectionString();
}

void BACnetDataLinkMSTP::Reset() {
    BACnetDataLink::Reset();
    ClearBinding();
    macAddressLength_ = 0;
    macAddress_ = 0;
}

std::uint8_t BACnetDataLinkMSTP::SetMacAddress(const std::uint8_t* mac, std::uint8_t length) {
    if (mac == nullptr || length != 1) {
        return 0;
    }
    macAddress_ = mac[0];
    macAddressLength_ = 1;
    return 1;
}

}  // namespace ZyrBACnetStack
