/*
 * Keeps the bookkeeping of one initiated WebSocket link and performs no input or output itself.
 * Each checked setter tests its argument against the highest constant of its group, or against the
 * expected lengths, before it stores anything. The fields are independent except that reaching
 * Connected also clears the attempt counter. ResetConnectionState prepares the same link for
 * another try, while Reset forgets the peer and the URI as well.
 */
#include "stack/sc/BACnetSCWebsocket.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCCommon.h"

#include <algorithm>
#include <cstring>

namespace ZyrBACnetStack {

bool BACnetSCWebsocket::SetWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR("WebsocketUri is an empty string");
        return false;
    }
    // The scheme is checked before the assignment, so a refused URI leaves the earlier one in
    // place.
    if (!BACnetSCCommon::IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR("WebsocketUri must use the wss scheme");
        return false;
    }
    // Copied by length, so the input needs no terminating null.
    uri_.assign(reinterpret_cast<const char*>(uri), length);
    return true;
}

bool BACnetSCWebsocket::HasUri(const std::uint8_t* uri, std::uint16_t length) const {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid websocketUri, cannot be empty");
        return false;
    }
    return uri_.size() == length && std::memcmp(uri_.data(), uri, length) == 0;
}

bool BACnetSCWebsocket::SetStatus(std::uint8_t status) {
    if (status > kStatusError) {
        BACNET_LOG_ERROR("Invalid status=[%u]", static_cast<unsigned>(status));
        return false;
    }
    status_ = status;
    return true;
}

bool BACnetSCWebsocket::SetInitiatingPeerConnectionState(std::uint8_t state) {
    if (state > kDisconnecting) {
        BACNET_LOG_ERROR("Invalid initiatingPeerConnectionState=[%u]", static_cast<unsigned>(state));
        return false;
    }
    state_ = state;
    // Only Connected clears the counter. With three failed attempts counted, moving to awaiting
    // accept keeps 3, and moving on to Connected makes it 0.
    if (state == kConnected) {
        attempts_ = 0;
    }
    return true;
}

bool BACnetSCWebsocket::SetConnectRequestStatus(std::uint8_t status) {
    if (status > kRequestDuplicateVmac) {
        BACNET_LOG_ERROR("Invalid connectRequestStatus=[%u]", static_cast<unsigned>(status));
        return false;
    }
    connectRequestStatus_ = status;
    return true;
}

bool BACnetSCWebsocket::SetDisconnectRequestStatus(std::uint8_t status) {
    if (status > kDisconnectRefused) {
        BACNET_LOG_ERROR("Invalid disconnectRequestStatus=[%u]", static_cast<unsigned>(status));
        return false;
    }
    disconnectRequestStatus_ = status;
    return true;
}

bool BACnetSCWebsocket::SetConnectionProperties(const std::uint8_t* vmac, std::uint8_t vmacLength,
                                                const std::uint8_t* uuid, std::uint8_t uuidLength,
                                                std::uint16_t maximumBvlcLength, std::uint16_t maximumNpduLength,
                                                std::uint8_t helloCapabilities) {
    // The first failing check picks the text, so a missing VMAC is reported even if the UUID is
    // wrong too. Both identifiers are checked before either is copied, so the record never mixes
    // two peers.
    const char* refused = vmac == nullptr || vmacLength == 0   ? "The VMAC from the ConnectAccept does not exist"
                          : vmacLength != kVmacLength          ? "The VMAC from the ConnectAccept has an invalid length"
                          : uuid == nullptr || uuidLength == 0 ? "The UUID from the ConnectAccept does not exist"
                          : uuidLength != kUuidLength          ? "The UUID from the ConnectAccept has an invalid length"
                                                               : nullptr;
    if (refused != nullptr) {
        BACNET_LOG_ERROR("%s", refused);
        return false;
    }
    // The fixed lengths are safe to copy because the checks above have matched them to the array
    // sizes.
    std::copy_n(vmac, kVmacLength, peerVmac_.begin());
    std::copy_n(uuid, kUuidLength, peerUuid_.begin());
    peerMaximumBvlcLength_ = maximumBvlcLength;
    peerMaximumNpduLength_ = maximumNpduLength;
    peerHelloCapabilities_ = helloCapabilities;
    return true;
}

bool BACnetSCWebsocket::SetAdvertisedPeerStatus(std::uint8_t hubConnectionStatus, std::uint8_t acceptDirectConnections,
                                                std::uint16_t maximumBvlcLength, std::uint16_t maximumNpduLength) {
    // Both status values are checked before the first assignment, so a bad second value does not
    // leave the first one stored.
    if (hubConnectionStatus > 2) {
        BACNET_LOG_ERROR("Invalid peerHubConnectionStatus from the Advertisement");
        return false;
    }
    if (acceptDirectConnections > 1) {
        BACNET_LOG_ERROR("Invalid peerAcceptDirectConnections from the Advertisement");
        return false;
    }
    advertisedHubConnectionStatus_ = hubConnectionStatus;
    advertisedAcceptDirectConnections_ = acceptDirectConnections;
    peerMaximumBvlcLength_ = maximumBvlcLength;
    peerMaximumNpduLength_ = maximumNpduLength;
    return true;
}

void BACnetSCWebsocket::IncrementConnectionAttempts() {
    // The counter is one octet: another increment at 255 would wrap to 0 and make a long run of
    // failures look like a fresh start.
    if (attempts_ < kMaxAttempts) {
        ++attempts_;
    }
}

// Assigns the fields directly instead of through the setters, so the attempt counter is not
// involved and nothing can be refused.
void BACnetSCWebsocket::ResetConnectionState() {
    status_ = kStatusIdle;
    errorCode_ = 0;
    state_ = kIdle;
    connectRequestStatus_ = kRequestNone;
    disconnectRequestStatus_ = kDisconnectNone;
    receivedDisconnectRequestId_ = 0;
}

// Assigning a default-constructed record also covers fields added later, provided they have
// initialisers in the class.
void BACnetSCWebsocket::Reset() {
    *this = BACnetSCWebsocket();
}

}  // namespace ZyrBACnetStack
