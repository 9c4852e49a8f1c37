#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The record of one WebSocket link that this node initiates: its URI (also
// the connection string towards the host), what the peer told about itself,
// the transport status the host reports and the state of the initiating
// peer connection. Setters check their values; a refusal is logged and
// changes nothing. Nothing here is reported to the host: the owner's
// reporting setters do that.
class BACnetSCWebsocket {
    BACNET_LOG_CLASS(BACnetSCWebsocket)
public:
    static constexpr std::uint8_t kVmacLength = 6;
    static constexpr std::uint8_t kUuidLength = 16;

    // WebSocket status, as the host reports it (1 is set by the dialling side).
    static constexpr std::uint8_t kStatusIdle = 0;
    static constexpr std::uint8_t kStatusConnecting = 1;
    static constexpr std::uint8_t kStatusConnected = 2;
    static constexpr std::uint8_t kStatusDisconnected = 3;
    static constexpr std::uint8_t kStatusError = 4;

    // Initiating peer connection states.
    static constexpr std::uint8_t kIdle = 0;
    static constexpr std::uint8_t kAwaitingWebsocket = 1;
    static constexpr std::uint8_t kAwaitingAccept = 2;
    static constexpr std::uint8_t kConnected = 3;
    static constexpr std::uint8_t kDisconnecting = 4;

    // Connect-Request statuses.
    static constexpr std::uint8_t kRequestNone = 0;
    static constexpr std::uint8_t kRequestSent = 1;
    static constexpr std::uint8_t kRequestAccepted = 2;
    static constexpr std::uint8_t kRequestRefused = 3;
    static constexpr std::uint8_t kRequestDuplicateVmac = 4;

    // Disconnect-Request statuses.
    static constexpr std::uint8_t kDisconnectNone = 0;
    static constexpr std::uint8_t kDisconnectSent = 1;
    static constexpr std::uint8_t kDisconnectCompleted = 2;
    static constexpr std::uint8_t kDisconnectRefused = 3;

    static constexpr std::uint8_t kMaxAttempts = 255;

    // A "wss://" URI (scheme in any case).
    bool SetWebsocketUri(const std::uint8_t* uri, std::uint16_t length);
    // Whether the stored URI is exactly this text; false (logged) for none.
    bool HasUri(const std::uint8_t* uri, std::uint16_t length) const;
    bool SetStatus(std::uint8_t status);
    bool SetLastErrorCode(std::uint32_t errorCode) {
        errorCode_ = errorCode;
        return true;
    }
    // 0 to 4. The attempt counter is the number of failed attempts in a
    // row: it returns to 0 when the link reaches Connected.
    bool SetInitiatingPeerConnectionState(std::uint8_t state);
    bool SetConnectRequestStatus(std::uint8_t status);
    bool SetDisconnectRequestStatus(std::uint8_t status);
    // What the Connect-Accept told: 6-octet VMAC, 16-octet UUID, lengths and
    // Hello capabilities, all or nothing.
    bool SetConnectionProperties(const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* uuid,
                                 std::uint8_t uuidLength, std::uint16_t maximumBvlcLength,
                                 std::uint16_t maximumNpduLength, std::uint8_t helloCapabilities);
    // What an Advertisement told; replaces the lengths of the Connect-Accept.
    bool SetAdvertisedPeerStatus(std::uint8_t hubConnectionStatus, std::uint8_t acceptDirectConnections,
                                 std::uint16_t maximumBvlcLength, std::uint16_t maximumNpduLength);
    void SetReceivedDisconnectRequestId(std::uint16_t id) { receivedDisconnectRequestId_ = id; }
    // Stays at 255.
    void IncrementConnectionAttempts();
    void ResetConnectionAttempts() { attempts_ = 0; }
    // The connection's fields back to 0 (status, error code, state, the two
    // request statuses, the stored Disconnect-Request id); the URI, what
    // was learnt about the peer and the attempt counter stay.
    void ResetConnectionState();
    // Everything back to a new record, the URI emptied.
    void Reset();

    const std::string& GetUri() const { return uri_; }
    bool HasAnyUri() const { return !uri_.empty(); }
    const std::array<std::uint8_t, kVmacLength>& GetPeerVmac() const { return peerVmac_; }
    const std::array<std::uint8_t, kUuidLength>& GetPeerUuid() const { return peerUuid_; }
    std::uint16_t GetPeerMaximumBVLCLength() const { return peerMaximumBvlcLength_; }
    std::uint16_t GetPeerMaximumNPDULength() const { return peerMaximumNpduLength_; }
    std::uint8_t GetPeerHelloCapabilities() const { return peerHelloCapabilities_; }
    std::uint8_t GetAdvertisedHubConnectionStatus() const { return advertisedHubConnectionStatus_; }
    std::uint8_t GetAdvertisedAcceptDirectConnections() const { return advertisedAcceptDirectConnections_; }
    std::uint8_t GetStatus() const { return status_; }
    std::uint32_t GetLastErrorCode() const { return errorCode_; }
    std::uint8_t GetInitiatingPeerConnectionState() const { return state_; }
    std::uint8_t GetConnectRequestStatus() const { return connectRequestStatus_; }
    std::uint8_t GetDisconnectRequestStatus() const { return disconnectRequestStatus_; }
    std::uint16_t GetReceivedDisconnectRequestId() const { return receivedDisconnectRequestId_; }
    std::uint8_t GetConnectionAttempts() const { return attempts_; }

private:
    std::string uri_;
    std::array<std::uint8_t, kVmacLength> peerVmac_{};
    std::array<std::uint8_t, kUuidLength> peerUuid_{};
    std::uint16_t peerMaximumBvlcLength_ = 0;
    std::uint16_t peerMaximumNpduLength_ = 0;
    std::uint8_t peerHelloCapabilities_ = 0;
    std::uint8_t advertisedHubConnectionStatus_ = 0;
    std::uint8_t advertisedAcceptDirectConnections_ = 0;
    std::uint8_t status_ = kStatusIdle;
    std::uint32_t errorCode_ = 0;
    std::uint8_t state_ = kIdle;
    std::uint8_t connectRequestStatus_ = kRequestNone;
    std::uint8_t disconnectRequestStatus_ = kDisconnectNone;
    std::uint16_t receivedDisconnectRequestId_ = 0;
    std::uint8_t attempts_ = 0;
};

}  // namespace ZyrBACnetStack
