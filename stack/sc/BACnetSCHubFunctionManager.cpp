/*
 * Runs the hub side of BACnet/SC: it admits nodes by their Connect-Request, relays frames between
 * them, answers control messages and passes NPDUs meant for the hub's own device to the network
 * layer. Frames enter through ProcessIncomingPacket, which checks the header, finds the sending
 * peer and picks the route. Lasting state, such as the peer table, the open stale checks and the
 * relay buffer, belongs to the BACnetDataLinkSC passed to each call. A device UUID claimed with
 * another certificate is decided later, by a heartbeat answer or by ResolveStaleChecks, which
 * therefore has to be called repeatedly with the current time.
 */
#include "stack/sc/BACnetSCHubFunctionManager.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCBVLLValidator.h"
#include "stack/sc/BACnetSCHeaderView.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Validator = BACnetSCBVLLValidator;

constexpr std::uint8_t kVmacLength = BACnetSCBVLL::kVmacLength;
// The fixed part of a header: function, flags and message id. The optional addresses follow
// directly, the originating one before the destination one, and the offsets in the relay code rest
// on that order.
constexpr std::uint16_t kHeaderLength = BACnetSCBVLL::kMinimumLength;
// Control messages are encoded into a buffer of this size.
constexpr std::uint16_t kControlMessageCapacity = 1497;
// The header of a relayed frame: function, flags, message id and both VMACs.
constexpr std::uint16_t kFullHeaderLength = kHeaderLength + 2 * kVmacLength;

// The view copies nothing and needs no terminating zero, but it is valid only as long as the
// octets it points to.
std::string_view AsView(const std::uint8_t* octets, std::uint8_t length) {
    return {reinterpret_cast<const char*>(octets), length};
}

// Both pointers must refer to a full VMAC; neither is checked for null here.
bool SameVmac(const std::uint8_t* a, const std::uint8_t* b) {
    return std::memcmp(a, b, kVmacLength) == 0;
}

// Takes out of `waiting` the entry that an answer with `messageId` on
// `connection` is for; none when it is for none.
template <typename Entry>
std::optional<Entry> TakeAnswered(std::vector<Entry>& waiting, std::string Entry::*connectionOf,
                                  std::uint16_t Entry::*messageIdOf, std::string_view connection,
                                  std::uint16_t messageId) {
    // Connection and message id must both match. An id alone is not enough, because another
    // connection could send an answer with the same number.
    const auto answered = std::find_if(waiting.begin(), waiting.end(), [&](const Entry& entry) {
        return entry.*connectionOf == connection && entry.*messageIdOf == messageId;
    });
    if (answered == waiting.end()) {
        return std::nullopt;
    }
    // The entry is moved out before the erase, which ends or overwrites the element that
    // `answered` refers to. Taking it out also means that a repeated answer finds nothing.
    std::optional<Entry> entry(std::move(*answered));
    waiting.erase(answered);
    return entry;
}

// Two certificate identities the host gave are the same; none is the same as no other.
bool SameIdentity(const HubPeer& a, const HubPeer& b) {
    // Two empty identities do not count as equal. When the host supplies no identities, a UUID
    // that is already connected therefore goes through the stale check even if the same device
    // returns.
    return a.identityLength != 0 && a.identityLength == b.identityLength &&
           std::equal(a.identity.begin(), a.identity.begin() + a.identityLength, b.identity.begin());
}

// All octets zero or the broadcast address; neither can stand for a single node in the peer table.
bool IsReservedVmac(const std::uint8_t* vmac) {
    return std::all_of(vmac, vmac + kVmacLength, [](std::uint8_t octet) { return octet == 0x00; }) ||
           Validator::IsBroadcastVmac(vmac);
}

}  // namespace

// Wording for log lines: the start of a sentence, an adjective, the receiver of a packet and the
// owner of the local device. The checking functions take these texts as a parameter, so they do
// not name the role themselves.
const BACnetSCHubFunctionManager::RoleTexts BACnetSCHubFunctionManager::kHubFunctionTexts = {
    "Hub function", "hub-function", "the hub function", "the hub's device"};

// --- sending ----------------------------------------------------------------------

bool BACnetSCHubFunctionManager::SendControlMessage(BACnetDataLinkSC& dataLink, BACnetSCBVLL* message,
                                                    std::uint16_t messageId, const std::uint8_t* connectionString,
                                                    std::uint8_t connectionStringLength) {
    // Callers pass the result of a non-throwing `new` directly, so running out of memory shows up
    // here as a null message.
    if (message == nullptr) {
        BACNET_LOG_ERROR("Message does not exist");
        return false;
    }
    // Ownership is taken before the remaining checks, so the message is freed on every return from
    // here on. A caller must not delete or use it after this call.
    const std::unique_ptr<BACnetSCBVLL> owned(message);
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("ConnectionString does not exist");
        return false;
    }
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (callbacks == nullptr || callbacks->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR("CallbackSendMessageForPort does not exist");
        return false;
    }
    // An answer carries the id of the request it belongs to, and a request of the hub's own
    // carries a fresh one. The id has to be set before encoding.
    message->SetMessageId(messageId);
    std::array<std::uint8_t, kControlMessageCapacity> buffer;
    const std::uint16_t length = message->Encode(buffer.data(), kControlMessageCapacity, nullptr);
    if (length == 0) {
        BACNET_LOG_ERROR("Failed to encode the hub function control message");
        return false;
    }
    const std::uint16_t sent = callbacks->CallbackSendMessageForPort(
        buffer.data(), length, connectionString, connectionStringLength, dataLink.GetNetworkPortInstance(), false);
    // The host reports the number of octets it sent; anything other than the full length counts as
    // a failure, a partial send included.
    if (sent != length) {
        BACNET_LOG_ERROR("Failed to send the hub function control message, sentBytes=[%u] outBufferLength=[%u]",
                         static_cast<unsigned>(sent), static_cast<unsigned>(length));
        return false;
    }
    return true;
}

bool BACnetSCHubFunctionManager::SendForwardedPacket(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                     std::uint16_t length, const std::uint8_t* connectionString,
                                                     std::uint8_t connectionStringLength) {
    // The octets go out exactly as given, with no encoding step. A failed send is not logged here
    // but returned, so that the caller can say what it was relaying.
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("ConnectionString does not exist");
        return false;
    }
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (callbacks == nullptr || callbacks->CallbackSendMessageForPort == nullptr) {
        BACNET_LOG_ERROR("CallbackSendMessageForPort does not exist");
        return false;
    }
    return callbacks->CallbackSendMessageForPort(octets, length, connectionString, connectionStringLength,
                                                 dataLink.GetNetworkPortInstance(), false) == length;
}

bool BACnetSCHubFunctionManager::SendForwardedPacket(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                     std::uint16_t length, const HubPeer& peer) {
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    // The connection number is preferred, as it names one particular connection. A peer admitted
    // without a number, or a host without that callback, is reached by connection string instead.
    if (peer.connectionNumber == 0 || callbacks == nullptr || callbacks->CallbackSendMessageToConnection == nullptr) {
        // The cast loses nothing: UpsertPeer fills the stored string from a view whose length was
        // a single octet, so it holds at most 255 octets.
        return SendForwardedPacket(dataLink, octets, length,
                                   reinterpret_cast<const std::uint8_t*>(peer.connectionString.data()),
                                   static_cast<std::uint8_t>(peer.connectionString.size()));
    }
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return false;
    }
    return callbacks->CallbackSendMessageToConnection(octets, length, peer.connectionNumber,
                                                      dataLink.GetNetworkPortInstance()) == length;
}

void BACnetSCHubFunctionManager::SendBroadcast(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                               std::uint16_t length, const HubPeer* except, BACnetLogSite site,
                                               const char* failure) {
    // One peer's failure is logged and the loop goes on, so a dead connection does not keep a
    // broadcast from the others. `except` is compared by address and is normally the sender; null
    // leaves nobody out.
    for (const auto& peer : dataLink.peers_.GetPeers()) {
        if (peer.get() == except) {
            continue;
        }
        // Each peer stated in its Connect-Request the longest frame it takes. A frame of 1503
        // octets is skipped for a peer that takes 1497 but still goes to one that takes 1600.
        if (peer->maxBvlcLength < length) {
            const auto& vmac = peer->vmac;
            BACNET_LOG_FYI_AT(site,
                              "Hub function broadcast of [%u] octets not sent to peer VMAC=[%02X%02X%02X%02X%02X%02X]: "
                              "it takes at most [%u]",
                              static_cast<unsigned>(length), vmac[0], vmac[1], vmac[2], vmac[3], vmac[4], vmac[5],
                              static_cast<unsigned>(peer->maxBvlcLength));
            continue;
        }
        if (!SendForwardedPacket(dataLink, octets, length, *peer)) {
            BACNET_LOG_ERROR_AT(site, "%s", failure);
        }
    }
}

std::uint16_t BACnetSCHubFunctionManager::RemoveDestinationVmac(std::uint8_t* octets, std::uint16_t length) {
    // The frame is edited in place and its new length returned. A frame without a destination
    // address, or one too short to hold it, comes back unchanged with its old length.
    if (length < kHeaderLength || (octets[1] & BACnetSCBVLL::kFlagDestinationVmac) == 0) {
        return length;
    }
    // The destination address starts at octet 4, or at octet 10 when an originating address of six
    // octets stands before it.
    const std::size_t at =
        (octets[1] & BACnetSCBVLL::kFlagOriginatingVmac) != 0 ? kHeaderLength + kVmacLength : kHeaderLength;
    if (length < at + kVmacLength) {
        return length;
    }
    octets[1] = static_cast<std::uint8_t>(octets[1] & ~BACnetSCBVLL::kFlagDestinationVmac);
    // Source and target overlap, which rules out memcpy. With both addresses in a frame of 30
    // octets, `at` is 10, the last 14 octets move down by six and the result is 24.
    std::memmove(octets + at, octets + at + kVmacLength, length - at - kVmacLength);
    return static_cast<std::uint16_t>(length - kVmacLength);
}

// --- the peer table -----------------------------------------------------------------

const HubPeer* BACnetSCHubFunctionManager::FindPeerByConnectionString(const BACnetDataLinkSC& dataLink,
                                                                      const std::uint8_t* connectionString,
                                                                      std::uint8_t connectionStringLength) {
    // The null check has to come before AsView, which would otherwise build a view on a null
    // pointer.
    if (connectionString == nullptr || connectionStringLength == 0) {
        return nullptr;
    }
    return dataLink.peers_.FindByConnectionString(AsView(connectionString, connectionStringLength));
}

const HubPeer* BACnetSCHubFunctionManager::FindPeerOfConnection(const BACnetDataLinkSC& dataLink,
                                                                const std::uint8_t* connectionString,
                                                                std::uint8_t connectionStringLength,
                                                                std::uint64_t connectionNumber) {
    // A given number decides alone, with no second try by string. A new connection that reuses the
    // string of an older one is thus not mistaken for the older peer. Zero means that the host
    // gave no number.
    return connectionNumber != 0 ? dataLink.peers_.FindByConnectionNumber(connectionNumber)
                                 : FindPeerByConnectionString(dataLink, connectionString, connectionStringLength);
}

const HubPeer* BACnetSCHubFunctionManager::FindPeerByVmac(const BACnetDataLinkSC& dataLink, const std::uint8_t* vmac,
                                                          std::uint8_t length) {
    // The table lookup takes a bare pointer, so the length is checked here; any length other than
    // that of a VMAC finds nobody.
    return length == kVmacLength ? dataLink.peers_.FindByVmac(vmac) : nullptr;
}

bool BACnetSCHubFunctionManager::RemovePeer(BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                            std::uint8_t connectionStringLength) {
    return connectionString != nullptr && dataLink.RemovePeer(AsView(connectionString, connectionStringLength));
}

bool BACnetSCHubFunctionManager::IsBroadcastVmac(const std::uint8_t* octets, std::uint8_t length) {
    return length == kVmacLength && Validator::IsBroadcastVmac(octets);
}

std::uint16_t BACnetSCHubFunctionManager::GetAcceptedBvlcLength(const BACnetDataLinkSC& dataLink) {
    // The hub announces no more than its receive buffer can hold, even if the configured maximum
    // is larger.
    return std::min(dataLink.hubConnector_.GetMaximumBVLCLength(), BACnetStackConstants::kReceiveBufferLength);
}

// The longest relayed header is 4 + 2 * 6 = 16 octets. With an accepted BVLC length of 1500, at
// most 1484 octets of NPDU are announced; with 1600, a configured NPDU maximum of 1497 stands
// unchanged.
std::uint16_t BACnetSCHubFunctionManager::GetAcceptedNpduLength(const BACnetDataLinkSC& dataLink) {
    // What fits behind the longest header of a relayed frame.
    return std::min(dataLink.hubConnector_.GetMaximumNPDULength(),
                    static_cast<std::uint16_t>(GetAcceptedBvlcLength(dataLink) - kFullHeaderLength));
}

void BACnetSCHubFunctionManager::AskPeerIdentity(const BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength, HubPeer& peer) {
    // The identity is cleared first, so each early return below leaves a peer without one.
    // SameIdentity then matches it with nobody.
    peer.identity.fill(0);
    peer.identityLength = 0;
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (callbacks == nullptr || callbacks->CallbackGetSCPeerIdentity == nullptr) {
        return;
    }
    // The host writes into a local buffer; the peer gets the octets only after both the result and
    // the length have been checked.
    std::array<std::uint8_t, HubPeer::kMaxIdentityLength> identity{};
    std::uint8_t length = 0;
    if (!callbacks->CallbackGetSCPeerIdentity(connectionString, connectionStringLength,
                                              dataLink.GetNetworkPortInstance(), identity.data(), &length,
                                              HubPeer::kMaxIdentityLength)) {
        return;
    }
    // An identity that is too long is refused, not cut: two different identities could share the
    // part that fits and would then compare as equal.
    if (length > HubPeer::kMaxIdentityLength) {
        BACNET_LOG_ERROR("Hub function peer identity of [%u] octets is longer than [%u]; the peer has none",
                         static_cast<unsigned>(length), static_cast<unsigned>(HubPeer::kMaxIdentityLength));
        return;
    }
    peer.identity = identity;
    peer.identityLength = length;
}

std::uint8_t BACnetSCHubFunctionManager::UpsertPeer(BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                                    std::uint8_t connectionStringLength,
                                                    const BACnetSCConnectRequest* request,
                                                    std::uint64_t connectionNumber) {
    // A null request also stands for a message that was not a Connect-Request at all, since Admit
    // passes on the result of its dynamic_cast. The checks below run from cheap lookups to the
    // ones that end connections, and only kAdmitted means that the peer was added.
    if (connectionString == nullptr || connectionStringLength == 0 || request == nullptr) {
        BACNET_LOG_ERROR("Invalid hub function peer parameters");
        return kInvalidParameters;
    }
    BACnetSCHubPeerTable& peers = dataLink.peers_;
    const std::string_view connection = AsView(connectionString, connectionStringLength);
    if (peers.FindByConnectionString(connection) != nullptr ||
        peers.FindByConnectionNumber(connectionNumber) != nullptr) {
        BACNET_LOG_ERROR("Hub function ignoring a Connect-Request on an already-connected hub connection (#2586)");
        return kAlreadyConnected;
    }
    // This connection has a request waiting for the outcome of a stale check. A second request is
    // ignored, so one claimant cannot have two checks open.
    if (dataLink.FindStaleCheck(&BACnetDataLinkSC::StaleCheck::claimant, connection) != nullptr) {
        BACNET_LOG_ERROR("Hub function ignoring a Connect-Request on a connection whose first one is still decided");
        return kAlreadyConnected;
    }
    // Looked up before the VMAC checks, because a returning device may ask for the VMAC that its
    // own old entry still holds.
    const HubPeer* reconnecting = peers.FindByUuid(request->GetDeviceUUID());
    // Relay treats the hub's VMAC as the local device, so a peer admitted with it could not be
    // reached by unicast.
    if (SameVmac(request->GetVMACAddress(), dataLink.vmac_.data())) {
        BACNET_LOG_ERROR("Hub function rejected a duplicate peer VMAC that matches the local hub VMAC");
        return kDuplicateVmac;
    }
    // X'000000000000' is reserved and X'FFFFFFFFFFFF' addresses everyone:
    // a node that asks for one picks another VMAC on this refusal.
    if (IsReservedVmac(request->GetVMACAddress())) {
        BACNET_LOG_ERROR("Hub function rejected a reserved peer VMAC");
        return kDuplicateVmac;
    }
    const HubPeer* holder = peers.FindByVmac(request->GetVMACAddress());
    // A device that returns under its own UUID may keep its VMAC, because holder and reconnecting
    // are then the same entry. Another device asking for that VMAC is refused.
    if (holder != nullptr && holder != reconnecting) {
        BACNET_LOG_ERROR("Hub function rejected a duplicate peer VMAC");
        return kDuplicateVmac;
    }
    // The new entry is built outside the table, so a refusal below leaves no half-filled peer
    // behind.
    HubPeer peer;
    AskPeerIdentity(dataLink, connectionString, connectionStringLength, peer);
    // A UUID is no secret: each peer can read every other's. Another
    // certificate takes a device's place only from a connection that is dead.
    if (reconnecting != nullptr && !SameIdentity(*reconnecting, peer)) {
        // Only one check runs per holder. While it is open, a further claimant is refused at once
        // instead of being queued.
        if (dataLink.FindStaleCheck(&BACnetDataLinkSC::StaleCheck::holder, reconnecting->connectionString) != nullptr) {
            BACNET_LOG_ERROR("Hub function rejected a second claim of a device UUID whose peer is being checked");
            return kDuplicateVmac;
        }
        // Nothing has been changed at this point. Admit reacts to this result by starting the
        // check, and the request is decided later.
        return kCheckingHolder;
    }
    if (reconnecting != nullptr) {
        // The string is copied because removing the peer ends the entry that `reconnecting` points
        // to. That pointer must not be used after the removal.
        const std::string old = reconnecting->connectionString;
        const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
        if (callbacks != nullptr && callbacks->CallbackDisconnectWebsocket != nullptr) {
            callbacks->CallbackDisconnectWebsocket(old.data(), static_cast<std::uint32_t>(old.size()));
        }
        dataLink.RemovePeer(old);
    }
    // The limit is tested after the old entry of a returning device is gone. With a maximum of 10
    // and 10 peers, a returning device brings the count down to 9 and gets in, while a new device
    // is refused.
    if (peers.Size() >= dataLink.maxConnections_) {
        BACNET_LOG_ERROR("Hub function reached the configured maximum peer count");
        return kTableFull;
    }
    peer.connectionString.assign(connection);
    peer.connectionNumber = connectionNumber;
    peer.connectedSince = dataLink.GetCurrentDateTime();
    // UUID and VMAC are the keys for later claims and for routing, so they are copied out of the
    // request, which does not outlive the call.
    std::copy_n(request->GetDeviceUUID(), HubPeer::kUuidLength, peer.uuid.begin());
    std::copy_n(request->GetVMACAddress(), kVmacLength, peer.vmac.begin());
    // SendBroadcast compares this limit with the length of each frame before sending it to the
    // peer.
    peer.maxBvlcLength = request->GetMaximumBVLCLength();
    peer.maxNpduLength = request->GetMaximumNPDULength();
    peer.helloCapabilities = request->GetHelloCapabilities();
    dataLink.AdmitPeer(std::move(peer));
    return kAdmitted;
}

// --- receiving ----------------------------------------------------------------------

bool BACnetSCHubFunctionManager::PassesHeaderChecks(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                    std::uint16_t consumed, std::uint16_t length,
                                                    const std::uint8_t* connectionString,
                                                    std::uint8_t connectionStringLength, const RoleTexts& texts,
                                                    bool& result) {
    // `result` is written only when this function returns false, and it is then the value
    // ProcessIncomingPacket reports. A frame dropped on purpose counts as handled and gives true;
    // a refused one gives the outcome of sending the NAK.
    const auto function = static_cast<unsigned>(message.GetFunction());
    const auto flags = static_cast<unsigned>(message.GetControlFlags());
    // The NAK repeats the function and message id of the refused frame, so the sender can tell
    // which of its messages it concerns.
    const auto nak = [&](std::uint16_t code, const char* details) {
        return Validator::SendBvlcResultNakByHeader(&dataLink, message.GetFunction(), message.GetMessageId(), code,
                                                    details, connectionString, connectionStringLength);
    };
    // Worked out once, because every check below needs it: a broadcast or a response gets no NAK,
    // whatever is wrong with it.
    const bool suppressed = Validator::IsNakSuppressed(&message);
    // The two header faults that a broadcast or a response is dropped for.
    const struct {
        // Both tests run while the table is built, but the loop acts on the first one found. A
        // frame with both faults is therefore reported for its reserved control flags only.
        bool found;
        const char* fault;    // as the Error line names it
        const char* dropped;  // as the FYI line of a silent drop names it
        const char* details;
    } faults[] = {
        {Validator::HasReservedControlBits(&message), "reserved control flags set", "reserved control flags",
         "Reserved control flags shall be zero"},
        {BACnetSCHubConnectorHelpers::HasUnexpectedVirtualAddress(&message), "unexpected Virtual Address",
         "unexpected Virtual Address", "Originating/Destination Virtual Address shall be absent for this function"},
    };
    for (const auto& fault : faults) {
        if (!fault.found) {
            continue;
        }
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "%s received BVLC with %s. function=[%u] controlFlags=[0x%02X]",
                            texts.role, fault.fault, function, flags);
        if (suppressed) {
            BACNET_LOG_FYI_IN("ProcessIncomingPacket",
                              "Silently discarding %s BVLC with %s because it is a broadcast or response message",
                              texts.adjective, fault.dropped);
            result = true;
        } else {
            result = nak(BACnetErrorCode::kHeaderEncodingError, fault.details);
        }
        return false;
    }
    if (Validator::HasDataOptionsOnNonNpdu(&message)) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "%s received BVLC function=[%u] carrying Data Options, which shall be absent for it",
                            texts.role, function);
        // The short circuit matters: for a suppressed message the NAK call is not made and the
        // result is true.
        result = suppressed || nak(BACnetErrorCode::kUnexpectedData, "Data Options shall be absent for this function");
        return false;
    }
    // Applies to functions whose payload has a fixed length. If such a message decodes to 4 octets
    // but 6 arrived, the remaining 2 are refused, not ignored.
    if (BACnetSCHubConnectorHelpers::HasFixedLengthPayload(message.GetFunction()) && consumed < length) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "%s received BVLC with unexpected trailing data: function=[%u] decoded=[%u] buffer=[%u]",
                            texts.role, function, static_cast<unsigned>(consumed), static_cast<unsigned>(length));
        result = suppressed || nak(BACnetErrorCode::kUnexpectedData, "Unexpected trailing data");
        return false;
    }
    std::uint8_t marker = 0;
    std::uint16_t code = 0;
    const char* details = nullptr;
    // A compatibility flag of the data link lets devices connect whose Connect-Request carries no
    // Hello option; the validator is told to accept them.
    const bool acceptWithoutHello = (dataLink.compatibilityFlags_ & BACnetDataLinkSC::kAcceptDeviceWithoutHello) != 0;
    // On failure the validator fills in marker, code and details, which describe the offending
    // option for the NAK. They are of no use when it succeeds.
    if (!Validator::ValidateHeaderOptions(&message, marker, code, details, acceptWithoutHello)) {
        // Neither a broadcast nor a response is ever answered with a NAK.
        if (Validator::IsBroadcastDestination(&message)) {
            BACNET_LOG_FYI_IN("ProcessIncomingPacket",
                              "Silently discarding broadcast BVLC with unsupported MU option, no NAK sent");
            result = true;
        } else if (suppressed) {
            BACNET_LOG_FYI_IN("ProcessIncomingPacket",
                              "Silently discarding %s response BVLC function=[%u] with unacceptable header options, "
                              "no NAK sent",
                              texts.adjective, function);
            result = true;
        } else {
            result = Validator::SendIncomingOptionNAK(&dataLink, &message, connectionString, connectionStringLength,
                                                      marker, code, details);
        }
        return false;
    }
    return true;
}

const BACnetSCBVLL* BACnetSCHubFunctionManager::DecodeAndCheck(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                               std::uint16_t length,
                                                               const std::uint8_t* connectionString,
                                                               std::uint8_t connectionStringLength,
                                                               const RoleTexts& texts, BACnetSCBVLL& header,
                                                               std::unique_ptr<BACnetSCPacket>& packet, bool& result) {
    const BACnetSCBVLL* message = nullptr;
    std::uint16_t consumed = 0;
    // There are two ways to decode: an Encapsulated-NPDU is read only as far as its header, into
    // `header`, and anything else is decoded whole into `packet`. The returned pointer refers to
    // one of these two, so the caller must keep both alive while it uses the message. At least one
    // octet must be present.
    if (octets[0] == BACnetSCBVLL::kEncapsulatedNpdu) {
        consumed = header.Decode(octets, length, nullptr);
        // An Encapsulated-NPDU with nothing behind its header carries no NPDU and is treated as a
        // decode failure.
        message = consumed != 0 && consumed < length ? &header : nullptr;
    } else {
        packet.reset(new (std::nothrow) BACnetSCPacket());
        if (packet != nullptr) {
            packet->SetAllowNpduOnlyDecode(true);
            BACnetStackErrorContainer error;
            consumed = packet->Decode(octets, length, &error);
            message = packet->GetSCBVLL();
        }
    }
    // A frame that cannot be decoded counts as handled, so true is the default. PassesHeaderChecks
    // overwrites it when it refuses a message.
    result = true;
    if (message == nullptr || consumed == 0) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                            "Error occurred when decoding the packet for %s; classifying failure", texts.subject);
        Validator::ClassifyAndSendDecodeFailureNAK(&dataLink, octets, length, connectionString, connectionStringLength);
        return nullptr;
    }
    return PassesHeaderChecks(dataLink, *message, consumed, length, connectionString, connectionStringLength, texts,
                              result)
               ? message
               : nullptr;
}

bool BACnetSCHubFunctionManager::ProcessIncomingPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                       std::uint16_t length, const std::uint8_t* connectionString,
                                                       std::uint8_t connectionStringLength,
                                                       std::uint64_t connectionNumber) {
    // False means that the call itself was unusable or that a step failed. Frames dropped by rule
    // return true, so true does not mean that anything was relayed or answered.
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is NULL or empty");
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR("SourceConnectionString is NULL or empty");
        return false;
    }
    // An Encapsulated-NPDU is read as far as its header, in place: what
    // follows is relayed as it stands and decoded only when the hub
    // processes it. A header that fails a check takes the way of every other
    // message, which is small and decoded whole, to its NAK or drop.
    if (octets[0] == BACnetSCBVLL::kEncapsulatedNpdu) {
        BACnetSCHeaderView view;
        // The view points into `octets`, so this path copies nothing. A header without payload,
        // with reserved flags or with a destination option that must be understood leaves it and
        // is judged by DecodeAndCheck below.
        if (view.Read(octets, length) && view.headerLength < length &&
            (view.controlFlags & BACnetSCHeaderView::kReservedControlFlags) == 0 &&
            !view.mustUnderstandDestinationOption) {
            // The sender is looked up before routing, since Relay needs its VMAC and the local
            // device its Hello capabilities.
            const HubPeer* source =
                FindPeerOfConnection(dataLink, connectionString, connectionStringLength, connectionNumber);
            if (source == nullptr) {
                return DropBeforeConnectRequest(view.function);
            }
            return RouteEncapsulatedNpdu(dataLink, octets, length, connectionString, connectionStringLength, *source,
                                         Addressing{view.originatingVmac, view.destinationVmac});
        }
    }
    BACnetSCBVLL header;
    std::unique_ptr<BACnetSCPacket> packet;
    bool result = true;
    const BACnetSCBVLL* message = DecodeAndCheck(dataLink, octets, length, connectionString, connectionStringLength,
                                                 kHubFunctionTexts, header, packet, result);
    const HubPeer* source = FindPeerOfConnection(dataLink, connectionString, connectionStringLength, connectionNumber);
    if (message == nullptr) {
        // A Connect-Request refused for its form (a device that sends no
        // Hello option, say) leaves a connection that is never admitted: it
        // ends right after its NAK, as any other refused Connect-Request.
        const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
        // An admitted peer that sends a malformed Connect-Request keeps its connection; only an
        // unknown one is closed. The NAK has already gone out inside DecodeAndCheck, so closing
        // comes second.
        if (octets[0] == BACnetSCBVLL::kConnectRequest && source == nullptr && callbacks != nullptr &&
            callbacks->CallbackDisconnectWebsocket != nullptr) {
            callbacks->CallbackDisconnectWebsocket(reinterpret_cast<const char*>(connectionString),
                                                   connectionStringLength);
        }
        return result;
    }
    const std::uint8_t function = message->GetFunction();
    // From here on only a Connect-Request can have a null `source`. The Encapsulated-NPDU case
    // below dereferences it and relies on this check.
    if (source == nullptr && function != BACnetSCBVLL::kConnectRequest) {
        return DropBeforeConnectRequest(function);
    }
    const bool broadcast = Validator::IsBroadcastDestination(message);
    switch (function) {
        case BACnetSCBVLL::kEncapsulatedNpdu:
            // Reached by frames that left the direct path above but passed the full header checks,
            // for instance with an option that the validator accepts.
            return RouteEncapsulatedNpdu(dataLink, octets, length, connectionString, connectionStringLength, *source,
                                         AddressingOf(*message));
        case BACnetSCBVLL::kBvlcResult:
        case BACnetSCBVLL::kAdvertisement:
        case BACnetSCBVLL::kProprietaryMessage: {
            // The hub does not act on these messages itself; it passes them on to the node they
            // address. Broadcasting is allowed for proprietary messages only, so a broadcast
            // result or advertisement ends with the log line.
            bool forwarded = false;
            if (!ForwardBvlcForAnotherNode(dataLink, octets, length, message, source,
                                           function == BACnetSCBVLL::kProprietaryMessage, &forwarded)) {
                return false;
            }
            if (!forwarded) {
                BACNET_LOG_FYI("Hub function ignoring BVLC function=[%u] that is not for another node",
                               static_cast<unsigned>(function));
            }
            return true;
        }
        case BACnetSCBVLL::kAddressResolution:
        case BACnetSCBVLL::kAddressResolutionAck: {
            // Address resolution may be relayed to everyone. One addressed to the hub itself is
            // dropped without an answer, and the result is still true.
            bool forwarded = false;
            if (!ForwardBvlcForAnotherNode(dataLink, octets, length, message, source, true, &forwarded)) {
                BACNET_LOG_ERROR("Failed to relay the hub function control packet to accepted peers");
                return false;
            }
            return true;
        }
        case BACnetSCBVLL::kAdvertisementSolicitation: {
            // A solicitation for another node is passed on and that node answers. One for the hub,
            // or without a destination, is answered here, and a broadcast one is neither relayed
            // nor answered.
            bool forwarded = false;
            if (!ForwardBvlcForAnotherNode(dataLink, octets, length, message, source, false, &forwarded)) {
                return false;
            }
            if (forwarded) {
                return true;
            }
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast AdvertisementSolicitation without sending a response");
                return true;
            }
            return AnswerAdvertisementSolicitation(dataLink, *message, connectionString, connectionStringLength);
        }
        case BACnetSCBVLL::kConnectRequest:
            return Admit(dataLink, *message, octets, length, connectionString, connectionStringLength,
                         connectionNumber);
        case BACnetSCBVLL::kDisconnectRequest:
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast DisconnectRequest without sending a response");
                return true;
            }
            return AnswerDisconnectRequest(dataLink, *message, connectionString, connectionStringLength);
        case BACnetSCBVLL::kHeartbeatRequest:
            if (broadcast) {
                BACNET_LOG_FYI("Ignoring broadcast HeartbeatRequest without sending a response");
                return true;
            }
            // The answer takes the id of the request, so the sender can match the two. A failed
            // allocation is caught inside SendControlMessage.
            return SendControlMessage(dataLink, new (std::nothrow) BACnetSCHeartbeatACK(), message->GetMessageId(),
                                      connectionString, connectionStringLength);
        case BACnetSCBVLL::kDisconnectAck:
            if (TakeDisconnectAck(dataLink, *message, connectionString, connectionStringLength)) {
                return true;
            }
            // An acknowledgement the hub did not wait for goes on to the log line in the default
            // case. The function test in the next case keeps it from being taken for a heartbeat
            // answer on the way.
            [[fallthrough]];
        case BACnetSCBVLL::kHeartbeatAck:
            if (function == BACnetSCBVLL::kHeartbeatAck &&
                TakeHeartbeatAck(dataLink, *message, connectionString, connectionStringLength)) {
                return true;
            }
            [[fallthrough]];
        default:
            BACNET_LOG_FYI("Hub function ignoring unsupported BVLL function type=[%u]", static_cast<unsigned>(function));
            return true;
    }
}

bool BACnetSCHubFunctionManager::AnswerDisconnectRequest(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                         const std::uint8_t* connectionString,
                                                         std::uint8_t connectionStringLength) {
    const std::string_view connection = AsView(connectionString, connectionStringLength);
    // The peer leaves the table first, so nothing more is relayed to it. The ACK can still be
    // sent, because it is addressed by connection string and needs no table entry.
    RemovePeer(dataLink, connectionString, connectionStringLength);
    // A request that crosses the hub's own answers it.
    std::erase_if(dataLink.askedPeers_,
                  [&](const BACnetDataLinkSC::AskedPeer& asked) { return asked.connectionString == connection; });
    const bool sent = SendControlMessage(dataLink, new (std::nothrow) BACnetSCDisconnectACK(), message.GetMessageId(),
                                         connectionString, connectionStringLength);
    // Called even if the ACK could not be sent, so a failed send does not keep the hub from ending
    // the connection.
    dataLink.CloseWhenLeft(connection);
    return sent;
}

bool BACnetSCHubFunctionManager::TakeDisconnectAck(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                   const std::uint8_t* connectionString,
                                                   std::uint8_t connectionStringLength) {
    const std::string_view connection = AsView(connectionString, connectionStringLength);
    using Asked = BACnetDataLinkSC::AskedPeer;
    // The entry is used up by the match. A second ACK with the same id returns false and is only
    // logged.
    if (!TakeAnswered(dataLink.askedPeers_, &Asked::connectionString, &Asked::messageId, connection,
                      message.GetMessageId())) {
        return false;
    }
    RemovePeer(dataLink, connectionString, connectionStringLength);
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (callbacks != nullptr && callbacks->CallbackDisconnectWebsocket != nullptr) {
        callbacks->CallbackDisconnectWebsocket(connection.data(), connectionStringLength);
    }
    return true;
}

bool BACnetSCHubFunctionManager::DropBeforeConnectRequest(std::uint8_t function) {
    BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                        "Discarding hub-function BVLC function=[%u] from a connection that has not completed "
                        "Connect-Request (#2591)",
                        static_cast<unsigned>(function));
    // True, because the frame is dealt with by dropping it; the sender gets no NAK.
    return true;
}

BACnetSCHubFunctionManager::Addressing BACnetSCHubFunctionManager::AddressingOf(const BACnetSCBVLL& message) {
    // The addresses are pointers into the message, null when absent, so the result must not be
    // kept longer than the message.
    return Addressing{message.GetOriginatingVirtualAddress(), message.GetDestinationVirtualAddress()};
}

bool BACnetSCHubFunctionManager::RouteEncapsulatedNpdu(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                       std::uint16_t length, const std::uint8_t* connectionString,
                                                       std::uint8_t connectionStringLength, const HubPeer& source,
                                                       const Addressing& addressing) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("ProcessIncomingPacket");
    // A peer may send only under its own VMAC, otherwise receivers would answer the wrong node.
    // Leaving the address out is allowed, as Relay then adds the sender's VMAC from the table.
    if (addressing.origin != nullptr && !SameVmac(addressing.origin, source.vmac.data())) {
        BACNET_LOG_ERROR_AT(site, "Discarding hub-function Encapsulated-NPDU: Originating-Virtual-Address is not the "
                                  "connection peer's VMAC (#344)");
        return true;
    }
    bool local = true;
    // Relaying comes before local processing, and a failed relay ends the call, so the hub's own
    // device does not see that frame.
    if (!Relay(dataLink, octets, length, &source, addressing, local)) {
        BACNET_LOG_ERROR_AT(site, "Failed to relay the hub function packet to accepted peers");
        return false;
    }
    // A broadcast is both relayed and processed here, a frame for the hub or without a destination
    // only processed, and a frame for another node only relayed, which gives true without local
    // work.
    return !local || ProcessLocally(dataLink, octets, length, connectionString, connectionStringLength,
                                    source.vmac.data(), source.helloCapabilities, kHubFunctionTexts);
}

bool BACnetSCHubFunctionManager::AnswerAdvertisementSolicitation(BACnetDataLinkSC& dataLink,
                                                                 const BACnetSCBVLL& message,
                                                                 const std::uint8_t* connectionString,
                                                                 std::uint8_t connectionStringLength) {
    auto* advertisement = new (std::nothrow) BACnetSCAdvertisement();
    // Until the properties are set the object belongs to this function, which deletes it on
    // failure; deleting null does nothing. SendControlMessage takes it over afterwards.
    if (advertisement == nullptr ||
        !advertisement->SetAdvertisementProperties(dataLink.hubConnector_.GetHubConnectionStatus(),
                                                   dataLink.directConnectAcceptEnable_ ? 1 : 0,
                                                   GetAcceptedBvlcLength(dataLink), GetAcceptedNpduLength(dataLink))) {
        delete advertisement;
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Failed to populate Advertisement");
        return false;
    }
    return SendControlMessage(dataLink, advertisement, message.GetMessageId(), connectionString,
                              connectionStringLength);
}

bool BACnetSCHubFunctionManager::Admit(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                       const std::uint8_t* octets, std::uint16_t length,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       std::uint64_t connectionNumber) {
    if (Validator::IsBroadcastDestination(&message)) {
        BACNET_LOG_FYI_IN("ProcessIncomingPacket", "Ignoring broadcast ConnectRequest without sending a response");
        return true;
    }
    // While the hub is leaving, new nodes get neither an accept nor a NAK, and the peer table
    // stays as it is.
    if (dataLink.leaving_) {
        BACNET_LOG_FYI_IN("ProcessIncomingPacket", "Ignoring a ConnectRequest while the hub function is leaving");
        return true;
    }
    // The cast gives null for any other message type. UpsertPeer turns that into
    // kInvalidParameters, so `request` is known to be set in the branches after that result.
    const auto* request = dynamic_cast<const BACnetSCConnectRequest*>(&message);
    const std::uint8_t result =
        UpsertPeer(dataLink, connectionString, connectionStringLength, request, connectionNumber);
    // The repeated request gets no answer, and the connection, along with any peer entry or open
    // check, stays untouched.
    if (result == kAlreadyConnected) {
        return true;
    }
    if (result == kInvalidParameters) {
        return false;
    }
    if (result == kTableFull || result == kDuplicateVmac) {
        return RefuseConnectRequest(dataLink, result, message.GetMessageId(), connectionString, connectionStringLength);
    }
    // The claimant hears nothing for now. Its answer comes when the holder replies or when the
    // check runs out.
    if (result == kCheckingHolder) {
        return StartStaleCheck(dataLink, *request, octets, length, connectionString, connectionStringLength,
                               connectionNumber);
    }
    auto* accept = new (std::nothrow) BACnetSCConnectAccept();
    // The accept states the hub's own VMAC and UUID together with the lengths it takes, the same
    // figures that an Advertisement gives.
    if (accept == nullptr ||
        !accept->SetConnectionProperties(dataLink.vmac_.data(), kVmacLength, dataLink.uuid_.data(),
                                         BACnetDataLinkSC::kUuidLength, GetAcceptedBvlcLength(dataLink),
                                         GetAcceptedNpduLength(dataLink), dataLink.helloCapabilities_)) {
        delete accept;
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Failed to populate ConnectAccept");
        return false;
    }
    // A node that sent no Hello may refuse any option it does not know,
    // even one it could ignore: its Connect-Accept carries none.
    const auto options = request->GetDestinationOptions();
    if (std::none_of(options.begin(), options.end(),
                     [](const BACnetSCHeaderOption& option) { return option.IsHelloOption(); })) {
        accept->RemoveDestinationOptionsOfType(BACnetSCHeaderOption::kTypeHello);
    }
    return SendControlMessage(dataLink, accept, message.GetMessageId(), connectionString, connectionStringLength);
}

bool BACnetSCHubFunctionManager::RefuseConnectRequest(BACnetDataLinkSC& dataLink, std::uint8_t result,
                                                      std::uint16_t messageId, const std::uint8_t* connectionString,
                                                      std::uint8_t connectionStringLength) {
    auto* nak = new (std::nothrow) BACnetSCBVLCResult();
    bool sent = false;
    // Without memory for the NAK the connection is still closed below; the sender then learns of
    // the refusal only by losing its connection.
    if (nak == nullptr) {
        BACNET_LOG_ERROR_IN("ProcessIncomingPacket", "Out of memory when creating BVLCResult NAK");
    } else {
        // A full table has its own error. Every other result passed in is reported as a duplicate
        // VMAC, which includes a UUID claim that was turned down.
        if (result == kTableFull) {
            static constexpr char kFull[] = "Hub function peer table full";
            // The text is sent with an explicit length and without its terminating zero: sizeof
            // gives 29 here, and 28 characters go out.
            nak->SetNak(BACnetSCBVLL::kConnectRequest, 0, BACnetErrorClass::kResources,
                        BACnetErrorCode::kNoSpaceToAddListElement, kFull, sizeof kFull - 1);
        } else {
            static constexpr char kDuplicate[] = "Hub function duplicate VMAC";
            nak->SetNak(BACnetSCBVLL::kConnectRequest, 0, BACnetErrorClass::kCommunication,
                        BACnetErrorCode::kNodeDuplicateVmac, kDuplicate, sizeof kDuplicate - 1);
        }
        sent = SendControlMessage(dataLink, nak, messageId, connectionString, connectionStringLength);
    }
    // The cleanup follows the NAK, because closing the WebSocket first would leave no connection
    // to send it on.
    RemovePeer(dataLink, connectionString, connectionStringLength);
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    if (callbacks != nullptr && callbacks->CallbackDisconnectWebsocket != nullptr) {
        callbacks->CallbackDisconnectWebsocket(reinterpret_cast<const char*>(connectionString), connectionStringLength);
    }
    return sent;
}

// --- a device UUID claimed from another certificate ----------------------------------

bool BACnetSCHubFunctionManager::StartStaleCheck(BACnetDataLinkSC& dataLink, const BACnetSCConnectRequest& request,
                                                 const std::uint8_t* octets, std::uint16_t length,
                                                 const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength, std::uint64_t connectionNumber) {
    // The holder is looked up again, as UpsertPeer returns only a code. Without a holder there is
    // nobody to ask, and the call fails.
    const HubPeer* holder = dataLink.peers_.FindByUuid(request.GetDeviceUUID());
    if (holder == nullptr || octets == nullptr) {
        return false;
    }
    // The check outlives this call, so it keeps its own copies of both connection strings and of
    // the whole request. The caller's buffer and the holder's table entry may both be gone by the
    // time it is decided.
    BACnetDataLinkSC::StaleCheck check;
    check.claimant.assign(AsView(connectionString, connectionStringLength));
    check.claimantNumber = connectionNumber;
    check.holder = holder->connectionString;
    // Two ids serve two purposes: the heartbeat id recognises the holder's answer, and the request
    // id goes into the NAK for the claimant if the holder turns out to be alive.
    check.heartbeatId = dataLink.TakeMessageId();
    check.requestId = request.GetMessageId();
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    // The deadline is the first second at which the check is due. If the clock read 1000 and the
    // limit were 10 seconds, the check would still wait at 1009 and be due at 1010.
    check.deadline = now + BACnetDataLinkSC::kStaleCheckSeconds;
    check.request.assign(octets, octets + length);
    BACNET_LOG_FYI_IN("ProcessIncomingPacket",
                      "Hub function asks the peer of a device UUID whether it is alive: a connection with another "
                      "certificate claims that UUID");
    // A failed send leaves the answer to the time limit.
    SendControlMessage(dataLink, new (std::nothrow) BACnetSCHeartbeatRequest(), check.heartbeatId,
                       reinterpret_cast<const std::uint8_t*>(check.holder.data()),
                       static_cast<std::uint8_t>(check.holder.size()));
    // Stored after the send, because the move takes the holder string out of `check` and the send
    // still reads it.
    dataLink.staleChecks_.push_back(std::move(check));
    return true;
}

bool BACnetSCHubFunctionManager::TakeHeartbeatAck(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                  const std::uint8_t* connectionString,
                                                  std::uint8_t connectionStringLength) {
    using Check = BACnetDataLinkSC::StaleCheck;
    // A match proves that the holder is alive: the answer came on its connection and carries the
    // id of the heartbeat sent for this check. Any other heartbeat answer returns false and ends
    // up in the log.
    const std::optional<Check> check =
        TakeAnswered(dataLink.staleChecks_, &Check::holder, &Check::heartbeatId,
                     AsView(connectionString, connectionStringLength), message.GetMessageId());
    if (!check) {
        return false;
    }
    BACNET_LOG_ERROR_IN("ProcessIncomingPacket",
                        "Hub function rejected a Connect-Request with the device UUID of a connected peer that "
                        "presented another certificate and answers");
    // The NAK goes to the claimant, not to the connection the answer came from. The holder stays
    // in the table unchanged. The result is not used, since the heartbeat answer itself has been
    // dealt with either way.
    RefuseConnectRequest(dataLink, kDuplicateVmac, check->requestId,
                         reinterpret_cast<const std::uint8_t*>(check->claimant.data()),
                         static_cast<std::uint8_t>(check->claimant.size()));
    return true;
}

void BACnetSCHubFunctionManager::ResolveStaleChecks(BACnetDataLinkSC& dataLink, std::uint64_t now) {
    if (dataLink.staleChecks_.empty()) {
        return;
    }
    // Due checks are collected first and handled after they have left the list. Replaying a
    // request while its check was still listed would make UpsertPeer ignore it as undecided, and a
    // replay can also add a new check to the same list.
    std::vector<BACnetDataLinkSC::StaleCheck> due;
    std::erase_if(dataLink.staleChecks_, [&](BACnetDataLinkSC::StaleCheck& check) {
        // A check also falls due before its deadline if the holder has gone by itself in the
        // meantime.
        const bool holderLives = dataLink.peers_.FindByConnectionString(check.holder) != nullptr;
        if (holderLives && now < check.deadline) {
            return false;
        }
        due.push_back(std::move(check));
        return true;
    });
    const BACnetStackCallbackTable* callbacks = dataLink.callbacks_;
    for (const BACnetDataLinkSC::StaleCheck& check : due) {
        // The WebSocket is closed only if the holder was still in the table. If it left earlier,
        // there is nothing to close and the request is simply replayed.
        if (dataLink.RemovePeer(check.holder)) {
            BACNET_LOG_FYI(
                "Hub function closes the connection of a peer that did not answer its Heartbeat-Request: "
                "another connection claims its device UUID");
            if (callbacks != nullptr && callbacks->CallbackDisconnectWebsocket != nullptr) {
                callbacks->CallbackDisconnectWebsocket(check.holder.data(),
                                                       static_cast<std::uint32_t>(check.holder.size()));
            }
        }
        // The request is taken again, as if it came now.
        ProcessIncomingPacket(dataLink, check.request.data(), static_cast<std::uint16_t>(check.request.size()),
                              reinterpret_cast<const std::uint8_t*>(check.claimant.data()),
                              static_cast<std::uint8_t>(check.claimant.size()), check.claimantNumber);
    }
}

// --- relaying -------------------------------------------------------------------------

bool BACnetSCHubFunctionManager::RelayEncapsulatedPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                         std::uint16_t length, const std::uint8_t* connectionString,
                                                         std::uint8_t connectionStringLength,
                                                         const BACnetSCBVLL* message, bool* shouldProcessLocally) {
    // The flag is set to true before the other arguments are checked, so a caller that ignores a
    // failed relay still finds a defined value in it.
    if (shouldProcessLocally == nullptr) {
        BACNET_LOG_ERROR("shouldProcessLocally does not exist");
        return false;
    }
    *shouldProcessLocally = true;
    if (octets == nullptr || length == 0 || connectionString == nullptr || connectionStringLength == 0 ||
        message == nullptr) {
        BACNET_LOG_ERROR("Invalid hub relay parameters");
        return false;
    }
    // An unknown connection gives a null source. Relay then sends a broadcast on without adding an
    // originating address and discards a unicast for another node.
    return Relay(dataLink, octets, length, FindPeerByConnectionString(dataLink, connectionString, connectionStringLength),
                 AddressingOf(*message), *shouldProcessLocally);
}

bool BACnetSCHubFunctionManager::Relay(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                       const HubPeer* source, const Addressing& addressing,
                                       bool& shouldProcessLocally) {
    // The destination decides: none or the hub's VMAC means local only, the broadcast address
    // means relay and local, and any other address means relay only. The return value is about
    // failures; a frame dropped for want of a target still gives true.
    shouldProcessLocally = true;
    const std::uint8_t* destination = addressing.destination;
    if (destination == nullptr) {
        return true;
    }
    const std::uint8_t* origin = addressing.origin;
    const BACnetLogSite site = BACNET_LOG_SITE_IN("RelayEncapsulatedPacket");
    if (Validator::IsBroadcastVmac(destination)) {
        // The sender's VMAC goes into the header, once for every receiver.
        const std::uint8_t* relayed = octets;
        std::uint16_t relayedLength = length;
        // A frame that already names its origin goes out unchanged. Otherwise a copy with the
        // sender's VMAC is needed, as receivers see only the hub's connection and could not tell
        // who sent it.
        if (origin == nullptr && source != nullptr) {
            // The upper bound keeps the new length within 16 bits: 65529 + 6 is 65535 and fits,
            // while 65530 + 6 would wrap to 0.
            std::uint8_t* spliced =
                length >= kHeaderLength && length <= 0xFFFF - kVmacLength ? dataLink.RelayBuffer(length + kVmacLength)
                                                                          : nullptr;
            if (spliced == nullptr) {
                BACNET_LOG_ERROR_AT(site, "Failed to add a missing originating virtual address before forwarding the "
                                          "hub function packet");
                return false;
            }
            // The fixed header comes first, then the inserted address, then the rest. The
            // broadcast destination thus ends up behind the originating address, as the header
            // order requires, and stays in the frame. A frame of 30 octets becomes 36.
            std::memcpy(spliced, octets, kHeaderLength);
            spliced[1] = static_cast<std::uint8_t>(spliced[1] | BACnetSCBVLL::kFlagOriginatingVmac);
            std::memcpy(spliced + kHeaderLength, source->vmac.data(), kVmacLength);
            std::memcpy(spliced + kHeaderLength + kVmacLength, octets + kHeaderLength, length - kHeaderLength);
            relayed = spliced;
            relayedLength = static_cast<std::uint16_t>(length + kVmacLength);
        }
        // The sender is left out as `source`, so it does not get its own broadcast back. Single
        // failures are logged inside and do not change the result.
        SendBroadcast(dataLink, relayed, relayedLength, source, site,
                      "Failed to relay the hub function broadcast packet to one accepted peer; continuing with "
                      "remaining peers");
        return true;
    }
    if (SameVmac(destination, dataLink.vmac_.data())) {
        return true;
    }
    // From here on the frame belongs to another node, so the hub's device must not process it even
    // when it is dropped below.
    shouldProcessLocally = false;
    const HubPeer* target = dataLink.peers_.FindByVmac(destination);
    // An unknown destination is dropped quietly, and a frame addressed to its own sender is not
    // sent back.
    if (target == nullptr || target == source) {
        return true;
    }
    if (source == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Hub function unicast relay without a registered source peer; discarded");
        return true;
    }
    // Destination VMAC out, the sender's VMAC in; options and payload as they came.
    const std::uint16_t header = static_cast<std::uint16_t>(kHeaderLength + kVmacLength + (origin != nullptr ? kVmacLength : 0));
    // `header` counts the fixed part, the destination address and, if present, the originating
    // address: 10 or 16 octets. The check keeps the subtraction below from going negative.
    if (length < header) {
        BACNET_LOG_ERROR_AT(site, "Failed to rewrite the hub function unicast relay header");
        return false;
    }
    // The new header holds the fixed part and one address, 10 octets. A frame of 30 octets with
    // both addresses becomes 30 - 16 + 10 = 24; without an originating address it stays at 30, as
    // one address replaces the other.
    const auto rewrittenLength = static_cast<std::uint16_t>(length - header + kHeaderLength + kVmacLength);
    std::uint8_t* rewritten = dataLink.RelayBuffer(rewrittenLength);
    if (rewritten == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Failed to rewrite the hub function unicast relay header");
        return false;
    }
    std::memcpy(rewritten, octets, kHeaderLength);
    // The flags must match the addresses that follow, or the receiver would read payload as an
    // address. The destination is left out because the frame goes straight to the node it names.
    rewritten[1] = static_cast<std::uint8_t>((rewritten[1] & ~BACnetSCBVLL::kFlagDestinationVmac) |
                                             BACnetSCBVLL::kFlagOriginatingVmac);
    // The address comes from the peer table, so the receiver sees the VMAC under which the sender
    // was admitted, whether or not the frame carried one.
    std::memcpy(rewritten + kHeaderLength, source->vmac.data(), kVmacLength);
    std::memcpy(rewritten + kHeaderLength + kVmacLength, octets + header, length - header);
    return SendForwardedPacket(dataLink, rewritten, rewrittenLength, *target);
}

bool BACnetSCHubFunctionManager::ForwardBvlcForAnotherNode(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                           std::uint16_t length, const BACnetSCBVLL* message,
                                                           const HubPeer* source, bool allowBroadcast,
                                                           bool* forwarded) {
    if (forwarded == nullptr || message == nullptr) {
        return false;
    }
    *forwarded = false;
    const std::uint8_t* destination = message->GetDestinationVirtualAddress();
    // These are the cases in which the message is not for another node: no destination, the hub's
    // own VMAC, or a broadcast of a kind that must not be spread. `forwarded` stays false, and the
    // caller decides what to do.
    if (destination == nullptr || SameVmac(destination, dataLink.vmac_.data()) ||
        (!allowBroadcast && Validator::IsBroadcastVmac(destination))) {
        return true;
    }
    *forwarded = true;
    const std::uint8_t* origin = message->GetOriginatingVirtualAddress();
    // `forwarded` is already true when a wrong origin is found, so the caller does not treat the
    // discarded message as one for the hub.
    if (source == nullptr || (origin != nullptr && !SameVmac(origin, source->vmac.data()))) {
        BACNET_LOG_ERROR("Discarding hub-function BVLC function=[%u]: Originating-Virtual-Address is not the "
                         "connection peer's VMAC (#344, #2583)",
                         static_cast<unsigned>(message->GetFunction()));
        return true;
    }
    // Relay's local flag has no use here: a broadcast message of these kinds is relayed, but the
    // hub's own device does not process it.
    bool ignored = false;
    if (!Relay(dataLink, octets, length, source, AddressingOf(*message), ignored)) {
        BACNET_LOG_ERROR("Failed to relay the hub function BVLC function=[%u]",
                         static_cast<unsigned>(message->GetFunction()));
        return false;
    }
    return true;
}

// --- the hub's own device -------------------------------------------------------------

bool BACnetSCHubFunctionManager::ProcessLocally(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                                std::uint16_t length, const std::uint8_t* connectionString,
                                                std::uint8_t connectionStringLength, const std::uint8_t* sourceVmac,
                                                std::uint8_t sourceHello, const RoleTexts& texts) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("ProcessIncomingPacket");
    const auto classify = [&] {
        Validator::ClassifyAndSendDecodeFailureNAK(&dataLink, octets, length, connectionString,
                                                   connectionStringLength);
        return true;
    };
    BACnetSCPacket packet;
    // Allows a packet whose NPDU is readable but whose APDU is not. Such a packet is picked out
    // near the end by IsNpduOnly and goes to ProcessUndecodedAPDU.
    packet.SetAllowNpduOnlyDecode(true);
    BACnetStackErrorContainer error;
    if (packet.Decode(octets, length, &error) == 0) {
        // Without a BVLL message the frame itself is malformed, and the validator decides on a
        // NAK. With one, only its content is bad, and it is dropped without an answer at this
        // level.
        if (packet.GetSCBVLL() == nullptr) {
            BACNET_LOG_ERROR_AT(site, "Error occurred when decoding the packet for %s; classifying failure",
                                texts.subject);
            return classify();
        }
        // The message itself is sound; what it carries is not an NPDU.
        BACNET_LOG_ERROR_AT(site, "Dropping an Encapsulated-NPDU for %s whose NPDU cannot be decoded", texts.device);
        return true;
    }
    BACnetSCBVLL& message = *packet.GetSCBVLL();
    BACnetSCPacket response;
    response.SetSCBVLLAndTakeControl(new (std::nothrow) BACnetSCEncapsulatedNPDU());
    const std::uint16_t apduOffset = packet.GetDecodedNPDULength();
    // The offset tells where the NPDU ended. In a frame of 50 octets an offset of 20 leaves an
    // APDU of 30; an offset of 0 or 50 means that there is none, and pointer and length become
    // null and 0.
    const bool hasApdu = apduOffset != 0 && apduOffset < length;
    const std::uint8_t* apdu = hasApdu ? octets + apduOffset : nullptr;
    const auto apduLength = static_cast<std::uint16_t>(hasApdu ? length - apduOffset : 0);
    // Done before the network layer sees the packet; which data options remain depends on the
    // capabilities the sending peer gave in its Hello.
    Validator::StripRelayedDataOptions(&message, packet.GetNPDU(), sourceHello);

    BACnetNetworkParameters networkParameters;
    networkParameters.SetConnectionString(connectionString, connectionStringLength);
    networkParameters.SetNetworkType(BACnetStackNetworkType::kSC);
    dataLink.SetIngressNetworkParameters(networkParameters);
    if (sourceVmac != nullptr) {
        networkParameters.SetMacAddress(sourceVmac, kVmacLength);
        const std::uint8_t* origin = message.GetOriginatingVirtualAddress();
        // An originating address in the message names the sender. If it is absent, the VMAC of the
        // connection's peer stands in, so the layers above get a source address either way.
        const std::uint8_t* sender = origin != nullptr ? origin : sourceVmac;
        networkParameters.SetOriginatingVirtualAddress(sender, kVmacLength);
        networkParameters.SetSourceAddress(sender, kVmacLength);
    }
    networkParameters.SetMessageId(message.GetMessageId());
    // A message to everyone is a broadcast for the layers above, which never
    // answer a confirmed request sent to everyone.
    const bool broadcast = Validator::IsBroadcastDestination(&message);
    networkParameters.SetBroadcast(broadcast);

    BACnetNetworkLayer* networkLayer = dataLink.networkLayer_;
    if (networkLayer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Error occurred when processing the NPDU for %s", texts.subject);
        return false;
    }
    // Decoding may have left entries in the container. They are cleared so that the reject test
    // below looks only at what the network layer reports.
    error.Clear();
    const std::uint8_t processed =
        networkLayer->ProcessNPDUOnly(&packet, &networkParameters, &response, &error, apdu, apduLength);
    if (processed == BACnetNetworkLayer::kFailed) {
        // A failure can still have an answer: the network layer may have prepared a reject message
        // in `response`. Only a failure without one is reported as an error.
        if (!networkLayer->HasRejectMessageResponse(&error, &response)) {
            BACNET_LOG_ERROR_AT(site, "Error occurred when processing the NPDU for %s", texts.subject);
            return false;
        }
        // For a broadcast the reject is held back and the frame still counts as handled.
        if (!broadcast && !dataLink.ProcessOutgoingPacket(nullptr, &networkParameters, &response)) {
            BACNET_LOG_ERROR_AT(site, "Failed to send the Reject-Message-To-Network");
            return false;
        }
        return true;
    }
    // The network layer has finished with the message, so there is no APDU to pass on and nothing
    // to send here.
    if (processed == BACnetNetworkLayer::kHandled) {
        return true;
    }
    if (packet.GetNPDU().IsNetworkLayerMessage()) {
        // Only a message that was answered has a response to send.
        if (response.IsValid() && !dataLink.ProcessOutgoingPacket(nullptr, &networkParameters, &response)) {
            BACNET_LOG_ERROR_AT(site, "Failed to send %s network-layer response", texts.subject);
            return false;
        }
        return true;
    }
    const std::span<const BACnetSCHeaderOption> dataOptions = std::as_const(message).GetDataOptions();
    // Tested before the normal route, because ProcessAPDU is meant for a packet whose APDU was
    // decoded. The raw APDU octets go along, as the packet holds no decoded form of them.
    if (packet.IsNpduOnly()) {
        // Answered, if at all, as BACnet answers a malformed request: the
        // message is sound at its own level.
        return dataLink.ProcessUndecodedAPDU(&packet, apdu, apduLength, &networkParameters, &response, dataOptions,
                                             BACnetStackConstants::kRequestFromPeer);
    }
    return dataLink.ProcessAPDU(&packet, &networkParameters, &response, dataOptions,
                                BACnetStackConstants::kRequestFromPeer);
}

}  // namespace ZyrBACnetStack
