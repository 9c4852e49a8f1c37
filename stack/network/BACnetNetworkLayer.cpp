/*
 * Takes received NPDUs through routing, addressing, network-layer messages and APDU decoding, and
 * prepares the headers of outgoing ones. Octets enter at ProcessingIncomingNPDU and decoded
 * packets at ProcessNPDU or ProcessNPDUOnly; all three paths meet in ProcessDecodedNPDU, whose
 * result tells the caller to stop or go on. The routing step comes first and may consume the
 * message; what remains has its addressing copied into the network parameters, which later serve
 * to find the receiving port and to build an answer. InitializeServices has to run beforehand,
 * because the port lookup and the choice of responding devices depend on the database it stores.
 */
#include "stack/network/BACnetNetworkLayer.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetNetworkNumberMessages.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The checks every receive operation makes first.
bool CheckPackets(const BACnetPacket* incoming, const BACnetNetworkParameters* networkParameters,
                  const BACnetPacket* response, BACnetLogSite site) {
    // The caller's log site is passed in, so the log entry names the receive operation that got
    // the null pointer and not this helper.
    if (incoming == nullptr) {
        BACNET_LOG_ERROR_AT(site, "IncomingPacket is NULL");
        return false;
    }
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR_AT(site, "NetworkParameters is NULL");
        return false;
    }
    if (response == nullptr) {
        BACNET_LOG_ERROR_AT(site, "OutgoingPacket is NULL");
        return false;
    }
    return true;
}

// What the NPDU says of a message's addressing, into its record.
bool CopyAddressing(const BACnetNPDU& npdu, BACnetNetworkParameters& networkParameters, BACnetLogSite site) {
    // A DNET without a DADR also gets here and stores an address of length 0, which the broadcast
    // test below relies on.
    if (npdu.HasDestination()) {
        networkParameters.SetDestinationAddress(npdu.GetDestinationAddress(), npdu.GetDestinationAddressLength());
    }
    // Without a destination the record is set to the local network explicitly, so a value left in
    // it by an earlier use does not survive.
    const std::uint16_t dnet = npdu.HasDestination() ? npdu.GetDestinationNetwork() : kLocalNetwork;
    networkParameters.SetDestinationNetwork(dnet);
    // A destination without a DADR is every station of DNET (of every
    // network for X'FFFF'): the message is a broadcast.
    if (dnet == kGlobalBroadcastNetwork || (npdu.HasDestination() && npdu.GetDestinationAddressLength() == 0)) {
        // The flag is only raised here, never cleared: a record that was already marked as a
        // broadcast on entry stays one even when the NPDU carries no destination. With DNET 5 and
        // address length 0 it is raised; with DNET 5 and length 1 it is left alone.
        networkParameters.SetBroadcast(true);
    }
    if (npdu.HasSource()) {
        networkParameters.SetSourceNetwork(npdu.GetSourceNetwork());
        networkParameters.SetSourceAddress(npdu.GetSourceAddress(), npdu.GetSourceAddressLength());
    }
    // The priority goes into the record because PrepareOutgoingNPDU reads it back from there, so
    // an answer built from the same record carries the priority of the request. A refused priority
    // fails the message although the addresses have been stored by then.
    if (!networkParameters.SetNpduPriority(npdu.GetPriority())) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the npdu network priority");
        return false;
    }
    return true;
}

}  // namespace

// Keeps plain pointers and takes no ownership, so both objects have to outlive this layer. Nothing
// is stored unless both are given; the result is then that of the virtual router, which works on
// the same database.
bool BACnetNetworkLayer::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkDatabase* database) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("Callbacks is null");
        return false;
    }
    if (database == nullptr) {
        BACNET_LOG_ERROR("Database is null");
        return false;
    }
    callbacks_ = callbacks;
    database_ = database;
    return virtualRouter_.InitializeServices(database);
}

// Decodes the header first and uses its length to find the APDU. For 20 octets with a 2-octet
// header, the APDU starts at octets + 2 and is 18 octets long. A header length of 0 means that
// decoding failed.
std::uint8_t BACnetNetworkLayer::ProcessingIncomingNPDU(const std::uint8_t* octets, std::uint16_t length,
                                                        BACnetPacket* incoming,
                                                        BACnetNetworkParameters* networkParameters,
                                                        BACnetPacket* response,
                                                        BACnetStackErrorContainer* errorContainer) {
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is empty");
        return kFailed;
    }
    if (!CheckPackets(incoming, networkParameters, response, BACNET_LOG_SITE)) {
        return kFailed;
    }
    // Cleared before decoding, so an error found in the container afterwards belongs to this NPDU
    // and not to a previous one.
    ClearRecord(errorContainer);
    const std::uint16_t npduLength = incoming->DecodeNPDU(octets, length, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR("Failed to decode the incoming NPDU");
        return kFailed;
    }
    return ProcessNPDU(incoming, networkParameters, octets + npduLength,
                       static_cast<std::uint16_t>(length - npduLength), response, errorContainer);
}

std::uint8_t BACnetNetworkLayer::ProcessNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                             const std::uint8_t* apdu, std::uint16_t apduLength, BACnetPacket* response,
                                             BACnetStackErrorContainer* errorContainer) {
    return ProcessDecodedNPDU(incoming, networkParameters, response, errorContainer, true, apdu, apduLength, true);
}

std::uint8_t BACnetNetworkLayer::ProcessNPDUOnly(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                                 BACnetPacket* response, BACnetStackErrorContainer* errorContainer,
                                                 const std::uint8_t* apdu, std::uint16_t apduLength) {
    // An NPDU with neither an APDU nor a network-layer message has nothing to forward and skips
    // the routing step. The null test on the packet is needed here because the argument checks run
    // only later, in ProcessDecodedNPDU.
    const bool route =
        (apdu != nullptr && apduLength > 0) || (incoming != nullptr && incoming->GetNPDU().IsNetworkLayerMessage());
    return ProcessDecodedNPDU(incoming, networkParameters, response, errorContainer, route, apdu, apduLength, false);
}

// The common path behind ProcessNPDU and ProcessNPDUOnly. `route` switches the routing step on,
// and `decodeApdu` tells whether the APDU is decoded here or left to the caller; it also selects
// the name under which errors are logged.
std::uint8_t BACnetNetworkLayer::ProcessDecodedNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                                    BACnetPacket* response, BACnetStackErrorContainer* errorContainer,
                                                    bool route, const std::uint8_t* apdu, std::uint16_t apduLength,
                                                    bool decodeApdu) {
    const BACnetLogSite site = decodeApdu ? BACNET_LOG_SITE_IN("ProcessNPDU") : BACNET_LOG_SITE_IN("ProcessNPDUOnly");
    if (!CheckPackets(incoming, networkParameters, response, site)) {
        return kFailed;
    }
    const BACnetNPDU& npdu = incoming->GetNPDU();
    // Everything below reads the decoded header, so a packet whose NPDU was never decoded
    // successfully must stop here.
    if (!npdu.IsValid()) {
        BACNET_LOG_ERROR_AT(site, "IncomingNpdu is not valid");
        return kFailed;
    }
    // Only kHandled ends the processing. Both 0 (not routed) and 2 (forwarded and also meant for
    // this node) go on to local delivery. The step runs before CopyAddressing, so it sees the
    // record as the caller passed it in, without the addresses of the NPDU.
    if (route && RouteIncomingNPDU(incoming, networkParameters, apdu, apduLength) == kHandled) {
        return kHandled;
    }
    if (!CopyAddressing(npdu, *networkParameters, site)) {
        return kFailed;
    }
    // This test has to precede the APDU part: a network-layer message carries no APDU, and
    // decoding one would fail.
    if (npdu.IsNetworkLayerMessage()) {
        return ProcessNetworkLayerMessage(incoming, networkParameters, response);
    }
    if (!decodeApdu) {
        return kContinue;
    }
    // Cleared again so that the test after the decoding sees only what the APDU decoder recorded.
    ClearRecord(errorContainer);
    std::vector<BACnetNetworkDevice*> devices;
    // Without a database the list stays empty, and decoding goes on with no local devices.
    if (database_ != nullptr) {
        database_->GetNetworkDevices(devices);
    }
    if (incoming->DecodeAPDUUsingSupportedServices(apdu, apduLength, devices, errorContainer) == 0) {
        // A generic log entry is written only when the decoder gave no reason of its own, either
        // because there is no container or because it is still empty.
        if (errorContainer == nullptr || !errorContainer->IsSet()) {
            BACNET_LOG_ERROR_AT(site, "Failed to decode the apdu");
        }
        return kFailed;
    }
    return kContinue;
}

// Repeats the argument checks because it is public and can be entered without passing through
// ProcessDecodedNPDU. The two network number messages are dispatched ahead of the router, so a
// routing node and a non-routing node treat them alike; the other types go to the router if it is
// active.
std::uint8_t BACnetNetworkLayer::ProcessNetworkLayerMessage(BACnetPacket* incoming,
                                                            BACnetNetworkParameters* networkParameters,
                                                            BACnetPacket* response) {
    if (incoming == nullptr) {
        BACNET_LOG_ERROR("IncomingPacket does not exist");
        return kFailed;
    }
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("NetworkParameters does not exist");
        return kFailed;
    }
    if (response == nullptr) {
        BACNET_LOG_ERROR("OutgoingPacket to store potential response does not exist");
        return kFailed;
    }
    if (!incoming->GetNPDU().IsNetworkLayerMessage()) {
        BACNET_LOG_ERROR("This packet is not a network layer message");
        return kFailed;
    }
    switch (incoming->GetNPDU().GetNetworkLayerMessageType()) {
        case BACnetNetworkMessageType::kWhatIsNetworkNumber:
            return ProcessWhatIsNetworkNumber(incoming, networkParameters, response);
        case BACnetNetworkMessageType::kNetworkNumberIs:
            return ProcessNetworkNumberIs(incoming, networkParameters);
        default:
            break;
    }
    if (physicalRouter_.IsActive()) {
        return ProcessRouterMessage(incoming, networkParameters, response);
    }
    BACNET_LOG_FYI(
        "Received NPDU network layer message and this device is not a BACnetRouter or VirtualRouter, "
        "ignore");
    // An ignored message counts as handled, not failed, so the caller neither reports an error nor
    // looks for an answer.
    return kHandled;
}

// Goes from the network parameters to a port object instance, and from the instance to the port of
// the main device. A result other than null also proves that the database and its main device
// exist, which ProcessWhatIsNetworkNumber relies on afterwards. Each failure is logged here under
// the caller's site, so callers just return kFailed.
BACnetStackNetworkPortBase* BACnetNetworkLayer::FindReceivingPort(const BACnetNetworkParameters& networkParameters,
                                                                  BACnetLogSite site) const {
    const BACnetNetworkDevice* device = database_ != nullptr ? database_->GetMainNetworkDevice() : nullptr;
    if (device == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Failed to get the device from the database");
        return nullptr;
    }
    std::uint32_t instance = BACNET_NETWORK_PORT_DEFAULT;
    if (!device->GetNetworkPortObjectInstanceFromNetworkParameters(&networkParameters, callbacks_, &instance)) {
        BACNET_LOG_ERROR_AT(site, "Failed to get the NetworkPortObject instance from the network parameters");
        return nullptr;
    }
    BACnetStackNetworkPortBase* port = device->GetNetworkPort(instance);
    if (port == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Failed to get the NetworkPortObject based on the instance");
    }
    return port;
}

// Answers with the number and quality of the port that received the question. kContinue tells the
// caller that `response` holds a message to send; the silent cases return kHandled and leave
// `response` untouched.
std::uint8_t BACnetNetworkLayer::ProcessWhatIsNetworkNumber(BACnetPacket* incoming,
                                                            BACnetNetworkParameters* networkParameters,
                                                            BACnetPacket* response) {
    const BACnetNPDU& npdu = incoming->GetNPDU();
    // The question concerns the directly attached network only. One that carries routing
    // information came from or is meant for another network, where this port's number would be a
    // wrong answer.
    if (npdu.HasDestination() || npdu.HasSource()) {
        BACNET_LOG_FYI(
            "Received WhatIsNetworkNumber message with source/destination routing information, "
            "ignore");
        return kHandled;
    }
    const BACnetStackNetworkPortBase* port = FindReceivingPort(*networkParameters, BACNET_LOG_SITE);
    if (port == nullptr) {
        return kFailed;
    }
    if (port->GetNetworkNumberQuality() == BACnetNetworkNumberQuality::kUnknown) {
        BACNET_LOG_FYI(
            "Received WhatIsNetworkNumber message, but the network number quality is unknown for the "
            "NetworkPortObject that received this message, ignore");
        return kHandled;
    }
    // Allocated without exceptions, so a lack of memory shows as null. The smart pointer frees the
    // message on each failure path before it is handed over.
    std::unique_ptr<BACnetNetworkNumberIs> answer(
        new (std::nothrow) BACnetNetworkNumberIs(port->GetNetworkNumber(), port->GetNetworkNumberQuality()));
    // Network number 0 stands for an unknown number in BACnet and must not be announced, even if
    // the port's quality says that the number is known.
    if (answer == nullptr || answer->GetNetworkNumber() == 0) {
        BACNET_LOG_ERROR("Failed to create the NetworkNumberIs message");
        return kFailed;
    }
    // `answer` is false, so the rule that sends an answer to the record's sender alone does not
    // apply. The database needs no null test here, since FindReceivingPort has succeeded.
    if (!PrepareOutgoingNPDU(networkParameters, database_->GetMainNetworkDevice(), &response->GetNPDU(), false)) {
        BACNET_LOG_ERROR("failed to prepare the outgoing NPDU based on the network parameters");
        return kFailed;
    }
    // The NPDU owns the message from here on, hence release(). It comes after the header was
    // prepared, so a failed preparation leaves nothing half handed over.
    response->GetNPDU().SetNetworkLayerMessageAndTakeControl(BACnetNetworkMessageType::kNetworkNumberIs,
                                                             answer.release());
    response->SetValid(true);
    return kContinue;
}

// Decides by the quality of the port's present number whether an announced one replaces it. A port
// at learned 5 that hears 7 as configured becomes 7, learnedConfigured; a later 9 that is only
// learned is then ignored, while a configured 9 would be taken.
std::uint8_t BACnetNetworkLayer::ProcessNetworkNumberIs(BACnetPacket* incoming,
                                                        BACnetNetworkParameters* networkParameters) {
    const BACnetNPDU& npdu = incoming->GetNPDU();
    if (npdu.HasDestination() || npdu.HasSource()) {
        BACNET_LOG_FYI("Received NetworkNumberIs with source/destination routing information, ignore");
        return kHandled;
    }
    // The cast gives null both for a missing body and for a body of another class, so the fields
    // are read only from a real Network-Number-Is.
    const auto* message = dynamic_cast<const BACnetNetworkNumberIs*>(npdu.GetNetworkLayerMessage());
    if (message == nullptr) {
        BACNET_LOG_ERROR("NetworkNumberIs message body is NULL");
        return kFailed;
    }
    BACnetStackNetworkPortBase* port = FindReceivingPort(*networkParameters, BACNET_LOG_SITE);
    if (port == nullptr) {
        return kFailed;
    }
    const std::uint16_t announced = message->GetNetworkNumber();
    const bool configured = message->GetFlag() == BACnetNetworkNumberIs::kFlagConfigured;
    switch (port->GetNetworkNumberQuality()) {
        // A locally configured number is never overwritten by the network. Only a differing number
        // that is itself configured is logged as a conflict; a differing learned one is dropped
        // silently.
        case BACnetNetworkNumberQuality::kConfigured:
            if (configured && announced != port->GetNetworkNumber()) {
                BACNET_LOG_FYI(
                    "NetworkNumberIs: received configured number %u conflicts with locally configured "
                    "number %u - ignoring",
                    static_cast<unsigned>(announced), static_cast<unsigned>(port->GetNetworkNumber()));
            }
            return kHandled;
        case BACnetNetworkNumberQuality::kLearnedConfigured:
            // A number that stems from configuration elsewhere outranks one that the announcing
            // node merely learned.
            if (!configured) {
                return kHandled;
            }
            break;
        // With an unknown or a merely learned number, any announcement is accepted, configured or
        // not.
        default:
            break;
    }
    if (!port->SetNetworkNumber(announced)) {
        BACNET_LOG_ERROR("Failed to set the network number to %u", static_cast<unsigned>(announced));
        return kFailed;
    }
    // The port never becomes kConfigured this way: that quality is kept for numbers set locally,
    // which the switch above protects from change.
    const std::uint8_t quality =
        configured ? BACnetNetworkNumberQuality::kLearnedConfigured : BACnetNetworkNumberQuality::kLearned;
    if (!port->SetNetworkNumberQuality(quality)) {
        BACNET_LOG_ERROR("Failed to set the network number quality");
        return kFailed;
    }
    BACNET_LOG_FYI("NetworkNumberIs: learned network number %u, quality=%u (1=learned,2=learnedConfigured)",
                   static_cast<unsigned>(announced), static_cast<unsigned>(quality));
    return kContinue;
}

// Appends to `devices` without clearing it, so the caller must pass an empty list if it wants only
// these. A null argument or a destination network that is neither global nor one of the router's
// own adds nothing.
void BACnetNetworkLayer::GetDevicesToRespond(const BACnetNPDU* npdu,
                                             const BACnetNetworkParameters* /*networkParameters*/,
                                             std::vector<BACnetDBDevice*>& devices) const {
    if (database_ == nullptr) {
        BACNET_LOG_ERROR("Database does not exist");
        return;
    }
    if (npdu == nullptr) {
        BACNET_LOG_ERROR("Npdu does not exist");
        return;
    }
    if (!npdu->HasDestination()) {
        if (BACnetDBDevice* main = database_->GetMainDevice(); main != nullptr) {
            devices.push_back(main);
        }
        return;
    }
    if (npdu->GetDestinationNetwork() == kGlobalBroadcastNetwork) {
        // Collected in a list of its own, so entries already in `devices` survive whatever
        // GetDevices does with the list it is given.
        std::vector<BACnetDBDevice*> all;
        database_->GetDevices(all);
        devices.insert(devices.end(), all.begin(), all.end());
        return;
    }
    // A router's node is on the network of each of its ports.
    if (IsRouterPortNetwork(npdu->GetDestinationNetwork())) {
        if (BACnetDBDevice* main = database_->GetMainDevice(); main != nullptr) {
            devices.push_back(main);
        }
    }
}

bool BACnetNetworkLayer::PrepareOutgoingNPDU(const BACnetNetworkParameters* networkParameters,
                                             const BACnetNetworkDevice* device, BACnetNPDU* npdu, bool answer) const {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters does not exist");
        return false;
    }
    if (npdu == nullptr) {
        BACNET_LOG_ERROR("Outgoing NDPU does not exist");
        return false;
    }
    // Checked before the device, so an NPDU that was prepared earlier passes even when `device` is
    // null.
    if (npdu->IsValid()) {
        return true;
    }
    // Without a device there is no instance to test for being virtual, so the header comes from
    // the record alone and `answer` has no effect.
    if (device == nullptr) {
        if (!npdu->SetFromOnlyNetworkParameters(networkParameters)) {
            BACNET_LOG_ERROR("Failed to set the outgoing NPDU from the using just the networkParameters");
            return false;
        }
        return true;
    }
    // Whether the sender is a virtual device is looked up in the virtual router and passed on,
    // since it affects how the header is built.
    if (!npdu->SetFromNetworkParameters(*networkParameters, IsVirtualDevice(device->GetDeviceInstance()), answer)) {
        BACNET_LOG_ERROR("Failed to set the outgoing NPDU from the networkParameters");
        return false;
    }
    npdu->SetPriority(networkParameters->GetNpduPriority());
    return true;
}

// The null tests stand first because the later conditions dereference both pointers. All the
// conditions must hold together: a failure with another error code, such as one from APDU
// decoding, gives false even if the response packet is valid.
bool BACnetNetworkLayer::HasRejectMessageResponse(const BACnetStackErrorContainer* errorContainer,
                                                  const BACnetPacket* response) const {
    return response != nullptr && response->IsValid() && errorContainer != nullptr && errorContainer->IsSet() &&
           errorContainer->GetKind() == BACnetStackErrorContainer::kError &&
           errorContainer->GetCode() == BACnetErrorCode::kUnknownNetworkMessage &&
           response->GetNPDU().IsNetworkLayerMessage() &&
           response->GetNPDU().GetNetworkLayerMessageType() == BACnetNetworkMessageType::kRejectMessageToNetwork;
}

bool BACnetNetworkLayer::IsVirtualDevice(std::uint32_t deviceInstance) const {
    return virtualRouter_.IsVirtualDevice(deviceInstance);
}

bool BACnetNetworkLayer::UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    return virtualRouter_.UpdateVirtualDeviceInstance(oldInstance, newInstance);
}

}  // namespace ZyrBACnetStack
