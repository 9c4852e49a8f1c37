/*
 * Moves the hub connector through its states by running the peer connection state machine of a
 * link and then reading that link's state. The order matters: a decision made before the step
 * would use the result of the previous call. Links, reconnect times and state all belong to the
 * connector, so nothing is kept here between calls.
 */
#include "stack/sc/BACnetSCHubConnectorSM.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCHubConnector.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCWebsocket.h"

namespace ZyrBACnetStack {

namespace {

bool IsPending(std::uint64_t reconnectTime, std::uint64_t now) {
    // A time equal to now is due: 100 is pending at 99 but not at 100. A time of 0 is never
    // pending.
    return reconnectTime != 0 && reconnectTime > now;
}

bool IsIdle(const BACnetSCWebsocket& link) {
    return link.GetInitiatingPeerConnectionState() == BACnetSCWebsocket::kIdle;
}

bool IsConnected(const BACnetSCWebsocket& link) {
    return link.GetInitiatingPeerConnectionState() == BACnetSCWebsocket::kConnected;
}

}  // namespace

void BACnetSCHubConnectorSM::Run(BACnetSCHubConnector& connector, std::uint64_t now) {
    BACnetSCWebsocket& primary = connector.primary_;
    BACnetSCWebsocket& failover = connector.failover_;
    const auto step = [&](BACnetSCWebsocket& link) {
        BACnetSCHubConnectorHelpers::RunInitiatingPeerConnection(connector, now, link);
    };
    // A link that waits for its reconnect time is left alone.
    const auto waiting = [&](const BACnetSCWebsocket& link, std::uint64_t reconnectTime) {
        // Both conditions are needed: a link in the middle of an attempt must still be stepped,
        // even if its reconnect time lies ahead.
        return IsIdle(link) && IsPending(reconnectTime, now);
    };
    switch (connector.state_) {
        case kHubConnectorIdle:
            connector.SetHubConnectorState(kWaitingForPrimary);
            return;
        case kWaitingForPrimary:
            if (!IsPending(connector.primaryReconnectTime_, now)) {
                connector.SetHubConnectorState(kConnectingToPrimary);
                // The attempt starts in this call, but its outcome is first looked at in the next
                // one, under kConnectingToPrimary.
                step(primary);
            }
            return;
        case kConnectedToPrimary:
            step(primary);
            if (IsIdle(primary)) {
                connector.SetHubConnectionState(BACnetSCHubConnector::kNoHubConnection);
                connector.SetHubConnectorState(kWaitingForPrimary);
            }
            return;
        case kConnectingToPrimary:
            if (!waiting(primary, connector.primaryReconnectTime_)) {
                step(primary);
            }
            if (IsConnected(primary)) {
                connector.SetHubConnectorState(kConnectedToPrimary);
                connector.SetHubConnectionState(BACnetSCHubConnector::kConnectedToPrimary);
            } else if (IsIdle(primary)) {
                // An idle link here means the attempt is over without a connection. Without a
                // configured failover the connector waits for the primary's reconnect time again.
                connector.SetHubConnectorState(connector.failoverConfigured_ ? kWaitingForFailover
                                                                             : kWaitingForPrimary);
            }
            return;
        case kWaitingForFailover:
            if (!IsPending(connector.failoverReconnectTime_, now)) {
                connector.SetHubConnectorState(kConnectingToFailover);
                step(failover);
            }
            return;
        case kConnectedToFailover:
            step(failover);
            if (IsIdle(failover)) {
                connector.SetHubConnectionState(BACnetSCHubConnector::kNoHubConnection);
                connector.SetHubConnectorState(kWaitingForPrimary);
                // The primary is not stepped in the call that finds the failover lost; the next
                // call handles it under kWaitingForPrimary.
                return;
            }
            if (!waiting(primary, connector.primaryReconnectTime_)) {
                step(primary);
            }
            if (IsConnected(primary)) {
                // The failover is given up only once the primary is connected, so a failed attempt
                // on the primary does not cost the working connection.
                connector.DisconnectWebsocket(&failover);
                connector.SetHubConnectorState(kConnectedToPrimary);
                connector.SetHubConnectionState(BACnetSCHubConnector::kConnectedToPrimary);
                // Zero counts as due, so no old reconnect time is left to hold back the primary
                // later.
                connector.primaryReconnectTime_ = 0;
            }
            return;
        case kConnectingToFailover:
            if (!waiting(failover, connector.failoverReconnectTime_)) {
                step(failover);
            }
            if (IsConnected(failover)) {
                connector.SetHubConnectorState(kConnectedToFailover);
                connector.SetHubConnectionState(BACnetSCHubConnector::kConnectedToFailover);
            } else if (IsIdle(failover)) {
                // With a failover configured, failed attempts therefore alternate between the two
                // hubs, each held back by its own reconnect time.
                connector.SetHubConnectorState(kWaitingForPrimary);
            }
            return;
        default:
            BACNET_LOG_ERROR("Invalid HubConnectorState=[%u]", static_cast<unsigned>(connector.state_));
            return;
    }
}

}  // namespace ZyrBACnetStack
