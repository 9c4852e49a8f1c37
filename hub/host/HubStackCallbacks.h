#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "hub/certs/CertBacnetCallbacks.h"
#include "hub/certs/RemoteCredential.h"
#include "hub/host/HubBacnetValues.h"
#include "hub/host/ManagementPeer.h"
#include "hub/host/ManagementTrust.h"
#include "hub/host/RequestSource.h"
#include "hub/host/StackApi.h"
#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "hub/transport/ScHostTransport.h"

namespace ZyrSc {

// The UTC calendar of a time.
struct UtcCalendar {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned weekday = 0;  // 1 Monday to 7 Sunday
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

// What the hub's stack callbacks answer from and act on. Each must outlive
// the callbacks.
struct HubStackCallbackServices {
    const HubSettings& settings;
    ScHostTransport& transport;
    // The callbacks of the certificate File objects, ReinitializeDevice and
    // the Network Port commands, and the certificate files behind File 1 to
    // 4 as each reader sees them.
    CertBacnetCallbacks& certificates;
    // The credential of DeviceCommunicationControl.
    const RemoteCredential& deviceControl;
    // Who the request being processed comes from.
    const RequestSource& requests;
    // The peers that proved the credential and may manage the hub.
    ManagementTrust& trust;
    // True while an installed issuer certificate is not safe to trust.
    std::function<bool()> unsafeIssuer;
    LogSink& log;
    // Whether a line about a refused request may be written now (none: every one is).
    std::function<bool()> admitRefusalLine = {};
    // Whether the device UUID is kept, so that BACnet/SC may present it (none: it is).
    std::function<bool()> uuidKept = {};
};

// The stack callbacks the hub answers besides the messages: the values of
// its own objects that the stack does not hold (names, descriptions,
// versions, vendor, APDU timing, the example sensor value, the certificate
// files' sizes and times), DeviceCommunicationControl, the BACnet/SC dialling, hanging up
// and listening, the BACnet/SC state changes, the pending Network Port
// settings, and, through the certificate callbacks, the file services,
// File_Size, ReinitializeDevice and the Network Port commands.
//
// Remote management needs the password holder: a DeviceCommunicationControl
// with the right password straight from a peer's connection (the ENABLE
// without a duration changes nothing and serves as a log-in) lets that
// certificate identity, on that connection, manage the hub for a while
// (ManagementTrust). Only such a peer stages certificate writes, runs the
// Network Port commands and writes the port's pending settings; a
// ReinitializeDevice carries the password for its own commit, of what its
// peer staged. The stack's callbacks are plain functions: they reach the
// registered instance, of which there is at most one. Main thread only.
class HubStackCallbacks {
public:
    // The hub's device as a client (its confirmed notifications): the
    // APDU_Timeout and Number_Of_APDU_Retries it answers with and acts on.
    static constexpr std::uint32_t kApduTimeoutMs = 3000;
    static constexpr std::uint32_t kApduRetries = 3;

    HubStackCallbacks(const HubStackCallbackServices& services, StackApi& stack)
        : services_(services), stack_(stack) {}
    // Unregisters the callbacks when this is the registered instance.
    ~HubStackCallbacks();
    HubStackCallbacks(const HubStackCallbacks&) = delete;
    HubStackCallbacks& operator=(const HubStackCallbacks&) = delete;

    // Makes this the registered instance and registers every callback.
    void RegisterCallbacks();
    CertBacnetCallbacks& Certificates() const { return services_.certificates; }

    // The peer the request being processed came straight from; none for
    // any other request.
    std::optional<ManagementPeer> Requester() const { return services_.requests.DirectPeer(); }
    // That peer while it may manage the hub; none otherwise.
    std::optional<ManagementPeer> TrustedRequester() const;

    // True when `password` is the configured dcc-password; false for every
    // password while none is configured.
    bool CheckDccPassword(const char* password, std::uint32_t length) const;
    // The Description of one of the hub's objects; empty for none.
    std::string_view ObjectDescription(std::uint16_t objectType, std::uint32_t objectInstance) const;

    bool GetPropertyBool(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t property, bool* value) const;
    bool GetPropertyCharString(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                               std::uint32_t property, char* text, std::uint32_t* length, std::uint32_t capacity,
                               std::uint8_t* characterSet) const;
    bool GetPropertyDate(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t property, std::uint8_t* year, std::uint8_t* month, std::uint8_t* day,
                         std::uint8_t* weekday) const;
    bool GetPropertyEnumerated(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                               std::uint32_t property, std::uint32_t* value) const;
    bool GetPropertyReal(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t property, float* value) const;
    bool GetPropertyTime(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t property, std::uint8_t* hour, std::uint8_t* minute, std::uint8_t* second,
                         std::uint8_t* hundredths) const;
    bool GetPropertyUnsigned(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t property, std::uint32_t* value) const;

    bool OnDeviceCommunicationControl(std::uint32_t device, std::uint8_t enableDisable, const char* password,
                                      std::uint32_t passwordLength, bool hasTimeDuration, std::uint16_t minutes,
                                      std::uint32_t* errorCode) const;
    // A Network Port write the stack is about to act on (a pending
    // Network_Number or BACnet/SC setting, a Command): taken from a peer
    // that may manage the hub only.
    bool OnNetworkPortWrite(std::uint32_t device, std::uint32_t port, std::uint32_t property,
                            std::uint32_t* errorCode) const;
    // Logs every transition and keeps the hub connector's hub connection status.
    void OnScStateTransition(std::uint8_t stateMachine, std::uint8_t previousState, std::uint8_t newState,
                             const char* uri, std::uint32_t uriLength);
    // The hub connector's hub connection status as last reported (a
    // BACnetSCHubConnectorState value; no hub connection before any report).
    std::uint32_t HubConnectionStatus() const { return hubConnectionStatus_; }
    bool OnScConnect(const char* uri, std::uint32_t length) const;
    void OnScDisconnect(const char* uri, std::uint32_t length) const;
    bool OnScStartListening(const char* uri, std::uint32_t length) const;
    void OnScStopListening(const char* uri, std::uint32_t length) const;

private:
    bool IsHubDevice(std::uint32_t device) const { return device == services_.settings.deviceInstance; }
    bool MayLogRefusal() const { return !services_.admitRefusalLine || services_.admitRefusalLine(); }
    // Whether the hub may listen and dial: its issuers are safe to trust and its UUID is kept.
    bool MayPresentHub() const;
    bool IsDeviceObject(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance) const;
    // The size and time (seconds since 1970) of a certificate File object of the hub's device.
    bool CertificateFile(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t& size, std::int64_t& time) const;
    // The UTC calendar of a certificate File object's Modification_Date.
    std::optional<UtcCalendar> ModificationDate(std::uint32_t device, std::uint16_t objectType,
                                                std::uint32_t objectInstance, std::uint32_t property) const;

    HubStackCallbackServices services_;
    StackApi& stack_;
    std::uint32_t hubConnectionStatus_ = HubBacnet::BACnetSCHubConnectorState::kNoHubConnection;
};

}  // namespace ZyrSc
