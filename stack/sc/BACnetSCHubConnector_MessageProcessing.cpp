// The hub connector's received messages: validation, answers matched with
// the requests it sent, the link statuses its state machines read, its own
// answers, and NPDUs handed to the network layer.
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCBVLLValidator.h"
#include "stack/sc/BACnetSCCommon.h"
#include "stack/sc/BACnetSCHubConnector.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Validator = BACnetSCBVLLValidator;
using Link = BACnetSCWebsocket;

// Octets that must be present before a header can be read by hand. A shorter message yields no
// usable message ID, so no NAK can be tied to it, and the decode-failure path drops it.
constexpr std::uint16_t kHeaderLength = BACnetSCBVLL::kMinimumLength;
// The error code of a Connect message whose Hello option is missing.
constexpr std::uint16_t kMissingHello = BACnetErrorCode::kInconsistentParameters;

// Whether the hub on the link has not yet accepted this node's
// Connect-Request: the answer is neither stored nor acted on by the state
// machine.
bool AwaitsAccept(const Link& link) {
    // The request status matters besides the state because the status changes as soon as the
    // Connect-Accept is processed, while the state may still be awaiting it. In kAwaitingAccept
    // with kRequestSent the result is true; with kRequestAccepted it is false, so messages that
    // follow directly behind the accept are processed and not ignored.
    const std::uint8_t state = link.GetInitiatingPeerConnectionState();
    return (state == Link::kIdle || state == Link::kAwaitingWebsocket || state == Link::kAwaitingAccept) &&
           link.GetConnectRequestStatus() != Link::kRequestAccepted;
}

// The functions that belong on a connection before the hub's Connect-Accept:
// the answers to the Connect-Request, a Connect-Request, and the
// disconnection.
bool BelongsBeforeAccept(std::uint8_t function) {
    // The default decides for a function added later: unless it is listed here,
    // ProcessIncomingPacket ignores it until the hub has accepted. An Encapsulated-NPDU or an
    // Advertisement, for example, gives false.
    switch (function) {
        case BACnetSCBVLL::kBvlcResult:
        case BACnetSCBVLL::kConnectRequest:
        case BACnetSCBVLL::kConnectAccept:
        case BACnetSCBVLL::kDisconnectRequest:
        case BACnetSCBVLL::kDisconnectAck:
            return true;
        default:
            return false;
    }
}

// An empty option list gives false. ProcessBVLCResult uses this on the stored Connect-Request, to
// tell a hub that missed the option from one that refused a request which did carry it.
bool HasHelloOption(const BACnetSCBVLL& message) {
    const auto options = message.GetDestinationOptions();
    return std::any_of(options.begin(), options.end(),
                       [](const BACnetSCHeaderOption& option) { return option.IsHelloOption(); });
}

}  // namespace

// --- NAKs on a hub link --------------------------------------------------------------

bool BACnetSCHubConnector::SendNak(Link* link, std::uint8_t function, std::uint16_t messageId, std::uint8_t marker,
                                   std::uint16_t errorCode, const char* details, const std::uint8_t* destination) {
    // Builds a BVLC-Result NAK that repeats the function and message ID of the refused message, so
    // that its sender can match the two. Without a link there is nowhere to send it, and the
    // result is false.
    if (link == nullptr) {
        return false;
    }
    auto nak = std::unique_ptr<BACnetSCBVLCResult>(new (std::nothrow) BACnetSCBVLCResult());
    if (nak == nullptr) {
        BACNET_LOG_ERROR("Out of memory when creating BVLCResult NAK");
        return false;
    }
    // The error class is fixed to communication for NAKs built here; callers choose just the code.
    // Null details are allowed and go out with length 0, which also keeps strlen away from a null
    // pointer.
    nak->SetNak(function, marker, BACnetErrorClass::kCommunication, errorCode, details,
                details == nullptr ? 0 : static_cast<std::uint32_t>(std::strlen(details)));
    // The destination is the origin of the refused message, so that the hub can relay the NAK to
    // the node behind it. Null leaves the address out, and the NAK is then meant for the hub
    // itself.
    if (destination != nullptr) {
        nak->SetDestinationVirtualAddress(destination, kVmacLength);
    }
    // On failure the unique_ptr still owns the NAK and frees it on return. Ownership passes to the
    // sending side only on success, so release() must stay behind this check; releasing earlier
    // would leak a NAK that was not sent.
    if (!SendMessageAndTakeOwnership(link, nak.get(), messageId)) {
        return false;
    }
    nak.release();
    return true;
}

// Answers a bad message with a NAK where one is permitted. Where none is, the message is dropped,
// except that a bad Connect-Accept to a pending request must also end the connection attempt: the
// hub will not answer that request again, and the state machine learns of the failure only through
// the link.
bool BACnetSCHubConnector::Refuse(Link* link, const BACnetSCBVLL& message, std::uint8_t marker, std::uint16_t errorCode,
                                  const char* details) {
    if (!Validator::IsNakSuppressed(&message)) {
        return SendNak(link, message.GetFunction(), message.GetMessageId(), marker, errorCode, details,
                       message.GetOriginatingVirtualAddress());
    }
    // A Connect-Accept that nobody waits for is dropped without touching the link, so a stray or
    // late one cannot fail a connection that is idle or already set up.
    if (message.GetFunction() != BACnetSCBVLL::kConnectAccept || link == nullptr ||
        link->GetInitiatingPeerConnectionState() != Link::kAwaitingAccept) {
        return true;
    }
    // The accept has to name a Connect-Request that was sent on this same link. An unknown ID,
    // another link's request or a request of another function leaves both the stored messages and
    // the link status unchanged.
    const auto found = sentMessages_.find(message.GetMessageId());
    if (found == sentMessages_.end() || found->second.link != link ||
        found->second.message->GetFunction() != BACnetSCBVLL::kConnectRequest) {
        return true;
    }
    // The request counts as answered, so it leaves the stored messages and a second accept with
    // the same ID finds nothing. The failure is recorded before the status turns to refused, so
    // the reason is in place when the state machine reads that status.
    sentMessages_.erase(found);
    RecordConnectionFailure(link, BACnetErrorClass::kCommunication, errorCode, details);
    link->SetConnectRequestStatus(Link::kRequestRefused);
    return true;
}

// Logs the reason for refusing a message that did decode and leaves the action to Refuse. The
// suppression test is made here only to pick the log text; Refuse makes it again to decide what is
// sent.
bool BACnetSCHubConnector::SendIncomingOptionNak(Link* link, const BACnetSCBVLL& message, std::uint8_t marker,
                                                 std::uint16_t errorCode, const char* details) {
    const char* function = BACnetSCHubConnectorHelpers::GetBvlcFunctionName(message.GetFunction());
    const auto id = static_cast<unsigned>(message.GetMessageId());
    if (Validator::IsNakSuppressed(&message)) {
        BACNET_LOG_ERROR(
            "Dropping incoming BACnet/SC %s without a NAK (no NAK answers it). messageId=[%u] "
            "errorHeaderMarker=[0x%02X] errorCode=[%s] errorDetails=[%s]",
            function, id, static_cast<unsigned>(marker), BACnetLogName::ErrorCode(errorCode).Text(),
            details == nullptr ? "" : details);
    } else {
        BACNET_LOG_ERROR(
            "Rejecting incoming BACnet/SC %s with BVLCResult NAK. messageId=[%u] errorHeaderMarker=[0x%02X] "
            "errorClass=[%s] errorCode=[%s] errorDetails=[%s]",
            function, id, static_cast<unsigned>(marker),
            BACnetLogName::ErrorClass(BACnetErrorClass::kCommunication).Text(),
            BACnetLogName::ErrorCode(errorCode).Text(), details == nullptr ? "" : details);
    }
    return Refuse(link, message, marker, errorCode, details);
}

// Works on the raw octets, because the packet could not be decoded and there is no message object
// to ask. True covers a deliberate discard as well as a NAK that was sent; false means that
// sending failed.
bool BACnetSCHubConnector::ClassifyAndSendDecodeFailureNak(Link* link, const std::uint8_t* octets,
                                                           std::uint16_t length) {
    if (octets == nullptr || length < kHeaderLength) {
        BACNET_LOG_FYI("Hub connector: discarding BVLC too short to extract header");
        return true;
    }
    const std::uint8_t function = octets[0];
    const std::uint8_t flags = octets[1];
    // The message ID is big-endian: octets 0x12 and 0x34 give 0x1234. The NAK must repeat it
    // exactly, or the sender cannot find its request.
    const auto messageId = static_cast<std::uint16_t>((octets[2] << 8) | octets[3]);
    const bool hasOrigin = (flags & BACnetSCBVLL::kFlagOriginatingVmac) != 0;
    // The originating address, when present, comes before the destination and shifts it. With the
    // 4-octet header and 6-octet VMAC of BACnet/SC, the destination starts at octet 10 with an
    // origin and at octet 4 without one.
    const std::uint16_t destinationAt = hasOrigin ? kHeaderLength + kVmacLength : kHeaderLength;
    // The length is tested before the address is read, since a truncated message may set the flag
    // without carrying the octets. With an origin present, 16 octets are needed to reach the end
    // of the destination; a shorter message is not taken for a broadcast and goes on to the checks
    // below.
    if ((flags & BACnetSCBVLL::kFlagDestinationVmac) != 0 && length >= destinationAt + kVmacLength &&
        Validator::IsBroadcastVmac(octets + destinationAt)) {
        BACNET_LOG_FYI("Hub connector: silently discarding malformed broadcast BVLC (no NAK per AB.3.1.5)");
        return true;
    }
    if (Validator::IsUnansweredFunction(function)) {
        BACNET_LOG_FYI("Hub connector: discarding malformed %s without a NAK (no NAK answers it)",
                       BACnetSCHubConnectorHelpers::GetBvlcFunctionName(function));
        return true;
    }
    // Truncation is the general case, and the two more precise reasons replace it. The unknown
    // function is tested first, since nothing can be said about the payload of a function that is
    // not known.
    std::uint16_t code = BACnetErrorCode::kMessageIncomplete;
    const char* details = "Message is truncated or malformed";
    if (function > BACnetSCBVLL::kMaxBvlcFunction) {
        code = BACnetErrorCode::kBvlcFunctionUnknown;
        // A length equal to the bare header means that neither addresses, options nor payload
        // followed. One more octet and the message is reported as incomplete instead.
        details = "Unknown BVLC function";
    } else if (function == BACnetSCBVLL::kEncapsulatedNpdu && length == kHeaderLength) {
        code = BACnetErrorCode::kPayloadExpected;
        details = "Required payload is missing";
    }
    // The origin is used only if all its octets arrived. If the message was cut inside the
    // address, the NAK goes out without a destination rather than with octets read past the end of
    // the buffer.
    const std::uint8_t* destination =
        hasOrigin && length >= kHeaderLength + kVmacLength ? octets + kHeaderLength : nullptr;
    return SendNak(link, function, messageId, 0, code, details, destination);
}

// --- receiving ------------------------------------------------------------------------

bool BACnetSCHubConnector::ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                                 const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength) {
    // The result is true for a message that was dealt with, which includes ignoring, dropping or
    // refusing it. False is for unusable arguments and for processing that failed. The length
    // check also protects the read of message[0] further down.
    if (message == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is empty");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("Uri does not exist");
        return false;
    }
    // The link may be null here. Such a message is still decoded, but no NAK is sent for it, and a
    // well-formed one ends in ProcessIncomingBvll with false.
    Link* link = FindLink(connectionString, connectionStringLength);
    // The first octet is the BVLC function, so early traffic is turned away before the cost of
    // decoding. It gets no NAK, and because the return comes first, it does not move the heartbeat
    // deadline either.
    if (link != nullptr && AwaitsAccept(*link) && !BelongsBeforeAccept(message[0])) {
        BACNET_LOG_FYI("Hub connector: ignoring %s received before the hub's Connect-Accept",
                       BACnetSCHubConnectorHelpers::GetBvlcFunctionName(message[0]));
        return true;
    }
    BACnetSCPacket packet;
    // An APDU that does not decode is the local device's to answer, as
    // BACnet answers a malformed request.
    packet.SetAllowNpduOnlyDecode(true);
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = packet.Decode(message, length, &error);
    // Zero consumed octets means that decoding failed. If the BVLL part exists and is an
    // Encapsulated-NPDU, the fault lies in the NPDU, so this test must come before the general
    // failure branch, which would answer with a BVLC NAK.
    if (consumed == 0 && packet.GetSCBVLL() != nullptr &&
        packet.GetSCBVLL()->GetFunction() == BACnetSCBVLL::kEncapsulatedNpdu) {
        // The message itself is sound; what it carries is not an NPDU.
        BACNET_LOG_ERROR("Hub connector: dropping an Encapsulated-NPDU whose NPDU cannot be decoded");
        return true;
    }
    if (consumed == 0) {
        BACNET_LOG_ERROR("Error occurred when decoding the packet; classifying failure");
        // The result of the NAK is not passed on: the malformed message counts as dealt with
        // whether or not the NAK could be sent.
        if (link != nullptr) {
            ClassifyAndSendDecodeFailureNak(link, message, length);
        }
        return true;
    }
    // The packet keeps ownership of the BVLL. This pointer and the addresses read from it are good
    // only while the packet lives, which is until this method returns.
    BACnetSCBVLL* bvll = packet.GetSCBVLL();
    if (bvll == nullptr) {
        BACNET_LOG_ERROR("Failed to decode the SC BVLL");
        return false;
    }
    // Only functions with a payload of fixed length can be checked this way: if 16 of 20 octets
    // were decoded, the last 4 belong to nothing. For other functions a remainder can be
    // legitimate, such as an APDU that was left undecoded and is passed on later.
    if (consumed < length && BACnetSCHubConnectorHelpers::HasFixedLengthPayload(bvll->GetFunction())) {
        BACNET_LOG_ERROR(
            "Hub connector received BVLC with unexpected trailing data: function=[%u] decoded=[%u] "
            "buffer=[%u]",
            static_cast<unsigned>(bvll->GetFunction()), static_cast<unsigned>(consumed), static_cast<unsigned>(length));
        if (link != nullptr) {
            Refuse(link, *bvll, 0, BACnetErrorCode::kUnexpectedData, "Unexpected trailing data");
        }
        return true;
    }
    BACnetNetworkParameters networkParameters;
    networkParameters.SetConnectionString(connectionString, connectionStringLength);
    networkParameters.SetNetworkType(BACnetSCPacket::kNetworkType);
    // The data link gets the parameters at a point where they hold only the connection string and
    // the network type. The addresses and the message ID of this message are filled in afterwards.
    if (dataLink_ != nullptr) {
        dataLink_->SetIngressNetworkParameters(networkParameters);
    }
    const std::uint8_t* origin = bvll->GetOriginatingVirtualAddress();
    // The origin is present when the hub relayed the message for another node. It is stored both
    // as the virtual address to answer and as the source address; without it, the parameters name
    // no node behind the hub.
    if (origin != nullptr) {
        networkParameters.SetOriginatingVirtualAddress(origin, kVmacLength);
        networkParameters.SetSourceAddress(origin, kVmacLength);
    }
    networkParameters.SetMessageId(bvll->GetMessageId());
    // The MAC address is the VMAC of the hub at the other end of the link, while the source
    // address above is the node that wrote the message. The two differ for relayed messages.
    if (link != nullptr) {
        networkParameters.SetMacAddress(link->GetPeerVmac().data(), kVmacLength);
    }
    return ProcessIncomingBvll(packet, bvll, connectionString, connectionStringLength, &networkParameters,
                               std::span<const std::uint8_t>(message, length));
}

// Runs the checks that need a decoded message, then dispatches it. Their order matters: the
// address checks come first, so that a message for another node is dropped before its options can
// provoke a NAK, and the heartbeat deadline moves only for messages that passed them.
bool BACnetSCHubConnector::ProcessIncomingBvll(BACnetSCPacket& packet, BACnetSCBVLL* message, const std::uint8_t* uri,
                                               std::uint8_t uriLength, BACnetNetworkParameters* networkParameters,
                                               std::span<const std::uint8_t> received) {
    // The first missing argument wins and is the one logged. The order also keeps the later tests
    // from hiding an earlier cause when several arguments are absent.
    const char* missing = message == nullptr                 ? "Bvll does not exist"
                          : uri == nullptr || uriLength == 0 ? "Uri does not exist"
                          : networkParameters == nullptr     ? "NetworkParameters do not exist"
                                                             : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // The link is looked up again because the caller passes just the URI. From here on it is not
    // null, and Dispatch relies on that when it uses the link without a test.
    Link* link = FindLink(uri, uriLength);
    if (link == nullptr) {
        BACNET_LOG_ERROR("Message not handled by the HubConnector");
        return false;
    }
    // Tested before the destination is compared, so a function that may not carry an address is
    // refused even when that address is some other node's. The text names the origin if both
    // addresses are present.
    if (BACnetSCHubConnectorHelpers::HasUnexpectedVirtualAddress(message)) {
        return SendIncomingOptionNak(link, *message, 0, BACnetErrorCode::kHeaderEncodingError,
                                     message->GetOriginatingVirtualAddress() != nullptr
                                         ? "This function shall not carry an Originating Virtual Address"
                                         : "This function shall not carry a Destination Virtual Address");
    }
    // Three kinds of message pass: without a destination, with the broadcast address, and with
    // this node's own VMAC. The null test must come first, since both other tests read the
    // address.
    const std::uint8_t* destination = message->GetDestinationVirtualAddress();
    if (destination != nullptr && !Validator::IsBroadcastVmac(destination) &&
        std::memcmp(destination, vmac_.data(), kVmacLength) != 0) {
        BACNET_LOG_FYI("Silently discarding hub-connector BVLC addressed to a different VMAC");
        return true;
    }
    if (Validator::HasDataOptionsOnNonNpdu(message)) {
        BACNET_LOG_ERROR(
            "Hub connector received BVLC function=[%u] carrying Data Options, which shall be absent for "
            "it",
            static_cast<unsigned>(message->GetFunction()));
        return SendIncomingOptionNak(link, *message, 0, BACnetErrorCode::kUnexpectedData,
                                     "Data Options shall be absent for this function");
    }
    // What arrives from the hub shows that the connection is alive, so the deadline moves on: at
    // 1000 seconds with a timeout of 300 it becomes 1300. Messages refused for their header
    // options below still count; those dropped above do not. Without a monotonic clock the
    // deadline stays as it was.
    if (BACnetStackClock::HasMonotonicTime(callbacks_)) {
        heartbeatDeadline_ = BACnetStackClock::MonotonicSeconds(callbacks_) + heartbeatTimeout_;
    }
    std::uint8_t marker = 0;
    std::uint16_t code = 0;
    const char* details = nullptr;
    if (!Validator::ValidateHeaderOptions(message, marker, code, details, false)) {
        // A NAK to a broadcast could make every receiving node answer at once, so the message is
        // dropped quietly.
        if (Validator::IsBroadcastDestination(message)) {
            BACNET_LOG_FYI("Silently discarding broadcast BVLC with unsupported MU option, no NAK sent");
            return true;
        }
        // The exception is narrow: only a Connect-Accept, only the missing Hello option, and only
        // with the compatibility flag set. It then falls through to Dispatch like a valid message.
        // A different option error in the same Connect-Accept is still refused.
        if (message->GetFunction() == BACnetSCBVLL::kConnectAccept && code == kMissingHello &&
            (compatibilityFlags_ & BACnetDataLinkSC::kAcceptHubWithoutHello) != 0) {
            BACNET_LOG_FYI(
                "BACnet/SC compatibility: accepting Connect-Accept without Hello destination option (hub "
                "is non-conformant per ASHRAE 135-2024 AB.2.3.1.2)");
        } else {
            return SendIncomingOptionNak(link, *message, marker, code, details);
        }
    }
    return Dispatch(packet, *message, link, *networkParameters, received);
}

// Routes a validated message by its function. The link must not be null, and the casts to concrete
// message types rely on the decoder having created the type that belongs to the function. Short
// cases are handled in place and log under a name of their own.
bool BACnetSCHubConnector::Dispatch(BACnetSCPacket& packet, BACnetSCBVLL& message, Link* link,
                                    BACnetNetworkParameters& networkParameters,
                                    std::span<const std::uint8_t> received) {
    switch (message.GetFunction()) {
        case BACnetSCBVLL::kBvlcResult:
            return ProcessBVLCResult(&message, link);
        case BACnetSCBVLL::kEncapsulatedNpdu:
            return ProcessEncapsulatedNPDU(packet, &message, link, &networkParameters, received);
        case BACnetSCBVLL::kAddressResolution:
            return ProcessAddressResolution(&message, link, &networkParameters);
        case BACnetSCBVLL::kAddressResolutionAck:
            return ProcessAddressResolutionACK(&message, link, &networkParameters);
        case BACnetSCBVLL::kAdvertisement: {
            // The advertised limits and statuses are only stored on the link, and no answer is
            // sent. A failure to store them is reported to the caller as false.
            const auto& advertisement = static_cast<const BACnetSCAdvertisement&>(message);
            if (!link->SetAdvertisedPeerStatus(
                    advertisement.GetHubConnectionStatus(), advertisement.GetAcceptDirectConnections(),
                    advertisement.GetMaximumBVLCLength(), advertisement.GetMaximumNPDULength())) {
                BACNET_LOG_ERROR_IN("ProcessAdvertisement",
                                    "Failed to store the Advertisement's peer status in the "
                                    "websocket");
                return false;
            }
            return true;
        }
        case BACnetSCBVLL::kAdvertisementSolicitation:
            return ProcessAdvertisementSolicitation(&message, link, &networkParameters);
        case BACnetSCBVLL::kConnectRequest:
            BACNET_LOG_FYI_IN("ProcessConnectRequest",
                              "Received ConnectRequest, but HubConnector does not accept "
                              "incoming connections; sending NAK");
            return SendIncomingOptionNak(link, message, 0, BACnetErrorCode::kOptionalFunctionalityNotSupported,
                                         "HubConnector does not accept incoming connections");
        case BACnetSCBVLL::kConnectAccept:
            return ProcessConnectAccept(&message, link);
        case BACnetSCBVLL::kDisconnectRequest:
            // No Disconnect-ACK is sent from here. The message ID is stored before the status
            // changes, so that whoever sees the completed status also finds the ID that the
            // acknowledgement has to repeat.
            link->SetReceivedDisconnectRequestId(message.GetMessageId());
            link->SetDisconnectRequestStatus(Link::kDisconnectCompleted);
            return true;
        case BACnetSCBVLL::kDisconnectAck: {
            const auto request =
                TakeSentMessage(message.GetMessageId(), link, BACNET_LOG_SITE_IN("ProcessDisconnectACK"));
            // An acknowledgement that matches no stored request is ignored and counts as handled,
            // so a duplicate cannot complete a disconnection.
            if (request == nullptr) {
                return true;
            }
            if (request->GetFunction() != BACnetSCBVLL::kDisconnectRequest) {
                BACNET_LOG_ERROR_IN("ProcessDisconnectACK", "Original BVLL is not a DisconnectRequest");
                return false;
            }
            link->SetDisconnectRequestStatus(Link::kDisconnectCompleted);
            return true;
        }
        case BACnetSCBVLL::kHeartbeatRequest: {
            // Answered in every role: a hub that probes its nodes drops one
            // that stays silent.
            auto ack = std::unique_ptr<BACnetSCHeartbeatACK>(new (std::nothrow) BACnetSCHeartbeatACK());
            // The acknowledgement repeats the message ID of the request. As with the NAKs,
            // release() follows only after a successful send; otherwise the unique_ptr frees the
            // message.
            if (ack == nullptr || !SendMessageAndTakeOwnership(link, ack.get(), message.GetMessageId())) {
                BACNET_LOG_ERROR_IN("ProcessHeartbeatRequest", "Failed to send HeartbeatACK");
                return false;
            }
            ack.release();
            return true;
        }
        case BACnetSCBVLL::kHeartbeatAck: {
            const auto request =
                TakeSentMessage(message.GetMessageId(), link, BACNET_LOG_SITE_IN("ProcessHeartbeatACK"));
            // A missing request is tolerated here, because the arrival itself has already moved
            // the heartbeat deadline. Taking the request out of the stored messages is all that is
            // left to do.
            if (request != nullptr && request->GetFunction() != BACnetSCBVLL::kHeartbeatRequest) {
                BACNET_LOG_ERROR_IN("ProcessHeartbeatACK", "Original BVLL is not a HeartbeatRequest");
                return false;
            }
            return true;
        }
        case BACnetSCBVLL::kProprietaryMessage:
            BACNET_LOG_ERROR_IN("ProcessProprietaryMessage", "Not Yet implemented");
            return false;
        default:
            BACNET_LOG_ERROR_IN("ProcessIncomingBvll", "Invalid sc bvlc function type=[%u]",
                                static_cast<unsigned>(message.GetFunction()));
            return false;
    }
}

// Hands over the stored request that an answer refers to and removes it, so each request can be
// answered once. Callers check the function afterwards, which means that an answer of the wrong
// kind also uses up the entry. Null means there is nothing to match, which callers treat as
// ignorable. The log site makes the entry appear under the caller.
std::unique_ptr<BACnetSCBVLL> BACnetSCHubConnector::TakeSentMessage(std::uint16_t messageId, const Link* link,
                                                                    BACnetLogSite site) {
    const auto found = sentMessages_.find(messageId);
    // The link is compared as well as the ID, so an answer that arrives on one hub's connection
    // cannot consume a request that was sent on another.
    if (found == sentMessages_.end() || found->second.link != link) {
        BACNET_LOG_ERROR_AT(site, "No sent message with messageId=[%u], ignore", static_cast<unsigned>(messageId));
        return nullptr;
    }
    // The message is moved out before the entry is erased; erasing first would destroy the request
    // that the caller still has to inspect.
    std::unique_ptr<BACnetSCBVLL> request = std::move(found->second.message);
    sentMessages_.erase(found);
    return request;
}

// Matches a result with the request it answers and turns a NAK into a link status. A positive
// result changes no status: a Connect-Request is accepted only by a Connect-Accept, and a
// Disconnect-Request is completed by its own acknowledgement or by the peer's request.
bool BACnetSCHubConnector::ProcessBVLCResult(const BACnetSCBVLL* message, Link* link) {
    if (message == nullptr || link == nullptr) {
        BACNET_LOG_ERROR(message == nullptr ? "BvlcResult does not exist" : "Websocket does not exist");
        return false;
    }
    const auto& result = static_cast<const BACnetSCBVLCResult&>(*message);
    const auto request = TakeSentMessage(result.GetMessageId(), link, BACNET_LOG_SITE);
    if (request == nullptr) {
        return true;
    }
    // The ID alone is not enough, since the result also names the function it answers. A result
    // for a heartbeat that carries the ID of a Connect-Request, for instance, must not fail the
    // connection.
    if (request->GetFunction() != result.GetResultForBVLCFunction()) {
        BACNET_LOG_ERROR("Original BVLL does not match the ResultForBVLCFunction in the BVLCResult");
        return false;
    }
    const bool nak = result.GetResultCode() == BACnetSCBVLCResult::kResultNak;
    switch (request->GetFunction()) {
        case BACnetSCBVLL::kConnectRequest:
            if (nak) {
                BACNET_LOG_ERROR(
                    "Received BVLCResult NAK. function=[%s] messageId=[%u] errorHeaderMarker=[0x%02X] "
                    "errorClass=[%s] errorCode=[%s] errorDetails=[%s]",
                    BACnetSCHubConnectorHelpers::GetBvlcFunctionName(request->GetFunction()),
                    static_cast<unsigned>(result.GetMessageId()), static_cast<unsigned>(result.GetErrorHeaderMarker()),
                    BACnetLogName::ErrorClass(result.GetErrorClass()).Text(),
                    BACnetLogName::ErrorCode(result.GetErrorCode()).Text(), result.GetErrorDetails());
                const bool duplicate = result.GetErrorCode() == BACnetErrorCode::kNodeDuplicateVmac;
                // The hub's own text is preferred. If it sent none, a fixed text is recorded: one
                // for a duplicate VMAC, another for the remaining error codes.
                const char* details = result.GetErrorDetailsLength() != 0 ? result.GetErrorDetails()
                                      : duplicate                         ? "node duplicate VMAC"
                                                                          : "connect request NAK";
                RecordConnectionFailure(link, result.GetErrorClass(), result.GetErrorCode(), details);
                // The hub wants the Hello option and this request went out without it, so the
                // choice kept for the link is replaced. If the request did carry the option, the
                // choice stays, because changing it would not address the refusal.
                if (result.GetErrorCode() == kMissingHello && !HasHelloOption(*request)) {
                    HelloChoiceOf(*link) = HelloChoice{true, false};
                }
                // The status is set only while the state machine still waits for the answer and
                // will read it. Once the attempt has ended, only a duplicate VMAC still needs
                // action, and it is taken directly.
                if (link->GetInitiatingPeerConnectionState() == Link::kAwaitingAccept) {
                    link->SetConnectRequestStatus(duplicate ? Link::kRequestDuplicateVmac : Link::kRequestRefused);
                } else if (duplicate) {
                    // The attempt ended with the hub's close, read first.
                    TakeNewVmac(*link, BACNET_LOG_SITE);
                }
            }
            return true;
        case BACnetSCBVLL::kDisconnectRequest:
            if (nak) {
                BACNET_LOG_ERROR("Received BVLC Result NAK to the DisconnectRequest");
                // Only the status changes here; closing the connection is left to whoever reads
                // it.
                link->SetDisconnectRequestStatus(Link::kDisconnectRefused);
            }
            return true;
        default:
            if (nak) {
                BACNET_LOG_ERROR("Received BVLC Result NAK: // ToDo: Add additional info");
            } else {
                BACNET_LOG_FYI("Received BVLC Result ACK: // ToDo: Add additional info");
            }
            return true;
    }
}

// Completes the connection attempt: the accept must find a waiting link and its own
// Connect-Request, and then the hub's properties and the accepted status are stored.
bool BACnetSCHubConnector::ProcessConnectAccept(const BACnetSCBVLL* message, Link* link) {
    if (message == nullptr || link == nullptr) {
        BACNET_LOG_ERROR(message == nullptr ? "ConnectAccept does not exist" : "Websocket does not exist");
        return false;
    }
    // Only a link that waits for the hub's answer to its Connect-Request
    // takes one: a link given up accepts nothing more.
    if (link->GetInitiatingPeerConnectionState() != Link::kAwaitingAccept ||
        link->GetConnectRequestStatus() != Link::kRequestSent) {
        BACNET_LOG_FYI("Hub connector: ignoring a Connect-Accept on a connection that does not wait for one");
        return true;
    }
    const auto request = TakeSentMessage(message->GetMessageId(), link, BACNET_LOG_SITE);
    if (request == nullptr) {
        return true;
    }
    if (request->GetFunction() != BACnetSCBVLL::kConnectRequest) {
        BACNET_LOG_ERROR("Original BVLL is not a ConnectRequest");
        return false;
    }
    const auto& accept = static_cast<const BACnetSCConnectAccept&>(*message);
    // The properties are stored before the status becomes accepted, because AwaitsAccept lets
    // other functions through from that moment and their handling reads the peer's VMAC and Hello
    // capabilities. If storing fails, the failure is recorded and the link is not marked as
    // accepted.
    if (!link->SetConnectionProperties(accept.GetVMACAddress(), kVmacLength, accept.GetDeviceUUID(),
                                       BACnetSCConnectMessage::kUuidLength, accept.GetMaximumBVLCLength(),
                                       accept.GetMaximumNPDULength(), accept.GetHelloCapabilities())) {
        BACNET_LOG_ERROR("Failed to store the connectAccept properties in the websocket");
        RecordConnectionFailure(link, BACnetErrorClass::kServices, BACnetErrorCode::kOther,
                                "failed to store connect accept properties");
        return false;
    }
    link->SetConnectRequestStatus(Link::kRequestAccepted);
    return true;
}

// Both the setting and at least one URI are required, since acceptance without an address is of no
// use to a peer. The Address-Resolution answer and the Advertisement both use this test, so they
// cannot contradict each other.
bool BACnetSCHubConnector::AcceptsDirectConnections() const {
    return dataLink_ != nullptr && dataLink_->IsDirectConnectAcceptEnabled() &&
           !dataLink_->GetDirectConnectAcceptUris().empty();
}

// Answers with the URIs at which this node takes direct connections, or with a NAK if it takes
// none. The test of AcceptsDirectConnections also guarantees a data link and a non-empty list for
// the loop further down.
bool BACnetSCHubConnector::ProcessAddressResolution(const BACnetSCBVLL* message, Link* link,
                                                    const BACnetNetworkParameters* networkParameters) {
    if (message == nullptr || link == nullptr) {
        BACNET_LOG_ERROR(message == nullptr ? "AddressResolution does not exist" : "Websocket does not exist");
        return false;
    }
    if (!AcceptsDirectConnections()) {
        BACNET_LOG_FYI("Received Address-Resolution but direct connect accept is not enabled; sending NAK");
        return SendIncomingOptionNak(link, *message, 0, BACnetErrorCode::kOptionalFunctionalityNotSupported,
                                     "Direct connections are not accepted by this node");
    }
    auto ack = std::unique_ptr<BACnetSCAddressResolutionACK>(new (std::nothrow) BACnetSCAddressResolutionACK());
    if (ack == nullptr) {
        BACNET_LOG_ERROR("Failed to send AddressResolutionACK");
        return false;
    }
    for (const std::string& uri : dataLink_->GetDirectConnectAcceptUris()) {
        ack->InsertWebSocketUri(uri);
    }
    // The answer is addressed to the node that asked, and without its virtual address the hub
    // could not relay it. The unfinished acknowledgement is freed on return.
    if (networkParameters == nullptr || !networkParameters->HasOriginatingVirtualAddress()) {
        BACNET_LOG_ERROR("Missing originating virtual address for AddressResolutionACK");
        return false;
    }
    if (!ack->SetDestinationVirtualAddress(networkParameters->GetOriginatingVirtualAddress(), kVmacLength)) {
        BACNET_LOG_ERROR("Failed to populate the AddressResolutionACK destination virtual address");
        return false;
    }
    if (!SendMessageAndTakeOwnership(link, ack.get(), message->GetMessageId())) {
        BACNET_LOG_ERROR("Failed to send AddressResolutionACK");
        return false;
    }
    ack.release();
    return true;
}

// Stores one usable direct-connect URI for the node that was asked about. An answer that does not
// fit or holds no usable URI is logged and still consumes its request, so a second answer with
// that ID is ignored.
bool BACnetSCHubConnector::ProcessAddressResolutionACK(const BACnetSCBVLL* message, Link* link,
                                                       const BACnetNetworkParameters* networkParameters) {
    if (message == nullptr || link == nullptr) {
        BACNET_LOG_ERROR(message == nullptr ? "AddressResolutionAck does not exist" : "Websocket does not exist");
        return false;
    }
    const auto request = TakeSentMessage(message->GetMessageId(), link, BACNET_LOG_SITE);
    if (request == nullptr) {
        return true;
    }
    if (request->GetFunction() != BACnetSCBVLL::kAddressResolution) {
        BACNET_LOG_ERROR("Original BVLL is not an AddressResolution");
        return false;
    }
    // The address points into the stored request, which is why the request has to stay alive until
    // StoreResolvedUri has been called.
    const std::uint8_t* resolved = request->GetDestinationVirtualAddress();
    if (resolved == nullptr) {
        BACNET_LOG_ERROR("Original AddressResolution did not contain a destination virtual address");
        return false;
    }
    const auto id = static_cast<unsigned>(message->GetMessageId());
    if (networkParameters == nullptr || !networkParameters->HasOriginatingVirtualAddress()) {
        BACNET_LOG_ERROR("Ignoring Address-Resolution-ACK messageId=[%u] with no Originating Virtual Address", id);
        return true;
    }
    // The ACK must come from the node whose address was resolved. Otherwise one node could supply
    // the URI under which another is contacted.
    if (std::memcmp(networkParameters->GetOriginatingVirtualAddress(), resolved, kVmacLength) != 0) {
        BACNET_LOG_ERROR("Ignoring Address-Resolution-ACK messageId=[%u] from a VMAC other than the one resolved", id);
        return true;
    }
    // The first URI that names a host and port on the wss scheme.
    const auto& ack = static_cast<const BACnetSCAddressResolutionACK&>(*message);
    // The checks run from cheap to costly, and a URI that fails one is skipped, not fatal. With
    // three URIs of which the first does not use wss and the second is valid, the second is stored
    // and the third is not looked at.
    for (std::uint32_t i = 0; i < ack.GetNumberOfWebSocketUris(); ++i) {
        const std::string uri = ack.GetWebSocketUri(i);
        BACnetHostNPort hostAndPort;
        if (uri.size() > BACnetStackConstants::kMaxUriLength) {
            BACNET_LOG_ERROR("Ignoring discovered direct-connect URI of [%u] octets, longer than [%u]",
                             static_cast<unsigned>(uri.size()),
                             static_cast<unsigned>(BACnetStackConstants::kMaxUriLength));
        } else if (!BACnetSCCommon::IsSecureWebsocketUri(reinterpret_cast<const std::uint8_t*>(uri.data()),
                                                         static_cast<std::uint32_t>(uri.size()))) {
            BACNET_LOG_ERROR("Ignoring discovered direct-connect URI that does not use the wss scheme");
        } else if (!BACnetSCHubConnectorHelpers::ParseHubUri(uri, hostAndPort)) {
            BACNET_LOG_ERROR("Ignoring discovered direct-connect URI without a valid host and port");
        } else {
            StoreResolvedUri(resolved, uri);
            break;
        }
    }
    return true;
}

// Builds an Advertisement of this node's hub status, direct-connect acceptance and size limits,
// and sends it through the data link rather than straight to the link.
bool BACnetSCHubConnector::ProcessAdvertisementSolicitation(const BACnetSCBVLL* message, Link* link,
                                                            const BACnetNetworkParameters* networkParameters) {
    if (message == nullptr || link == nullptr) {
        BACNET_LOG_ERROR(message == nullptr ? "AdvertisementSolicitation does not exist" : "Websocket does not exist");
        return false;
    }
    auto* advertisement = new (std::nothrow) BACnetSCAdvertisement();
    // The null test comes first, so a failed allocation never reaches the setter. Until the packet
    // takes control below, the object belongs to this method, which is why it is deleted by hand
    // here; deleting null does nothing.
    if (advertisement == nullptr ||
        !advertisement->SetAdvertisementProperties(hubConnectionStatus_, AcceptsDirectConnections() ? 1 : 0,
                                                   maximumBvlcLength_, maximumNpduLength_)) {
        BACNET_LOG_ERROR("Failed to set the advertisement");
        delete advertisement;
        return false;
    }
    BACnetSCPacket packet;
    // From here the packet owns the Advertisement and frees it, so the later error returns need no
    // delete.
    packet.SetSCBVLLAndTakeControl(advertisement);
    packet.SetValid(true);
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("NetworkParameters does not exist");
        return false;
    }
    // A copy is changed, so the caller's parameters keep the solicitation's message ID and MAC
    // address. The ID is reset to 0 so that the Advertisement does not go out under the ID of the
    // message that asked for it.
    BACnetNetworkParameters answer = *networkParameters;
    answer.SetMessageId(0);
    if (!answer.HasOriginatingVirtualAddress()) {
        // Asked by the hub itself: the answer is for the hub, not for a node
        // behind it, and carries no virtual address.
        answer.SetMacAddress(nullptr, 0);
    }
    if (dataLink_ == nullptr || !dataLink_->ProcessOutgoingPacket(nullptr, &answer, &packet)) {
        BACNET_LOG_ERROR("Failed to process outgoing bvll response");
        return false;
    }
    return true;
}

// Passes the NPDU to the network layer and acts on its verdict: send a reject, stop, send a
// network-layer answer, or hand the APDU to the data link. The options are stripped and the routes
// learned before that, so the network layer sees the packet in its final form.
bool BACnetSCHubConnector::ProcessEncapsulatedNPDU(BACnetSCPacket& packet, BACnetSCBVLL* message, Link* link,
                                                   BACnetNetworkParameters* networkParameters,
                                                   std::span<const std::uint8_t> received) {
    const char* missing = message == nullptr             ? "EncapsulatedNpdu does not exist"
                          : link == nullptr              ? "Websocket does not exist"
                          : networkParameters == nullptr ? "NetworkParameters do not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    BACnetSCPacket response;
    response.SetSCBVLLAndTakeControl(new (std::nothrow) BACnetSCEncapsulatedNPDU());
    Validator::StripRelayedDataOptions(message, packet.GetNPDU(), link->GetPeerHelloCapabilities());
    // Routes are learned before the layers are tested, so this happens even when the method then
    // returns false for want of a network layer or data link.
    LearnRoutes(packet.GetNPDU(), *networkParameters);
    const bool broadcast = Validator::IsBroadcastDestination(message);
    // The parameters must carry the broadcast mark before the network layer is called, as it
    // receives them together with the packet.
    networkParameters->SetBroadcast(broadcast);
    if (networkLayer_ == nullptr || dataLink_ == nullptr) {
        BACNET_LOG_ERROR("Error occurred when processing the NDPU");
        return false;
    }
    BACnetStackErrorContainer error;
    const std::uint8_t processed =
        networkLayer_->ProcessNPDUOnly(&packet, networkParameters, &response, &error, nullptr, 0);
    if (processed == BACnetNetworkLayer::kFailed) {
        // A failure may come with a reject message to send back. Only a failure without one is an
        // error for the caller.
        if (!networkLayer_->HasRejectMessageResponse(&error, &response)) {
            BACNET_LOG_ERROR("Error occurred when processing the NDPU");
            return false;
        }
        // A broadcast is not answered with a reject: the send is skipped and the result is still
        // true. For a unicast message, a reject that cannot be sent gives false.
        if (!broadcast && !ProcessOutgoingMessage(networkParameters, &response)) {
            BACNET_LOG_ERROR("Failed to send the Reject-Message-To-Network");
            return false;
        }
        return true;
    }
    if (processed == BACnetNetworkLayer::kHandled) {
        BACNET_LOG_FYI("Ignoring NPDU");
        return true;
    }
    // Network-layer messages end here, because they carry no APDU. An answer is optional, and an
    // invalid response simply means that there is nothing to send.
    if (packet.GetNPDU().IsNetworkLayerMessage()) {
        if (response.IsValid() && !ProcessOutgoingMessage(networkParameters, &response)) {
            BACNET_LOG_ERROR("Failed to process outgoing bvll response");
            return false;
        }
        return true;
    }
    // The span refers to options held by the message and copies nothing, so the message must
    // outlive the calls below.
    const std::span<const BACnetSCHeaderOption> dataOptions = std::as_const(*message).GetDataOptions();
    if (packet.IsNpduOnly()) {
        const std::uint16_t apduOffset = packet.GetDecodedNPDULength();
        // The offset counts from the start of the whole received message. With 40 octets received
        // and an offset of 18, the 22 octets from index 18 on are the APDU. An offset of 0 or one
        // at or past the end leaves no APDU, and the test also keeps the subtraction below from
        // wrapping around.
        if (apduOffset == 0 || apduOffset >= received.size()) {
            BACNET_LOG_ERROR("Hub connector: dropping an NPDU whose APDU is missing");
            return true;
        }
        // The raw octets are passed on because the local device has to answer an APDU that did not
        // decode. The size fits 16 bits, since the message arrived with a 16-bit length.
        return dataLink_->ProcessUndecodedAPDU(
            &packet, received.data() + apduOffset, static_cast<std::uint16_t>(received.size() - apduOffset),
            networkParameters, &response, dataOptions, BACnetStackConstants::kRequestFromRemoteHub);
    }
    return dataLink_->ProcessAPDU(&packet, networkParameters, &response, dataOptions,
                                  BACnetStackConstants::kRequestFromRemoteHub);
}

}  // namespace ZyrBACnetStack
