/*
 * Receives, answers and sends BACnet/IP frames over IPv4, and keeps this node's registration as a
 * foreign device at a remote BBMD. A received frame goes from ProcessIncomingPacket through
 * ProcessBVLL to the network layer, and the kBvll code that comes back decides whether an answer
 * is sent, the APDU is processed or nothing more happens. Outgoing packets first get a BVLL
 * function, chosen from the function stored in the network parameters, and then a destination
 * address. The registration is a small state machine shared by RegisterAsForeignDevice,
 * SendRegistration, ProcessBVLLResult and Loop; its flags also decide how broadcasts leave the
 * node. Loop has to be called regularly, because renewals, lapses and retries happen only there.
 */
#include "stack/network/BACnetDataLinkIPv4.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetBVLL.h"
#include "stack/network/BACnetBVLLTableMessages.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace Function = BACnetBVLCFunction;

// The most BDT entries one Read-Broadcast-Distribution-Table-Ack carries.
constexpr std::uint16_t kMaxBdtEntriesPerAck =
    BACnetBVLLTableMessage<BACnetBVLLBDTEntry>::MaxEntries(BACnetDataLink::kMaxFrameLength);

constexpr const char* kEmptyNpdu = "BVLL is OriginalUnicastNDPU but buffer is empty when an NPDU is expected";

// Returns the text to log for the first fault found, or null when the frame can be decoded. The
// source must have the length of a B/IP address because later code compares and copies it as
// exactly that many octets.
const char* CheckFrame(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* source,
                       std::uint8_t sourceLength) {
    if (message == nullptr || length == 0) {
        return "Buffer is NULL or empty";
    }
    if (source == nullptr || sourceLength == 0) {
        return "SourceConnectionString is NULL or empty";
    }
    if (sourceLength != kBipAddressLength) {
        return "Invalid sourceConnectionStringLength for BACnetIPv4";
    }
    return nullptr;
}

// The record and the places for the choice of an outgoing BVLL; the flag
// starts clear.
bool CheckPrepareArguments(const BACnetNetworkParameters* networkParameters, const BACnetBVLL* bvll, bool* broadcast,
                           BACnetLogSite site) {
    // Names the first missing argument in the order listed, so only one fault is logged per call.
    // The flag is cleared only after all three are present, which lets the unicast branches of the
    // callers leave it alone.
    const char* missing = networkParameters == nullptr ? "network parameters does not exist"
                          : bvll == nullptr            ? "outgoing bvll does not exist"
                          : broadcast == nullptr       ? "no place to store the broadcast flag"
                                                       : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    *broadcast = false;
    return true;
}

// Whether the record's peer is exactly the 6 octets.
bool FromAddress(const BACnetNetworkParameters& networkParameters, const std::uint8_t* address) {
    // The length is tested first, so the comparison never reads a stored address that is shorter
    // or empty.
    return networkParameters.GetConnectionStringLength() == kBipAddressLength &&
           std::equal(address, address + kBipAddressLength, networkParameters.GetConnectionString());
}

}  // namespace

// The maker builds the I-Am that SendIAmAsForeignDevice sends after the first accepted
// registration. Until one is recorded that send returns false, and ProcessBVLLResult then reports
// the result message as failed. A later call replaces the earlier maker.
bool BACnetDataLinkIPv4::RegisterIAmMaker(IAmMaker maker) {
    if (maker == nullptr) {
        BACNET_LOG_ERROR("The I-Am maker is missing");
        return false;
    }
    iAmMaker_ = maker;
    return true;
}

bool BACnetDataLinkIPv4::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                            BACnetNetworkLayer* networkLayer,
                                            BACnetRespondingStateMachine* respondingStateMachine) {
    if (!BACnetDataLink::InitializeServices(callbacks, database, networkLayer, respondingStateMachine)) {
        BACNET_LOG_ERROR("Failed to initialize base services");
        return false;
    }
    // Done only after the base has accepted its services, so a refused call leaves the BBMD's
    // callbacks untouched.
    bbmd_.InitializeServices(callbacks);
    return true;
}

// The BBMD holds its own copy of the port instance, so both have to change together; Reset
// likewise puts the default back into the BBMD after clearing the binding.
void BACnetDataLinkIPv4::BindToNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance) {
    BACnetNetworkPortBinding::BindToNetworkPort(deviceInstance, networkPortInstance);
    bbmd_.SetNetworkPortInstance(networkPortInstance);
}

bool BACnetDataLinkIPv4::SetLocalAddress(const std::uint8_t* address, std::uint8_t length) {
    if (address == nullptr || length != kAddressLength) {
        BACNET_LOG_ERROR("Invalid local address");
        return false;
    }
    std::copy(address, address + kAddressLength, localAddress_.begin());
    localAddressSet_ = true;
    // The broadcast address depends on both the local address and the mask, and the two can be set
    // in either order, so each setter refreshes the BBMD's copy.
    UpdateBbmdBroadcastAddress();
    return true;
}

bool BACnetDataLinkIPv4::SetSubnetMask(const std::uint8_t* mask, std::uint8_t length) {
    if (mask == nullptr || length != kBipIpv4Length) {
        BACNET_LOG_ERROR("Invalid subnet mask");
        return false;
    }
    std::copy_n(mask, kBipIpv4Length, subnetMask_.begin());
    subnetMaskSet_ = true;
    UpdateBbmdBroadcastAddress();
    return true;
}

// Builds the address for local broadcasts from whatever is known. Without a local address it is
// the limited broadcast as it stands; with one, the local UDP port replaces the default port; with
// a mask as well, the IP octets become the directed broadcast of the subnet.
BipAddress BACnetDataLinkIPv4::GetBroadcastAddress() const {
    BipAddress to = kBipLimitedBroadcast;
    if (!localAddressSet_) {
        return to;
    }
    std::copy_n(localAddress_.begin() + kBipIpv4Length, kBipAddressLength - kBipIpv4Length,
                to.begin() + kBipIpv4Length);
    if (subnetMaskSet_) {
        for (std::uint8_t i = 0; i < kBipIpv4Length; ++i) {
            // Sets the host bits to one. A local octet of 20 under a mask octet of 240 gives 20 |
            // 15 = 31, under 255 it stays 20, and under 0 it becomes 255. The casts bring the
            // results back to one octet after integer promotion.
            to[i] = static_cast<std::uint8_t>(localAddress_[i] | static_cast<std::uint8_t>(~subnetMask_[i]));
        }
    }
    return to;
}

// Clears the registration and also the wish for one, so Loop does not register again afterwards.
// ClearRegistration alone does not call the host's registration callback; a caller that wants the
// host told must use EndForeignDeviceRegistration first.
void BACnetDataLinkIPv4::Reset() {
    BACnetDataLink::Reset();
    ClearRegistration();
    wanted_ = false;
    wantedBbmd_.fill(0);
    wantedTimeToLive_ = 0;
    nextAttempt_ = 0;
    ClearBinding();
    bbmd_.SetNetworkPortInstance(BACNET_NETWORK_PORT_DEFAULT);
    localAddressSet_ = false;
    localAddress_.fill(0);
    subnetMaskSet_ = false;
    subnetMask_.fill(0);
    // Comes last so that the refresh sees the address and mask already cleared.
    UpdateBbmdBroadcastAddress();
}

// --- receiving ----------------------------------------------------------------------------

bool BACnetDataLinkIPv4::ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                               const std::uint8_t* connectionString,
                                               std::uint8_t connectionStringLength, const std::uint8_t* /*matchString*/,
                                               std::uint8_t /*matchStringLength*/) {
    if (const char* refusal = CheckFrame(message, length, connectionString, connectionStringLength);
        refusal != nullptr) {
        BACNET_LOG_ERROR("%s", refusal);
        return false;
    }
    // The record describes the sender and travels with the message from here on; its connection
    // string is also where an answer goes. It is stored as the ingress record before decoding, so
    // it is replaced even when the frame turns out to be unreadable.
    BACnetNetworkParameters record;
    record.SetConnectionString(connectionString, connectionStringLength);
    record.SetNetworkType(BACnetStackNetworkType::kIPv4);
    SetIngressNetworkParameters(record);

    BACnetIPPacket incoming;
    BACnetIPPacket outgoing;
    BACnetStackErrorContainer error;
    const std::uint16_t header = incoming.DecodeBVLL(message, length, &error);
    if (header == 0) {
        BACNET_LOG_ERROR("Failed to decode the incoming BVLL");
        return false;
    }
    const std::uint16_t declared = incoming.GetBVLL().GetLength();
    // Guards the subtraction below, which is cast to 16 bits: a declared length of 4 with a header
    // of 10 would otherwise wrap to an NPDU length of 65530.
    if (declared < header) {
        BACNET_LOG_ERROR(
            "BVLC declared length is shorter than this message's own header. declaredLength=[%u], "
            "headerLength=[%u]",
            unsigned{declared}, unsigned{header});
        return false;
    }
    // The NPDU starts right after the decoded header. For a Forwarded-NPDU, whose header is 10
    // octets with the originator's address, a declared length of 30 leaves an NPDU of 20.
    const std::uint8_t result =
        ProcessBVLL(&incoming, &record, message + header, static_cast<std::uint16_t>(declared - header), &outgoing);
    // ProcessBVLL raises this flag and has many exits, so it is lowered here once for all of them,
    // before any answer is sent or an APDU is processed.
    bbmd_.SetProcessingReceivedBvll(false);
    switch (result) {
        case kBvllFailed:
            BACNET_LOG_ERROR("Failed to ProcessBVLL");
            return false;
        case kBvllRegistrationRefused:
            BACNET_LOG_ERROR("Received bvllResult NACK");
            return false;
        case kBvllReply:
            // The answer follows the normal outgoing path with no device. It goes to the record's
            // connection string, which for a Forwarded-NPDU may by now be the originator instead
            // of the peer that delivered the frame.
            if (!ProcessOutgoingPacket(nullptr, &record, &outgoing)) {
                BACNET_LOG_ERROR("Failed to process outgoing bvll response");
                return false;
            }
            return true;
        case kBvllHandled:
            return true;
        case kBvllApdu:
            return ProcessAPDU(&incoming, &record, &outgoing);
        default:
            BACNET_LOG_ERROR("Invalid ProcessBVLL result code=[%u]", unsigned{result});
            return false;
    }
}

// Dispatches on the BVLC function and returns one of the kBvll codes that ProcessIncomingPacket
// switches on. On kBvllReply the answer is in `outgoing`; on kBvllApdu the decoded APDU is still
// to be processed by the caller.
std::uint8_t BACnetDataLinkIPv4::ProcessBVLL(BACnetIPPacket* incoming, BACnetNetworkParameters* networkParameters,
                                             const std::uint8_t* npdu, std::uint16_t npduLength,
                                             BACnetIPPacket* outgoing) {
    const char* missing = incoming == nullptr              ? "IncomingPacket is NULL"
                          : outgoing == nullptr            ? "OutgoingPacket is NULL"
                          : !incoming->GetBVLL().IsValid() ? "IncomingBvll is not valid"
                          : networkParameters == nullptr   ? "NetworkParameters is NULL"
                                                           : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return kBvllFailed;
    }
    if (bbmd_.GetEnabled()) {
        bbmd_.SetProcessingReceivedBvll(true);
    }
    const std::uint8_t function = incoming->GetBVLL().GetFunction();
    // Kept in the record because the choice of the outgoing function, and ForwardBroadcast, later
    // depend on how the request arrived.
    networkParameters->SetBvlcFunction(function);
    std::uint8_t result = kBvllFailed;
    switch (function) {
        case Function::kResult:
            return ProcessBVLLResult(*incoming, networkParameters, outgoing);
        // These acks are accepted and dropped: nothing here stores the tables they carry.
        case Function::kReadBroadcastDistributionTableAck:
        case Function::kReadForeignDeviceTableAck:
            return kBvllHandled;
        case Function::kForwardedNPDU:
            // Marks the message as a broadcast for the layers above. ProcessNPDU also reads the
            // mark, to stay silent about unrecognized services.
            networkParameters->SetBroadcast(true);
            return ProcessBVLLForwardedNPDU(incoming, networkParameters, npdu, npduLength, outgoing);
        case Function::kDistributeBroadcastToNetwork:
            networkParameters->SetBroadcast(true);
            // A node that is not a BBMD cannot distribute, so the sender gets the NAK that
            // AnswerBbmdFunction builds for this function.
            if (!bbmd_.GetEnabled()) {
                result = AnswerBbmdFunction(*incoming, *networkParameters, outgoing);
                break;
            }
            if (!ForwardBroadcast(*networkParameters, npdu, npduLength, outgoing)) {
                return kBvllFailed;
            }
            if (!bbmd_.FindForeignDevice(networkParameters->GetConnectionString(),
                                         networkParameters->GetConnectionStringLength(), nullptr)) {
                return kBvllHandled;
            }
            return ProcessNPDU(incoming, networkParameters, npdu, npduLength, outgoing, kEmptyNpdu);
        case Function::kOriginalUnicastNPDU:
            return ProcessNPDU(incoming, networkParameters, npdu, npduLength, outgoing, kEmptyNpdu);
        case Function::kOriginalBroadcastNPDU:
            networkParameters->SetBroadcast(true);
            // A BBMD passes a local broadcast on to its tables before taking it itself. When that
            // fails the message is not processed locally either.
            if (bbmd_.GetEnabled() && !ForwardBroadcast(*networkParameters, npdu, npduLength, outgoing)) {
                return kBvllFailed;
            }
            // The same packet may have carried the forwarded copy, and ProcessNPDU treats a valid
            // outgoing packet as an answer, so it has to be empty at this point.
            outgoing->Reset();
            return ProcessNPDU(incoming, networkParameters, npdu, npduLength, outgoing, kEmptyNpdu);
        default:
            result = AnswerBbmdFunction(*incoming, *networkParameters, outgoing);
            break;
    }
    if (result == kBvllReply && outgoing->IsNpduInBvll() &&
        !bbmd_.ProcessOutgoingMessageBBMD(networkParameters, outgoing)) {
        BACNET_LOG_ERROR("Failed to Process any outgoing bbmd messages");
        return kBvllFailed;
    }
    return result;
}

// Answers the functions addressed to a BBMD. Requests it can carry out get a success result or a
// table ack, refusals get the NAK that matches the function, and kBvllFailed means that nothing is
// sent back.
std::uint8_t BACnetDataLinkIPv4::AnswerBbmdFunction(const BACnetIPPacket& incoming,
                                                    const BACnetNetworkParameters& networkParameters,
                                                    BACnetIPPacket* outgoing) {
    const BACnetBVLL& received = incoming.GetBVLL();
    const std::uint8_t function = received.GetFunction();
    BACnetBVLL& answer = outgoing->GetBVLL();
    const auto reply = [outgoing]() {
        outgoing->SetValid(true);
        return kBvllReply;
    };
    if (function == Function::kWriteBroadcastDistributionTable || !bbmd_.GetEnabled()) {
        // The table is never written through BVLL, and an idle BBMD does nothing.
        if (!answer.SetNakResultCodeByFunction(function)) {
            return kBvllFailed;
        }
        return reply();
    }
    const std::uint8_t* sender = networkParameters.GetConnectionString();
    const std::uint8_t senderLength = networkParameters.GetConnectionStringLength();
    switch (function) {
        case Function::kReadBroadcastDistributionTable: {
            const auto& table = bbmd_.GetBroadcastDistributionTable();
            // The whole table has to fit in one ack. A larger table is refused with the NAK and
            // not cut short, so a reader never mistakes a part for the whole.
            if (table.size() > kMaxBdtEntriesPerAck) {
                BACNET_LOG_ERROR(
                    "A Read-Broadcast-Distribution-Table-Ack of [%u] entries does not fit one frame (at "
                    "most [%u]); answering with its NAK",
                    static_cast<unsigned>(table.size()), unsigned{kMaxBdtEntriesPerAck});
                answer.SetNakResultCodeByFunction(function);
                return reply();
            }
            answer.SetReadBroadcastDistributionTableAck(&table);
            return reply();
        }
        case Function::kRegisterForeignDevice: {
            std::uint16_t timeToLive = 0;
            received.GetRegisterForeignDevice(&timeToLive);
            // The entry is made for the address the datagram came from, since the request itself
            // carries only the time-to-live.
            if (bbmd_.AddForeignDevice(sender, senderLength, timeToLive)) {
                answer.SetResultCode(BACnetBVLCResultCode::kSuccess);
            } else {
                BACNET_LOG_ERROR("Issue adding foreign device to table (likely full)");
                answer.SetNakResultCodeByFunction(function);
            }
            return reply();
        }
        case Function::kReadForeignDeviceTable:
            answer.SetReadForeignDeviceTableAck(&bbmd_.GetForeignDeviceTable());
            return reply();
        case Function::kDeleteForeignDeviceTableEntry: {
            BipAddress address{};
            // The entry to delete is named inside the message and need not be the sender's own. A
            // message without a readable address is failed with no answer, while an entry that
            // cannot be removed is answered with the NAK.
            if (!received.GetDeleteForeignDeviceTableEntry(address.data(), kBipAddressLength)) {
                BACNET_LOG_ERROR("Failed to get the foreign device table entry to delete");
                return kBvllFailed;
            }
            if (bbmd_.RemoveForeignDevice(address.data(), kBipAddressLength)) {
                answer.SetResultCode(BACnetBVLCResultCode::kSuccess);
            } else {
                BACNET_LOG_ERROR("Issue removing foreign device from table");
                answer.SetNakResultCodeByFunction(function);
            }
            return reply();
        }
        default:
            BACNET_LOG_ERROR("Unhandled BVLC function=[%u]", unsigned{function});
            return kBvllFailed;
    }
}

// Takes a BVLC-Result as the answer to this node's own Register-Foreign-Device. A result counts
// only while a registration is pending and only from the BBMD that was asked; others are handled
// without effect, so a stray result cannot start or end a registration.
std::uint8_t BACnetDataLinkIPv4::ProcessBVLLResult(const BACnetIPPacket& incoming,
                                                   BACnetNetworkParameters* networkParameters,
                                                   BACnetIPPacket* /*outgoing*/) {
    std::uint16_t code = 0;
    if (!incoming.GetBVLL().GetResultCode(&code)) {
        BACNET_LOG_ERROR("Could not get the result code from BVLL");
        return kBvllFailed;
    }
    if (!registrationPending_) {
        return kBvllHandled;
    }
    if (!FromAddress(*networkParameters, bbmdAddress_.data())) {
        BACNET_LOG_FYI(
            "Ignoring a BVLC-Result while a foreign device registration is pending: it did not arrive from "
            "the registered BBMD");
        return kBvllHandled;
    }
    if (code != BACnetBVLCResultCode::kSuccess) {
        if (code == BACnetBVLCResultCode::kRegisterForeignDeviceNak) {
            BACNET_LOG_ERROR("Received RegisterForeignDeviceNak, resetting ForeignDevice flags and settings");
        } else {
            BACNET_LOG_ERROR("PANIC: Received invalid NAK in response to sending a RegisterForeignDevice");
        }
        // A refused renewal ends the registration the host was told of.
        const bool wasRegistered = registered_;
        ClearRegistration();
        if (wasRegistered) {
            TellRegistration(false);
        }
        // ClearRegistration leaves wanted_ set, so Loop tries again after this pause. The wanted
        // time-to-live is used because timeToLive_ has just been zeroed; a value of 60 gives 30
        // seconds, or kMaxRetrySeconds if that is smaller.
        if (wanted_ && BACnetStackClock::HasMonotonicTime(callbacks_)) {
            nextAttempt_ = BACnetStackClock::MonotonicSeconds(callbacks_) + RetryInterval(wantedTimeToLive_);
        }
        return kBvllRegistrationRefused;
    }
    // False for a renewal, so the host hears of a registration when it begins and not at every
    // renewal.
    const bool cameUp = !registered_;
    registered_ = true;
    registrationPending_ = false;
    // Counted from the sending of the request, not from the arrival of the answer. Sent at 100
    // with a time-to-live of 60, the registration ends at 160 even if the answer came at 102, so
    // this node does not outlast the BBMD's own count.
    registrationExpiry_ = registrationSent_ + timeToLive_;
    BACnetNetworkDevice* device = networkDatabase_ != nullptr ? networkDatabase_->GetMainNetworkDevice() : nullptr;
    if (device == nullptr) {
        BACNET_LOG_ERROR("Unable to get the main device");
        return kBvllFailed;
    }
    if (!device->EnableNetworkPortForeignDeviceProperties(callbacks_)) {
        BACNET_LOG_ERROR("Failed to enable the required foreign device properties of the network port object");
        return kBvllFailed;
    }
    if (cameUp) {
        TellRegistration(true);
    }
    if (firstIAmPending_) {
        // Cleared before the send, so one I-Am is attempted per registration and renewals send
        // none. ClearRegistration sets it again for the next registration.
        firstIAmPending_ = false;
        if (!SendIAmAsForeignDevice(networkParameters)) {
            BACNET_LOG_ERROR("Failed to send first IAm as a Foreign Device");
            return kBvllFailed;
        }
    }
    return kBvllHandled;
}

// Hands the NPDU to the network layer and turns its outcome into a kBvll code. An answer left in
// `outgoing` takes precedence; otherwise a network-layer message is finished and anything else
// goes back as an APDU to process.
std::uint8_t BACnetDataLinkIPv4::ProcessNPDU(BACnetIPPacket* incoming, BACnetNetworkParameters* networkParameters,
                                             const std::uint8_t* npdu, std::uint16_t npduLength,
                                             BACnetIPPacket* outgoing, const char* emptyText) {
    if (npdu == nullptr || npduLength == 0) {
        BACNET_LOG_ERROR("%s", emptyText);
        return kBvllFailed;
    }
    if (networkLayer_ == nullptr) {
        BACNET_LOG_ERROR("NetworkLayer does not exist");
        return kBvllFailed;
    }
    BACnetStackErrorContainer error;
    const std::uint8_t processed =
        networkLayer_->ProcessingIncomingNPDU(npdu, npduLength, incoming, networkParameters, outgoing, &error);
    if (processed == BACnetNetworkLayer::kHandled) {
        return kBvllHandled;
    }
    if (processed == BACnetNetworkLayer::kFailed) {
        // A failure with no error recorded can still carry an answer that the network layer built
        // itself; it is sent like any other.
        if (!error.IsSet()) {
            if (outgoing->IsValid()) {
                return kBvllReply;
            }
            BACNET_LOG_ERROR("Failed to process the incoming NPDU");
            return kBvllFailed;
        }
        // A service this node does not know is passed over in silence when it was broadcast. With
        // a Reject, each node lacking the service would answer the same message.
        if (error.GetKind() == BACnetStackErrorContainer::kReject &&
            error.GetCode() == BACnetRejectReasonCode::kUnrecognizedService && networkParameters->IsBroadcast()) {
            return kBvllHandled;
        }
        // Lets the application layer turn the recorded error into an answer in `outgoing`, which
        // is then sent as a normal reply.
        if (!HandleProcessingErrors(&error, networkParameters, incoming, outgoing)) {
            BACNET_LOG_ERROR("Failed to handle processing error");
            return kBvllFailed;
        }
        return kBvllReply;
    }
    if (outgoing->IsValid()) {
        return kBvllReply;
    }
    return incoming->GetNPDU().IsNetworkLayerMessage() ? kBvllHandled : kBvllApdu;
}

// Takes a broadcast relayed by a BBMD. In order: drop it if it began here, pass it on if this node
// is a BBMD, redirect answers to the originator, then process the NPDU.
std::uint8_t BACnetDataLinkIPv4::ProcessBVLLForwardedNPDU(BACnetIPPacket* incoming,
                                                          BACnetNetworkParameters* networkParameters,
                                                          const std::uint8_t* npdu, std::uint16_t npduLength,
                                                          BACnetIPPacket* outgoing) {
    if (npdu == nullptr || npduLength == 0) {
        BACNET_LOG_ERROR("BVLL is ForwardedNPDU but buffer is empty when an NPDU is expected");
        return kBvllFailed;
    }
    BipAddress origin{};
    incoming->GetBVLL().GetForwardedNPDU(origin.data(), kBipAddressLength);
    // A broadcast this node sent, come back through a BBMD: it was
    // distributed and heard where it began; it is neither passed on again
    // nor taken.
    if ((localAddressSet_ && origin == localAddress_) || bbmd_.IsHostAddress(origin.data(), kBipAddressLength)) {
        BACNET_LOG_FYI("Dropping a Forwarded-NPDU whose originator is this node");
        return kBvllHandled;
    }
    if (bbmd_.GetEnabled()) {
        // The received Forwarded-NPDU, passed on as it came.
        BACnetBVLL& forward = outgoing->GetBVLL();
        forward.SetForwardedNPDU(origin.data(), kBipAddressLength, npduLength);
        forward.SetNPDU(npdu, npduLength);
        outgoing->SetValid(true);
        outgoing->SetNpduInBvll(true);
        // Runs before the record is redirected below, so the BBMD still sees the address the frame
        // really came from. It also empties `outgoing`, which ProcessNPDU needs for an answer.
        if (!DistributeThroughBbmd(*networkParameters, outgoing)) {
            return kBvllFailed;
        }
    }
    // An answer goes straight to the originating device; the data-link
    // address stays that of the forwarding BBMD.
    const bool macStored = networkParameters->GetConnectionStringLength() != 0 &&
                           networkParameters->SetMacAddress(networkParameters->GetConnectionString(),
                                                            networkParameters->GetConnectionStringLength());
    // The peer is replaced only once its address has been kept as the MAC address, since it would
    // otherwise be lost. If it could not be kept, or the originator's address is not usable,
    // answers go to the forwarding BBMD.
    if (macStored && IsUsableBipAddress(origin.data()) && !FromAddress(*networkParameters, origin.data())) {
        networkParameters->SetConnectionString(origin.data(), kBipAddressLength);
    }
    return ProcessNPDU(incoming, networkParameters, npdu, npduLength, outgoing,
                       "BVLL is ForwardedNPDU but buffer is empty when an NPDU is expected");
}

// Wraps a received broadcast in a Forwarded-NPDU that names the sender as originator and gives it
// to the BBMD. True also means that there was nothing to forward; false makes ProcessBVLL drop the
// message.
bool BACnetDataLinkIPv4::ForwardBroadcast(const BACnetNetworkParameters& networkParameters, const std::uint8_t* npdu,
                                          std::uint16_t npduLength, BACnetIPPacket* outgoing) {
    const std::uint8_t* sender = networkParameters.GetConnectionString();
    const std::uint8_t senderLength = networkParameters.GetConnectionStringLength();
    const bool distribute = networkParameters.GetBvlcFunction() == Function::kDistributeBroadcastToNetwork;
    if (distribute && (npdu == nullptr || npduLength == 0)) {
        BACNET_LOG_ERROR("cannot forward a Distribute-Broadcast-To-Network with no NPDU");
        return false;
    }
    // A local broadcast that this node sent and now hears itself was already distributed by
    // FrameSent, so passing it on again would deliver it twice.
    if (!distribute && ((localAddressSet_ && FromAddress(networkParameters, localAddress_.data())) ||
                        bbmd_.IsHostAddress(sender, senderLength))) {
        return true;
    }
    // An empty local broadcast is no forwarding error; ProcessNPDU refuses it right afterwards.
    if (npdu == nullptr || npduLength == 0) {
        return true;
    }
    BACnetBVLL& forward = outgoing->GetBVLL();
    forward.SetForwardedNPDU(sender, senderLength, npduLength);
    if (!forward.SetNPDU(npdu, npduLength)) {
        BACNET_LOG_ERROR("Failed to build the Forwarded-NPDU");
        return false;
    }
    outgoing->SetValid(true);
    outgoing->SetNpduInBvll(true);
    return DistributeThroughBbmd(networkParameters, outgoing);
}

bool BACnetDataLinkIPv4::DistributeThroughBbmd(const BACnetNetworkParameters& networkParameters,
                                               BACnetIPPacket* outgoing) {
    const bool distributed = bbmd_.ProcessOutgoingMessageBBMD(&networkParameters, outgoing);
    // Emptied whether or not the distribution worked, because the caller goes on to use the same
    // packet for its answer.
    outgoing->Reset();
    if (!distributed) {
        BACNET_LOG_ERROR("Failed to Process any outgoing bbmd messages");
    }
    return distributed;
}

// --- sending -----------------------------------------------------------------------------

void BACnetDataLinkIPv4::ChooseBroadcast(BACnetBVLL* bvll, bool* broadcast) const {
    // A registered foreign device asks its BBMD to spread the broadcast. That frame goes to one
    // address, so the flag stays false and SendOutgoingPacket fills in the BBMD. Any other node
    // broadcasts on its own subnet.
    if (registered_) {
        bvll->SetDistributeBroadcastToNetwork(0);
        *broadcast = false;
    } else {
        bvll->SetOriginalBroadcastNPDU(0);
        *broadcast = true;
    }
}

// Chooses the BVLL for a packet without an APDU, such as a network-layer message. The record's
// function tells how the request arrived, or was set by AddressLocalBroadcast for a broadcast of
// this node's own.
bool BACnetDataLinkIPv4::PrepareOutgoingBvll(const BACnetNetworkParameters* networkParameters, const BACnetNPDU& npdu,
                                             BACnetBVLL* bvll, bool* broadcast) const {
    if (!CheckPrepareArguments(networkParameters, bvll, broadcast, BACNET_LOG_SITE)) {
        return false;
    }
    // A BVLL that is already set is kept, as with the answers of AnswerBbmdFunction. Only an
    // original broadcast is chosen afresh, because a registered foreign device has to send it
    // through its BBMD.
    if (bvll->IsValid()) {
        if (bvll->GetFunction() == Function::kOriginalBroadcastNPDU) {
            ChooseBroadcast(bvll, broadcast);
        }
        return true;
    }
    switch (networkParameters->GetBvlcFunction()) {
        case Function::kOriginalBroadcastNPDU:
        case Function::kDistributeBroadcastToNetwork:
            ChooseBroadcast(bvll, broadcast);
            return true;
        case Function::kOriginalUnicastNPDU:
            bvll->SetOriginalUnicastNPDU(0);
            return true;
        case Function::kForwardedNPDU:
            // These two messages are meant for every node, so they are broadcast even though the
            // request came through a BBMD. Other answers go by unicast to the address that
            // ProcessBVLLForwardedNPDU put into the record.
            if (npdu.IsNetworkLayerMessage() &&
                (npdu.GetNetworkLayerMessageType() == BACnetNetworkMessageType::kIAmRouterToNetwork ||
                 npdu.GetNetworkLayerMessageType() == BACnetNetworkMessageType::kNetworkNumberIs)) {
                ChooseBroadcast(bvll, broadcast);
            } else {
                bvll->SetOriginalUnicastNPDU(0);
            }
            return true;
        default:
            BACNET_LOG_ERROR("invalid BVLL function at this point in processing the outgoing message.");
            return false;
    }
}

// The counterpart of PrepareOutgoingBvll for packets with an APDU. It replaces whatever BVLL the
// packet holds, and the type of the APDU decides along with the function in the record.
bool BACnetDataLinkIPv4::PrepareOutgoingBvllWithAPDU(const BACnetNetworkParameters* networkParameters,
                                                     const BACnetPDU* apdu, BACnetBVLL* bvll, bool* broadcast) const {
    if (apdu == nullptr) {
        BACNET_LOG_ERROR("outgoing apdu does not exist");
        return false;
    }
    if (!CheckPrepareArguments(networkParameters, bvll, broadcast, BACNET_LOG_SITE)) {
        return false;
    }
    const std::uint8_t function = networkParameters->GetBvlcFunction();
    switch (function) {
        case Function::kOriginalBroadcastNPDU:
            // A confirmed request keeps to the local subnet even while this node is a registered
            // foreign device; other PDUs go through ChooseBroadcast.
            if (apdu->GetPDUType() == BACnetPDUType::kConfirmedRequest) {
                bvll->SetOriginalBroadcastNPDU(0);
                *broadcast = true;
            } else {
                ChooseBroadcast(bvll, broadcast);
            }
            return true;
        case Function::kOriginalUnicastNPDU:
            bvll->SetOriginalUnicastNPDU(0);
            return true;
        case Function::kDistributeBroadcastToNetwork:
            // On a BBMD that is not itself a registered foreign device, an answer to a distributed
            // broadcast leaves as a local broadcast, and FrameSent then copies it to the tables.
            // Without a BBMD the distribute function is kept and the flag stays false.
            if (bbmd_.GetEnabled()) {
                ChooseBroadcast(bvll, broadcast);
            } else {
                bvll->SetDistributeBroadcastToNetwork(0);
            }
            return true;
        case Function::kForwardedNPDU: {
            // GetUnconfirmedServiceChoice fails for other PDU types, so only I-Am and I-Have are
            // broadcast here and all else goes by unicast to the originator.
            std::uint8_t choice = 0;
            const bool announcement =
                apdu->GetUnconfirmedServiceChoice(&choice) &&
                (choice == BACnetUnconfirmedServiceChoice::kIAm || choice == BACnetUnconfirmedServiceChoice::kIHave);
            if (announcement) {
                ChooseBroadcast(bvll, broadcast);
            } else {
                bvll->SetOriginalUnicastNPDU(0);
            }
            return true;
        }
        default:
            BACNET_LOG_ERROR("PANIC - do not know how to handle bvll function=[%u] here", unsigned{function});
            return false;
    }
}

// The base processing comes first, then the BVLL choice, then the send. The BVLL depends on
// whether the packet holds an APDU by then, and SendOutgoingPacket depends on the BVLL and on the
// broadcast flag.
bool BACnetDataLinkIPv4::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                               BACnetPacket* packet) {
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        BACNET_LOG_ERROR("Failed to do standard processing for the outgoingPacket");
        return false;
    }
    // Gives null for a missing packet as well as for one of another data link's type, so both are
    // refused here.
    auto* ip = dynamic_cast<BACnetIPPacket*>(packet);
    if (ip == nullptr) {
        BACNET_LOG_ERROR("OutgoingPacket does not exist");
        BACNET_LOG_ERROR("Failed to prepare the outgoing BACnetIP packet");
        return false;
    }
    bool broadcast = false;
    const bool prepared =
        ip->GetAPDU() != nullptr
            ? PrepareOutgoingBvllWithAPDU(networkParameters, ip->GetAPDU(), &ip->GetBVLL(), &broadcast)
            : PrepareOutgoingBvll(networkParameters, ip->GetNPDU(), &ip->GetBVLL(), &broadcast);
    if (!prepared) {
        BACNET_LOG_ERROR("Failed to prepare the outgoing BACnetIP packet");
        return false;
    }
    if (!SendOutgoingPacket(networkParameters, device, ip, broadcast)) {
        BACNET_LOG_ERROR("Failed to send the outgoing BACnetIP packet");
        return false;
    }
    return true;
}

// Setting the function is enough: both prepare methods turn it into an original broadcast, or into
// a distribute request while this node is registered as a foreign device.
void BACnetDataLinkIPv4::AddressLocalBroadcast(BACnetNetworkParameters& record) const {
    record.SetBvlcFunction(Function::kOriginalBroadcastNPDU);
}

// Picks the destination and leaves the sending to the base. The address is changed in a copy of
// the record, so the caller's record still names its original peer afterwards.
bool BACnetDataLinkIPv4::SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                            BACnetPacket* packet, bool broadcast) {
    if (broadcast && networkParameters != nullptr) {
        // Every local broadcast names the one broadcast address of this port.
        BACnetNetworkParameters toSubnet = *networkParameters;
        const BipAddress to = GetBroadcastAddress();
        toSubnet.SetConnectionString(to.data(), kBipAddressLength);
        return BACnetDataLink::SendOutgoingPacket(&toSubnet, device, packet, broadcast);
    }
    const auto* ip = dynamic_cast<const BACnetIPPacket*>(packet);
    // Limited to a registered node, because bbmdAddress_ names the BBMD in force only then. In
    // other cases a distribute request goes to the address already in the record.
    if (registered_ && networkParameters != nullptr && ip != nullptr &&
        ip->GetBVLL().GetFunction() == Function::kDistributeBroadcastToNetwork) {
        // A foreign device's broadcasts go to its BBMD.
        BACnetNetworkParameters toBbmd = *networkParameters;
        toBbmd.SetConnectionString(bbmdAddress_.data(), kBipAddressLength);
        return BACnetDataLink::SendOutgoingPacket(&toBbmd, device, packet, broadcast);
    }
    return BACnetDataLink::SendOutgoingPacket(networkParameters, device, packet, broadcast);
}

// Copies a local broadcast that has just gone out to the BBMD's tables, since nodes on other
// subnets do not hear it. The length test comes before frame[1] is read and leaves at least one
// octet of NPDU; a 25-octet frame with a 4-octet header passes on 21. A failure is only logged, as
// the frame has already left.
void BACnetDataLinkIPv4::FrameSent(const std::uint8_t* frame, std::uint16_t length) {
    if (bbmd_.GetEnabled() && length > BACnetBVLLBase::kHeaderLength && frame[1] == Function::kOriginalBroadcastNPDU &&
        !bbmd_.DistributeLocallyOriginatedBroadcast(
            frame + BACnetBVLLBase::kHeaderLength,
            static_cast<std::uint16_t>(length - BACnetBVLLBase::kHeaderLength))) {
        BACNET_LOG_ERROR("The broadcast was sent locally but could not be distributed to the BDT and FDT");
    }
}

// Announces this device to the whole internetwork through the BBMD once the registration is
// accepted. It requires registered_, which is also what makes ChooseBroadcast below pick the
// distribute function.
bool BACnetDataLinkIPv4::SendIAmAsForeignDevice(BACnetNetworkParameters* networkParameters) {
    if (!registered_) {
        BACNET_LOG_ERROR("Device is not a foreign device, cannot call SendIAmAsForeignDevice");
        return false;
    }
    BACnetDBDevice* device = networkDatabase_ != nullptr ? networkDatabase_->GetMainDevice() : nullptr;
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device does not exist");
        return false;
    }
    BACnetPDU* iAm = iAmMaker_ != nullptr ? iAmMaker_(callbacks_, device) : nullptr;
    if (iAm == nullptr) {
        return false;
    }
    BACnetIPPacket packet;
    // The packet owns the APDU from here on, so the later failure path has nothing to free.
    packet.InsertAPDUAndTakeOwnership(iAm);
    packet.GetNPDU().SetDestination(kGlobalBroadcastNetwork, nullptr, 0, BACnetNetworkParameters::kDefaultHopCount);
    bool broadcast = false;
    ChooseBroadcast(&packet.GetBVLL(), &broadcast);
    packet.SetValid(true);
    // Works on a copy, or on an empty record when none was given; SendOutgoingPacket puts the
    // BBMD's address into it.
    BACnetNetworkParameters record = networkParameters != nullptr ? *networkParameters : BACnetNetworkParameters();
    if (!SendOutgoingPacket(&record, device, &packet, broadcast)) {
        BACNET_LOG_ERROR("Failed to send a DistributeBroadcastToNetwork IAm to the BBMD");
        return false;
    }
    return true;
}

// --- foreign-device registration ---------------------------------------------------------

bool BACnetDataLinkIPv4::RegisterAsForeignDevice(const std::uint8_t* bbmdAddress, std::uint8_t length,
                                                 std::uint16_t timeToLive) {
    // A time-to-live of 0 is refused because the expiry, the renewal and the retry pause are all
    // derived from it.
    if (bbmdAddress == nullptr || length != kBipAddressLength || timeToLive == 0) {
        BACNET_LOG_ERROR("A foreign device registration needs a 6-octet BBMD address and a time-to-live above 0");
        return false;
    }
    // Without a clock Loop returns at once, so a registration could be neither renewed nor seen to
    // lapse.
    if (!BACnetStackClock::HasMonotonicTime(callbacks_)) {
        BACNET_LOG_ERROR(
            "A foreign device registration needs a clock: CallbackGetSystemTimeMilliseconds or CallbackGetSystemTime");
        return false;
    }
    // Changing the BBMD ends the old registration first, and the host is told if it was in force.
    // This has to come before the assignments below, because it clears wanted_ and the BBMD
    // address.
    if ((registered_ || registrationPending_) && !std::equal(bbmdAddress_.begin(), bbmdAddress_.end(), bbmdAddress)) {
        EndForeignDeviceRegistration();
    }
    // The wanted values are a second copy that ClearRegistration leaves alone; Loop restores the
    // working values from them after a lapse or a refusal.
    wanted_ = true;
    std::copy_n(bbmdAddress, kBipAddressLength, wantedBbmd_.begin());
    wantedTimeToLive_ = timeToLive;
    std::copy_n(bbmdAddress, kBipAddressLength, bbmdAddress_.begin());
    timeToLive_ = timeToLive;
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks_);
    // A registration in force keeps its expiry until the BBMD accepts the new request. With an
    // expiry of 160, asking again at 130 for 300 seconds leaves 160 in place, and only the success
    // result moves it to 430.
    if (!registered_) {
        registrationExpiry_ = now + timeToLive;
    }
    // False reports a failed send, but the registration stays wanted and pending, so Loop sends it
    // again at the retry interval.
    return SendRegistration(now);
}

// Ends the registration on this side only. No message goes to the BBMD, whose entry runs out with
// its own time-to-live. wanted_ is cleared so that Loop does not register again.
void BACnetDataLinkIPv4::EndForeignDeviceRegistration() {
    wanted_ = false;
    const bool wasRegistered = registered_;
    ClearRegistration();
    if (wasRegistered) {
        TellRegistration(false);
    }
}

std::uint16_t BACnetDataLinkIPv4::RetryInterval(std::uint16_t timeToLive) {
    // Half the time-to-live, between 1 second and kMaxRetrySeconds: 1 halves to 0 and is raised to
    // 1, while 60 gives 30 unless the upper limit is lower.
    return std::clamp<std::uint16_t>(static_cast<std::uint16_t>(timeToLive / 2), 1, kMaxRetrySeconds);
}

// Reports the begin or end of a registration to the host. On an end it first resets the foreign
// device properties of the network port object; on a begin ProcessBVLLResult has already enabled
// them. Callers change the registration state before calling, so the host's callback runs against
// the new state, and it runs even when the reset failed.
void BACnetDataLinkIPv4::TellRegistration(bool registered) {
    if (!registered) {
        BACnetNetworkDevice* device = networkDatabase_ != nullptr ? networkDatabase_->GetMainNetworkDevice() : nullptr;
        if (device == nullptr) {
            BACNET_LOG_ERROR("Unable to get the main device");
        } else if (!device->ResetNetworkPortForeignDeviceProperties()) {
            BACNET_LOG_ERROR("Failed to reset the foreign device properties of the network port object");
        }
    }
    if (callbacks_ != nullptr && callbacks_->CallbackForeignDeviceRegistration != nullptr) {
        callbacks_->CallbackForeignDeviceRegistration(GetBoundDeviceInstance(), GetNetworkPortInstance(), registered);
    }
}

bool BACnetDataLinkIPv4::SendRegistration(std::uint64_t now) {
    // The state is set before the send, so a request that could not be sent is repeated by Loop
    // when renewal_ is reached.
    registrationPending_ = true;
    registrationSent_ = now;
    // A registration in force is renewed at half its time-to-live; one not
    // yet answered is tried again at the retry interval.
    renewal_ = now + (registered_ ? std::max<std::uint16_t>(static_cast<std::uint16_t>(timeToLive_ / 2), 1)
                                  : RetryInterval(timeToLive_));
    BACnetIPPacket packet;
    BACnetBVLL bvll;
    bvll.SetRegisterForeignDevice(timeToLive_);
    packet.SetBVLL(bvll);
    BACnetNetworkParameters record;
    record.SetConnectionString(bbmdAddress_.data(), kBipAddressLength);
    record.SetNetworkType(BACnetStackNetworkType::kIPv4);
    // Calls the base directly: the record already names the BBMD, and this message needs none of
    // the readdressing that broadcasts get.
    if (!BACnetDataLink::SendOutgoingPacket(&record, nullptr, &packet, false)) {
        BACNET_LOG_ERROR("Failed to send the Register-Foreign-Device to the BBMD");
        return false;
    }
    return true;
}

// Forgets the current registration but neither tells the host nor touches the wanted values.
// Callers that must report the end read registered_ beforehand and call TellRegistration
// afterwards.
void BACnetDataLinkIPv4::ClearRegistration() {
    registered_ = false;
    registrationPending_ = false;
    // Set and not cleared, so that the next accepted registration announces the device again.
    firstIAmPending_ = true;
    bbmdAddress_.fill(0);
    timeToLive_ = 0;
    registrationExpiry_ = 0;
    registrationSent_ = 0;
    renewal_ = 0;
}

// Returns true only in the pass in which a registration lapsed, even if a new request was sent in
// that same pass.
bool BACnetDataLinkIPv4::Loop() {
    // An idle data link does not even ask the clock.
    const bool registering = registered_ || registrationPending_ || wanted_;
    if (!BACnetStackClock::HasMonotonicTime(callbacks_) || (!bbmd_.GetEnabled() && !registering)) {
        return false;
    }
    if (bbmd_.GetEnabled()) {
        bbmd_.Loop();
    }
    if (!registering) {
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks_);
    bool lapsed = false;
    // The expiry second itself still counts as registered. Clearing before telling leaves both
    // state flags false, and with nextAttempt_ set to now the last branch below sends a new
    // request within this same pass.
    if (registered_ && now > registrationExpiry_) {
        ClearRegistration();
        TellRegistration(false);
        lapsed = true;
        nextAttempt_ = now;
    }
    if (registered_ || registrationPending_) {
        // SendRegistration moves renewal_ forward, so frequent calls do not repeat the request.
        // The same test serves the renewal of a registration in force and the retry of one not yet
        // answered.
        if (now >= renewal_) {
            SendRegistration(now);
        }
    } else if (wanted_ && now >= nextAttempt_) {
        // A wanted registration that lapsed or was refused: tried again.
        bbmdAddress_ = wantedBbmd_;
        // Both working values were zeroed by ClearRegistration and have to be restored before
        // SendRegistration, which reads the address and the time-to-live from them.
        timeToLive_ = wantedTimeToLive_;
        registrationExpiry_ = now + timeToLive_;
        SendRegistration(now);
    }
    return lapsed;
}

}  // namespace ZyrBACnetStack
