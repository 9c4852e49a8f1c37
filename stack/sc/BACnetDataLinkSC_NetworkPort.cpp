// The BACnet/SC data link and the Network Port object it is bound to, kept
// in step in both directions.
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetRouterEntry.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <string_view>
#include <vector>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kRouteAvailable = 0;
constexpr std::uint8_t kRouteBusy = 1;

}  // namespace

void BACnetDataLinkSC::ForgetTrackedPort() {
    if (trackedPort_ != nullptr) {
        trackedPort_->ForgetWatcher(&trackedPort_);
        trackedPort_ = nullptr;
    }
    trackedDevice_ = nullptr;
}

BACnetDataLinkSC::Tracked BACnetDataLinkSC::FindTrackedPort(BACnetNetworkDevice*& device,
                                                            BACnetStackNetworkPortSC*& port) {
    // The port found last, while it lives (its device with it) and the
    // binding and the device's instance are as they were.
    if (trackedPort_ != nullptr && trackedDeviceInstance_ == GetBoundDeviceInstance() &&
        trackedPortInstance_ == GetBoundNetworkPortInstance() &&
        trackedDevice_->GetDeviceInstance() == trackedDeviceInstance_ &&
        trackedPort_->GetNetworkType() == BACnetNetworkType::kSecureConnect) {
        device = trackedDevice_;
        port = trackedPort_;
        return Tracked::kPort;
    }
    ForgetTrackedPort();
    port = nullptr;
    device = networkDatabase_ == nullptr ? nullptr : networkDatabase_->GetNetworkDevice(GetBoundDeviceInstance());
    if (device == nullptr) {
        return Tracked::kNoDevice;
    }
    BACnetStackNetworkPortBase* base = device->GetNetworkPort(GetBoundNetworkPortInstance());
    if (base == nullptr) {
        return Tracked::kNoPort;
    }
    if (base->GetNetworkType() != BACnetNetworkType::kSecureConnect) {
        return Tracked::kOtherNetworkType;
    }
    port = base->AsSecureConnect();
    if (port == nullptr) {
        return Tracked::kOtherNetworkType;
    }
    trackedPort_ = port;
    trackedDevice_ = device;
    trackedDeviceInstance_ = GetBoundDeviceInstance();
    trackedPortInstance_ = GetBoundNetworkPortInstance();
    port->SetWatcher(&trackedPort_);
    return Tracked::kPort;
}

bool BACnetDataLinkSC::HandleTrackedBACnetSCNetworkPortCommands() {
    if (!IsBoundToNetworkPort()) {
        return true;
    }
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    if (FindTrackedPort(device, port) == Tracked::kNoDevice) {
        BACNET_LOG_ERROR("tracked BACnet/SC device does not exist");
        return false;
    }
    if (port != nullptr) {
        HandleCommands(*port);
    }
    return true;
}

void BACnetDataLinkSC::HandleCommands(BACnetStackNetworkPortSC& port) {
    if (port.ConsumeRestartRequest()) {
        StopAllConnections();
        hubConnector_.ClearFailedConnectionRequests();
    }
}

bool BACnetDataLinkSC::ApplyTrackedBACnetSCNetworkPortConfiguration() {
    if (!IsBoundToNetworkPort()) {
        return true;
    }
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    const Tracked tracked = FindTrackedPort(device, port);
    if (tracked == Tracked::kNoDevice) {
        BACNET_LOG_ERROR("tracked BACnet/SC device does not exist");
        return false;
    }
    return port == nullptr || ApplyConfiguration(*port);
}

bool BACnetDataLinkSC::ApplyConfiguration(BACnetStackNetworkPortSC& port) {
    // The values are taken over when they changed; the connector's setters
    // would take an unchanged value without effect anyway.
    if (appliedPortObject_ == &port && appliedPortRevision_ == port.GetSettingsRevision()) {
        return true;
    }
    appliedPortObject_ = &port;
    appliedPortRevision_ = port.GetSettingsRevision();
    if (port.GetChangesPending()) {
        return true;
    }
    const auto applyUri = [](const std::string& uri, auto set, auto clear) {
        if (uri.empty()) {
            clear();
            return true;
        }
        return set(reinterpret_cast<const std::uint8_t*>(uri.data()), static_cast<std::uint16_t>(uri.size()));
    };
    BACnetSCHubConnector& connector = hubConnector_;
    const bool applied =
        applyUri(
            port.GetSCPrimaryHubUri(),
            [&](const std::uint8_t* uri, std::uint16_t length) {
                return connector.GetPrimaryHubUri() == port.GetSCPrimaryHubUri() ||
                       connector.SetPrimaryHubWebsocketUri(uri, length);
            },
            [&] { connector.ClearPrimaryHub(); }) &&
        applyUri(
            port.GetSCFailoverHubUri(),
            [&](const std::uint8_t* uri, std::uint16_t length) {
                return connector.GetFailoverHubUri() == port.GetSCFailoverHubUri() ||
                       connector.SetFailoverHubWebsocketUri(uri, length);
            },
            [&] { connector.ClearFailoverHub(); }) &&
        connector.SetMaximumBVLCLength(port.GetSCMaxBVLCLengthAccepted()) &&
        connector.SetMaximumNPDULength(port.GetSCMaxNPDULengthAccepted()) &&
        connector.SetConnectTimeout(port.GetSCConnectWaitTimeout()) &&
        connector.SetDisconnectTimeout(port.GetSCDisconnectWaitTimeout()) &&
        connector.SetWebSocketReconnectTimeout(port.GetSCMinimumReconnectTime()) &&
        connector.SetMaximumReconnectTimeout(port.GetSCMaximumReconnectTime()) &&
        connector.SetHeartbeatTimeout(port.GetSCHeartbeatTimeout());
    if (!applied) {
        // Tried again once the port's settings change.
        return false;
    }
    return true;
}

bool BACnetDataLinkSC::SyncTrackedBACnetSCNetworkPort() {
    if (!IsBoundToNetworkPort()) {
        return true;
    }
    BACnetNetworkDevice* device = nullptr;
    BACnetStackNetworkPortSC* port = nullptr;
    switch (FindTrackedPort(device, port)) {
        case Tracked::kNoDevice: BACNET_LOG_ERROR("tracked BACnet/SC device does not exist"); return false;
        case Tracked::kNoPort: BACNET_LOG_ERROR("tracked BACnet/SC Network Port does not exist"); return false;
        case Tracked::kOtherNetworkType: return true;
        case Tracked::kPort: break;
    }
    return SyncPort(*device, *port);
}

bool BACnetDataLinkSC::SyncPort(BACnetNetworkDevice& device, BACnetStackNetworkPortSC& port) {
    const BACnetPhysicalRouter* router = networkLayer_ != nullptr ? networkLayer_->GetPhysicalRouter() : nullptr;
    const bool routing = router != nullptr && router->IsActive();
    // A router's table changes without telling: while one routes, every
    // pass writes it.
    if (!routing && peersMirrored_ && syncedPortObject_ == &port && syncedConfigRevision_ == configRevision_ &&
        syncedPortRevision_ == port.GetSettingsRevision() && syncedConnectorRevision_ == hubConnector_.GetRevision()) {
        return true;
    }
    if (!SyncPortFully(device, port)) {
        syncedPortObject_ = nullptr;
        return false;
    }
    syncedPortObject_ = &port;
    syncedConfigRevision_ = configRevision_;
    syncedPortRevision_ = port.GetSettingsRevision();
    syncedConnectorRevision_ = hubConnector_.GetRevision();
    peersMirrored_ = true;
    return true;
}

bool BACnetDataLinkSC::SyncPortFully(BACnetNetworkDevice& device, BACnetStackNetworkPortSC& port) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("SyncTrackedBACnetSCNetworkPort");
    // Direct-connect enables that a client changed and activated.
    if (port.ConsumeDirectConnectEnableChanged() &&
        (port.GetSCDirectConnectInitiateEnable() != directConnectInitiateEnable_ ||
         port.GetSCDirectConnectAcceptEnable() != directConnectAcceptEnable_) &&
        !SetDirectConnectConfig(port.GetSCDirectConnectInitiateEnable(), port.GetSCDirectConnectAcceptEnable())) {
        BACNET_LOG_ERROR_AT(site,
                            "Failed to propagate the activated SC_Direct_Connect_Initiate/Accept_Enable into the data "
                            "link configuration - the property will report this data link's unchanged configuration");
    }
    const bool hubFunction = hubFunctionEnabled_;
    const bool initiate = directConnectInitiateEnable_;
    const bool accept = directConnectAcceptEnable_;
    const bool directStatus = initiate || accept;
    const bool directBinding = accept || directConnectionEstablished_;

    std::vector<BACnetRouterEntry> routes;
    const BACnetPhysicalRouter* router = networkLayer_ != nullptr ? networkLayer_->GetPhysicalRouter() : nullptr;
    const bool routing = router != nullptr && router->IsActive();
    if (routing) {
        for (std::uint8_t i = 0; i < router->GetRouteCount(); ++i) {
            BACnetPhysicalRouter::Route route;
            BACnetRouterEntry entry;
            if (router->GetRouteEntry(i, route) &&
                entry.SetRouterEntry(route.networkNumber, route.nextHopMac.data(), route.nextHopMacLength,
                                     route.busy ? kRouteBusy : kRouteAvailable, false, 0)) {
                routes.push_back(entry);
            }
        }
    }

    if (!port.SetSCMacAddress(GetSourceVmac().data(), kVmacLength)) {
        return false;
    }
    const bool pending = port.GetChangesPending();
    if (!pending) {
        const BACnetSCHubConnector& connector = hubConnector_;
        const bool written = port.SetSCMaxBVLCLengthAccepted(connector.GetMaximumBVLCLength()) &&
                             port.SetSCMaxNPDULengthAccepted(connector.GetMaximumNPDULength()) &&
                             port.SetSCPrimaryHubUri(connector.GetPrimaryHubUri()) &&
                             port.SetSCFailoverHubUri(connector.GetFailoverHubUri()) &&
                             port.SetSCMinimumReconnectTime(connector.GetWebSocketReconnectTimeout()) &&
                             port.SetSCMaximumReconnectTime(connector.GetMaximumReconnectTimeout()) &&
                             port.SetSCConnectWaitTimeout(connector.GetConnectTimeout()) &&
                             port.SetSCDisconnectWaitTimeout(connector.GetDisconnectTimeout()) &&
                             port.SetSCHeartbeatTimeout(connector.GetHeartbeatTimeout()) &&
                             port.SnapshotConnectionSettings();
        if (!written) {
            return false;
        }
    }

    using Property = BACnetPropertyIdentifier;
    const struct {
        std::uint32_t property;
        bool present;
    } presence[] = {
        {Property::kScHubFunctionEnable, hubFunction},
        {Property::kScHubFunctionAcceptUris, hubFunction},
        {Property::kScHubFunctionBinding, hubFunction},
        {Property::kScHubFunctionConnectionStatus, hubFunction},
        {Property::kScDirectConnectInitiateEnable, initiate},
        {Property::kScDirectConnectAcceptEnable, accept},
        {Property::kScDirectConnectAcceptUris, accept},
        {Property::kScDirectConnectBinding, directBinding},
        {Property::kScDirectConnectConnectionStatus, directStatus},
        {Property::kScFailedConnectionRequests, true},
        {Property::kDeviceAddressProxyEnable, false},
        {Property::kDeviceAddressProxyTimeout, false},
        {Property::kRoutingTable, routing},
        {Property::kScPrimaryHubConnectionStatus, true},
        {Property::kScFailoverHubConnectionStatus, !hubConnector_.GetFailoverHubUri().empty()},
    };
    const std::uint32_t object =
        BACnetNetworkDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, GetBoundNetworkPortInstance());
    for (const auto& entry : presence) {
        if (!device.SetPropertyEnabled(object, entry.property, entry.present)) {
            return false;
        }
    }

    const std::string_view binding =
        hubFunctionListening_ && !hubFunctionAcceptUris_.empty() ? hubFunctionAcceptUris_.front() : std::string_view();
    if (!port.SetSCHubFunctionEnable(hubFunction) || !port.SetSCHubFunctionAcceptUris(hubFunctionAcceptUris_) ||
        !port.SetSCHubFunctionBinding(binding) ||
        !port.SetSCHubFunctionConnectionStatus(hubFunction ? GetHubFunctionConnectionStatuses()
                                                           : std::vector<BACnetSCHubFunctionConnection>())) {
        return false;
    }
    if (!pending && (!port.SetSCDirectConnectInitiateEnable(initiate) || !port.SetSCDirectConnectAcceptEnable(accept))) {
        return false;
    }
    const std::string_view directConnectBinding = directConnectAcceptListening_ && !directConnectAcceptUris_.empty()
                                                      ? directConnectAcceptUris_.front()
                                                      : std::string_view();
    if (!port.SetSCDirectConnectAcceptUris(directConnectAcceptUris_) ||
        !port.SetSCDirectConnectConnectionStatus(directStatus ? GetDirectConnectConnectionStatuses()
                                                              : std::vector<BACnetSCDirectConnection>()) ||
        !port.SetSCDirectConnectBinding(directConnectBinding)) {
        return false;
    }

    const std::vector<BACnetSCFailedConnectionRequest> failed = hubConnector_.GetFailedConnectionRequests();
    UpdateHubConnectionStatus(primaryHubConnectionStatus_, lastHubCondition_[0], false);
    if (!port.SetSCPrimaryHubConnectionStatus(primaryHubConnectionStatus_)) {
        return false;
    }
    UpdateHubConnectionStatus(failoverHubConnectionStatus_, lastHubCondition_[1], true);
    return port.SetSCFailoverHubConnectionStatus(failoverHubConnectionStatus_) &&
           port.SetSCHubConnectorState(hubConnector_.GetHubConnectionStatus()) &&
           port.SetSCFailedConnectionRequests(failed) && port.SetRoutingTable(routes);
}

}  // namespace ZyrBACnetStack
