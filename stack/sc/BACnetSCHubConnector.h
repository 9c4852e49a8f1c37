#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCFailedConnectionRequest.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetNetworkLayer;
struct BACnetStackCallbackTable;

// The initiating side of a BACnet/SC data link: dials a primary hub and, while
// the primary cannot be reached, a failover hub. Each data link owns one.
//
// This is its configuration (VMAC, hub URIs, time-outs and lengths, with the
// limits each setter keeps) and the face the data link sees: whether a
// connection string is one of its hub links, its connection status, its
// failed connection requests. It holds no link of its own: it dials
// nothing, its connection status stays "no hub connection", and a message
// that arrives on one of its URIs is dropped.
class BACnetSCHubConnector {
    BACNET_LOG_CLASS(BACnetSCHubConnector)
public:
    static constexpr std::uint8_t kVmacLength = 6;

    // The state of one hub link as the data link reports it.
    struct LinkState {
        bool present = false;  // the link has a URI
        std::uint8_t websocketStatus = 0;
        std::uint8_t connectRequestStatus = 0;
        std::uint32_t errorCode = 0;
    };

    // The last failure of one hub link, taken by the data link.
    struct Failure {
        std::uint32_t errorClass = 0;
        std::uint32_t errorCode = 0;
        std::string details;
        std::uint64_t time = 0;
    };

    BACnetSCHubConnector();

    // False (logged) when one is missing.
    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkLayer* networkLayer,
                            BACnetDataLinkSC* dataLink, const std::array<std::uint8_t, 16>* uuid);
    // Every setting back to its default, the services forgotten.
    void ResetToDefaults();

    // Setters with limits (seconds or octets); a refusal is logged and
    // changes nothing.
    bool SetConnectTimeout(std::uint16_t seconds);            // 5 to 300
    bool SetDisconnectTimeout(std::uint16_t seconds);         // 5 to 300
    bool SetHeartbeatTimeout(std::uint16_t seconds);          // 3 to 300
    bool SetWebSocketConnectTimeout(std::uint16_t seconds);   // 3 to 60
    bool SetWebSocketReconnectTimeout(std::uint16_t seconds);  // 2 to 300: the minimum reconnect time
    bool SetMaximumReconnectTimeout(std::uint16_t seconds);   // 2 to 600, not below the minimum
    bool SetMaximumBVLCLength(std::uint16_t length);          // 1600 to 65535
    bool SetMaximumNPDULength(std::uint16_t length);          // 1497 to 61327
    bool SetHelloCapabilities(std::uint8_t capabilities);
    void SetCompatibilityFlags(std::uint8_t flags) { compatibilityFlags_ = flags; }
    // Six octets other than X'000000000000' and X'FFFFFFFFFFFF'; none (null
    // or length 0) draws one at random.
    bool SetVmac(const std::uint8_t* vmac, std::uint8_t length);
    // A "wss://" URI; none resets the link and is refused.
    bool SetPrimaryHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length);
    bool SetFailoverHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length);
    void ClearPrimaryHub();
    void ClearFailoverHub();
    // Starts the reconnect schedule of both links afresh.
    void ResetReconnectSchedule() {}
    void ClearFailedConnectionRequests();
    // Closes its links and forgets their state.
    void ResetConnections() {}

    // One step of the connector's periodic work; whether anything changed.
    bool Loop(std::uint64_t /*now*/) { return false; }
    // A message that arrived on one of its hub links.
    bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                               std::uint8_t connectionStringLength);
    // The host's report on a WebSocket; false when no link of this connector
    // has that URI.
    bool ReportWebSocketStatus(const std::uint8_t* /*uri*/, std::uint16_t /*length*/, std::uint8_t /*status*/,
                               std::uint32_t /*errorCode*/) {
        return false;
    }

    // Whether the connection string is the URI of one of its links.
    bool IsConnectedToUri(const std::uint8_t* uri, std::uint8_t length) const;
    // 0 no hub connection, 1 connected to the primary, 2 to the failover.
    std::uint8_t GetHubConnectionStatus() const { return 0; }
    // The VMAC of the node that routes to `network` through the hub.
    bool GetRouterVmac(std::uint16_t /*network*/, std::uint8_t* /*vmac*/) const { return false; }
    LinkState GetPrimaryLinkState() const;
    LinkState GetFailoverLinkState() const;
    // The pending failure of the primary (or failover) link, taken.
    bool TakeLastFailure(bool /*failover*/, Failure& /*failure*/) { return false; }
    const std::vector<BACnetSCFailedConnectionRequest>& GetFailedConnectionRequests() const {
        return failedConnectionRequests_;
    }

    const std::array<std::uint8_t, kVmacLength>& GetVmac() const { return vmac_; }
    const std::string& GetPrimaryHubUri() const { return primaryHubUri_; }
    const std::string& GetFailoverHubUri() const { return failoverHubUri_; }
    bool HasFailoverHub() const { return failoverConfigured_; }
    std::uint16_t GetConnectTimeout() const { return connectTimeout_; }
    std::uint16_t GetDisconnectTimeout() const { return disconnectTimeout_; }
    std::uint16_t GetHeartbeatTimeout() const { return heartbeatTimeout_; }
    std::uint16_t GetWebSocketConnectTimeout() const { return websocketConnectTimeout_; }
    std::uint16_t GetWebSocketReconnectTimeout() const { return minimumReconnectTime_; }
    std::uint16_t GetMaximumReconnectTimeout() const { return maximumReconnectTime_; }
    std::uint16_t GetMaximumBVLCLength() const { return maximumBvlcLength_; }
    std::uint16_t GetMaximumNPDULength() const { return maximumNpduLength_; }
    std::uint8_t GetHelloCapabilities() const { return helloCapabilities_; }
    std::uint8_t GetCompatibilityFlags() const { return compatibilityFlags_; }

    // Advances with every change the Network Port shows.
    std::uint64_t GetRevision() const { return revision_; }

private:
    // `name` is logged at `site` on refusal, with "seconds" when `seconds`.
    bool SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low, std::uint16_t high,
                    BACnetLogSite site, const char* name, bool seconds);
    bool SetHubUri(std::string& field, const std::uint8_t* uri, std::uint16_t length, BACnetLogSite site);
    void Changed() { ++revision_; }

    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetDataLinkSC* dataLink_ = nullptr;
    const std::array<std::uint8_t, 16>* uuid_ = nullptr;
    std::vector<BACnetSCFailedConnectionRequest> failedConnectionRequests_;
    std::array<std::uint8_t, kVmacLength> vmac_{};
    std::string primaryHubUri_;
    std::string failoverHubUri_;
    bool failoverConfigured_ = false;
    std::uint16_t maximumBvlcLength_ = 1600;
    std::uint16_t maximumNpduLength_ = 1497;
    std::uint8_t helloCapabilities_ = 0;
    std::uint8_t compatibilityFlags_ = 0;
    std::uint16_t connectTimeout_ = 10;
    std::uint16_t websocketConnectTimeout_ = 10;
    std::uint16_t minimumReconnectTime_ = 10;
    std::uint16_t maximumReconnectTime_ = 600;
    std::uint16_t heartbeatTimeout_ = 30;
    std::uint16_t disconnectTimeout_ = 10;
    std::uint64_t revision_ = 0;
};

}  // namespace ZyrBACnetStack
