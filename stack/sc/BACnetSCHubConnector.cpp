#include "stack/sc/BACnetSCHubConnector.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCCommon.h"

#include <algorithm>
#include <cstring>

namespace ZyrBACnetStack {

namespace {

bool AllOctetsAre(const std::uint8_t* octets, std::uint8_t value) {
    return std::all_of(octets, octets + BACnetSCHubConnector::kVmacLength,
                       [value](std::uint8_t octet) { return octet == value; });
}

bool SameText(const std::string& text, const std::uint8_t* octets, std::uint8_t length) {
    return !text.empty() && text.size() == length && std::memcmp(text.data(), octets, length) == 0;
}

}  // namespace

BACnetSCHubConnector::BACnetSCHubConnector() {
    ResetToDefaults();
}

bool BACnetSCHubConnector::InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkLayer* networkLayer,
                                              BACnetDataLinkSC* dataLink, const std::array<std::uint8_t, 16>* uuid) {
    const char* missing = callbacks == nullptr      ? "Callbacks do not exist"
                          : networkLayer == nullptr ? "NetworkLayer does not exist"
                          : dataLink == nullptr     ? "DataLink does not exist"
                                                    : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    callbacks_ = callbacks;
    networkLayer_ = networkLayer;
    dataLink_ = dataLink;
    uuid_ = uuid;
    return true;
}

void BACnetSCHubConnector::ResetToDefaults() {
    callbacks_ = nullptr;
    networkLayer_ = nullptr;
    dataLink_ = nullptr;
    uuid_ = nullptr;
    failedConnectionRequests_.clear();
    vmac_.fill(0);
    primaryHubUri_.clear();
    failoverHubUri_.clear();
    failoverConfigured_ = false;
    maximumBvlcLength_ = 1600;
    maximumNpduLength_ = 1497;
    helloCapabilities_ = 0;
    compatibilityFlags_ = 0;
    connectTimeout_ = 10;
    websocketConnectTimeout_ = 10;
    minimumReconnectTime_ = 10;
    maximumReconnectTime_ = 600;
    heartbeatTimeout_ = 30;
    disconnectTimeout_ = 10;
    Changed();
}

bool BACnetSCHubConnector::SetBounded(std::uint16_t& field, std::uint16_t value, std::uint16_t low,
                                      std::uint16_t high, BACnetLogSite site, const char* name, bool seconds) {
    if (value < low || value > high) {
        if (seconds) {
            BACNET_LOG_ERROR_AT(site, "Invalid %s, must be between %u and %u seconds", name,
                                static_cast<unsigned>(low), static_cast<unsigned>(high));
        } else {
            BACNET_LOG_ERROR_AT(site, "Invalid %s.  Must be between %u and %u", name, static_cast<unsigned>(low),
                                static_cast<unsigned>(high));
        }
        return false;
    }
    if (field != value) {
        field = value;
        Changed();
    }
    return true;
}

bool BACnetSCHubConnector::SetConnectTimeout(std::uint16_t seconds) {
    return SetBounded(connectTimeout_, seconds, 5, 300, BACNET_LOG_SITE,
                      "connectTimeout", true);
}

bool BACnetSCHubConnector::SetDisconnectTimeout(std::uint16_t seconds) {
    return SetBounded(disconnectTimeout_, seconds, 5, 300, BACNET_LOG_SITE,
                      "disconnectTimeout", true);
}

bool BACnetSCHubConnector::SetHeartbeatTimeout(std::uint16_t seconds) {
    return SetBounded(heartbeatTimeout_, seconds, 3, 300, BACNET_LOG_SITE,
                      "heartbeatTimeout", true);
}

bool BACnetSCHubConnector::SetWebSocketConnectTimeout(std::uint16_t seconds) {
    return SetBounded(websocketConnectTimeout_, seconds, 3, 60, BACNET_LOG_SITE,
                      "wsConnectTimeout", true);
}

bool BACnetSCHubConnector::SetWebSocketReconnectTimeout(std::uint16_t seconds) {
    return SetBounded(minimumReconnectTime_, seconds, 2, 300, BACNET_LOG_SITE,
                      "wsReconnectTimeout", true);
}

bool BACnetSCHubConnector::SetMaximumReconnectTimeout(std::uint16_t seconds) {
    if (seconds >= 2 && seconds <= 600 && seconds < minimumReconnectTime_) {
        BACNET_LOG_ERROR("Invalid wsMaximumReconnectTimeout, must be greater than or equal to the minimum reconnect "
                         "timeout");
        return false;
    }
    return SetBounded(maximumReconnectTime_, seconds, 2, 600, BACNET_LOG_SITE,
                      "wsMaximumReconnectTimeout", true);
}

bool BACnetSCHubConnector::SetMaximumBVLCLength(std::uint16_t length) {
    return SetBounded(maximumBvlcLength_, length, 1600, 65535, BACNET_LOG_SITE,
                      "maximumBVLCLength", false);
}

bool BACnetSCHubConnector::SetMaximumNPDULength(std::uint16_t length) {
    return SetBounded(maximumNpduLength_, length, 1497, 61327, BACNET_LOG_SITE,
                      "maximumNPDULength", false);
}

bool BACnetSCHubConnector::SetHelloCapabilities(std::uint8_t capabilities) {
    if (helloCapabilities_ != capabilities) {
        helloCapabilities_ = capabilities;
        if (callbacks_ != nullptr) {
            ResetConnections();
        }
        Changed();
    }
    return true;
}

bool BACnetSCHubConnector::SetVmac(const std::uint8_t* vmac, std::uint8_t length) {
    if (vmac == nullptr || length == 0) {
        BACNET_LOG_FYI("Generating a randoming 6byte VMAC");
        const bool generated = BACnetSCCommon::GenerateRandomVMAC(vmac_.data(), kVmacLength);
        Changed();
        return generated;
    }
    if (length != kVmacLength) {
        BACNET_LOG_ERROR("Invalid VMAC, must be an octet string of length %u", static_cast<unsigned>(kVmacLength));
        return false;
    }
    if (AllOctetsAre(vmac, 0x00)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'000000000000' is reserved");
        return false;
    }
    if (AllOctetsAre(vmac, 0xFF)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'FFFFFFFFFFFF' is reserved for broadcast");
        return false;
    }
    std::copy_n(vmac, kVmacLength, vmac_.begin());
    Changed();
    return true;
}

bool BACnetSCHubConnector::SetHubUri(std::string& field, const std::uint8_t* uri, std::uint16_t length,
                                     BACnetLogSite site) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid websocketUri, cannot be null or an empty string");
        field.clear();
        Changed();
        return false;
    }
    if (!BACnetSCCommon::IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR_AT(site, "websocketUri must use the wss scheme");
        return false;
    }
    field.assign(reinterpret_cast<const char*>(uri), length);
    Changed();
    return true;
}

bool BACnetSCHubConnector::SetPrimaryHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    return SetHubUri(primaryHubUri_, uri, length, BACNET_LOG_SITE);
}

bool BACnetSCHubConnector::SetFailoverHubWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    if (uri == nullptr || length == 0) {
        failoverConfigured_ = false;
    }
    if (!SetHubUri(failoverHubUri_, uri, length, BACNET_LOG_SITE)) {
        if (uri != nullptr && length != 0) {
            BACNET_LOG_ERROR("Failed to set the websocket uri for the failover hub");
        }
        return false;
    }
    failoverConfigured_ = true;
    return true;
}

void BACnetSCHubConnector::ClearPrimaryHub() {
    if (!primaryHubUri_.empty()) {
        primaryHubUri_.clear();
        Changed();
    }
}

void BACnetSCHubConnector::ClearFailoverHub() {
    if (!failoverHubUri_.empty() || failoverConfigured_) {
        failoverHubUri_.clear();
        failoverConfigured_ = false;
        Changed();
    }
}

void BACnetSCHubConnector::ClearFailedConnectionRequests() {
    if (!failedConnectionRequests_.empty()) {
        failedConnectionRequests_.clear();
        Changed();
    }
}

bool BACnetSCHubConnector::ProcessIncomingPacket(const std::uint8_t* /*message*/, std::uint16_t length,
                                                 const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength) {
    BACNET_LOG_FYI("Hub connector has no hub link to take a message of %u octets from websocketUri=%.*s",
                   static_cast<unsigned>(length), static_cast<int>(connectionStringLength),
                   reinterpret_cast<const char*>(connectionString));
    return true;
}

bool BACnetSCHubConnector::IsConnectedToUri(const std::uint8_t* uri, std::uint8_t length) const {
    if (uri == nullptr) {
        BACNET_LOG_ERROR("WebsocketUri does not exist");
        return false;
    }
    return SameText(primaryHubUri_, uri, length) || SameText(failoverHubUri_, uri, length);
}

BACnetSCHubConnector::LinkState BACnetSCHubConnector::GetPrimaryLinkState() const {
    LinkState state;
    state.present = !primaryHubUri_.empty();
    return state;
}

BACnetSCHubConnector::LinkState BACnetSCHubConnector::GetFailoverLinkState() const {
    LinkState state;
    state.present = !failoverHubUri_.empty();
    return state;
}

}  // namespace ZyrBACnetStack
