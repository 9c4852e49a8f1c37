/*
 * Builds the hub's device in the stack from the settings, one refusable call after another.
 * CreateHubDevice adds the device and its services, then runs the helper steps in a fixed order,
 * since later steps name objects that earlier ones add. Each helper logs its own failure and
 * answers false, which ends the chain without taking back what was already added. The settings and
 * the UUID are only read; what is built lives in the stack.
 */
#include "hub/host/HubDevice.h"

#include <string>
#include <iterator>

#include "hub/certs/CertBacnetValues.h"
#include "hub/host/HubBacnetValues.h"
#include "hub/host/HubObjects.h"

namespace ZyrSc {
namespace {

using namespace HubBacnet;
namespace Constants = ZyrBACnetStack::BACnetStackConstants;

constexpr std::uint16_t kDeviceType = static_cast<std::uint16_t>(BACnetObjectType::kDevice);

// A service to enable and the whole log line to print when the stack refuses it.
struct ServiceRow {
    std::uint32_t service;
    const char* failure;
};

// One row for each HUB_SERVICE entry of the included list, in its order. A service added there is
// enabled without a change here, but its name must exist in ServicesSupported.
constexpr ServiceRow kServices[] = {
#define HUB_SERVICE(Service, FailureMessage) {ServicesSupported::Service, FailureMessage},
#include "hub/host/HubServices.def"
#undef HUB_SERVICE
};

const std::uint8_t* Octets(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Collects one bit for each deviation that the settings allow and logs a warning for it, so that a
// hub running with relaxed rules says so at each start. Both settings on give the two bits joined;
// none gives 0.
std::uint8_t CompatibilityFlags(const HubSettings& settings, LogSink& log) {
    std::uint8_t flags = 0;
    if (settings.acceptHubWithoutHello) {
        flags |= Constants::kAcceptHubWithoutHello;
        log.Line(kLogWarning,
                 "BACnet/SC compatibility: the hub connector accepts a Connect-Accept without the Hello option "
                 "(sc-accept-hub-without-hello). This deviates from ANSI/ASHRAE 135 AB.2.2.");
    }
    if (settings.acceptDeviceWithoutHello) {
        flags |= Constants::kAcceptDeviceWithoutHello;
        log.Line(kLogWarning,
                 "BACnet/SC compatibility: the hub accepts a device's Connect-Request without the Hello option "
                 "(sc-accept-device-without-hello), e.g. from YABE. This deviates from ANSI/ASHRAE 135 AB.2.2.");
    }
    return flags;
}

bool AddObjects(StackApi& stack, const HubSettings& settings, LogSink& log) {
    const std::uint32_t device = settings.deviceInstance;
    for (const HubObject& object : HubObjects()) {
        // File objects need to be told whether they are writable and how they are accessed, so
        // AddCertificateFiles adds them with a call of its own.
        if (object.file) {
            continue;
        }
        // A Network Port is added with its network type and number. Number 0 means that none is
        // configured and goes with the quality "unknown"; 5, for example, goes with "configured".
        const bool added =
            object.objectType == static_cast<std::uint16_t>(BACnetObjectType::kNetworkPort)
                ? stack.AddNetworkPortObject(
                      device, object.instance, BACnetNetworkType::kSecureConnect,
                      BACnetProtocolLevel::kBacnetApplication, settings.scNetworkNumber,
                      settings.scNetworkNumber != 0 ? BACnetNetworkNumberQuality::kConfigured
                                                    : BACnetNetworkNumberQuality::kUnknown,
                      Constants::kNoInstance)
                : stack.AddObject(device, object.objectType, object.instance);
        if (!added) {
            log.Line(kLogError, "Failed to add %s %u (%s).", object.typeLabel, object.instance, object.label);
            return false;
        }
    }
    return true;
}

// Sets up the port as a hub: identity, accept URI, then the hub function with its connection
// limit. It names the Network Port by its instance, so it runs after AddObjects.
bool ConfigureScPort(StackApi& stack, const HubSettings& settings, const DeviceUuid& uuid, LogSink& log) {
    const std::uint32_t device = settings.deviceInstance;
    if (!stack.SetBACnetSCUuid(uuid.data(), static_cast<std::uint8_t>(uuid.size()))) {
        log.Line(kLogError, "Failed to set the BACnet/SC device UUID.");
        return false;
    }
    if (!stack.AddBACnetSCAcceptUri(device, kHubScNetworkPort, Constants::kRoleHubFunction,
                                    Octets(settings.acceptUri),
                                    static_cast<std::uint32_t>(settings.acceptUri.size()))) {
        log.Line(kLogError, "cannot start listening: failed to add the BACnet/SC hub accept URI %s.",
                 settings.acceptUri.c_str());
        return false;
    }
    if (!stack.SetBACnetSCHubFunctionConfig(device, kHubScNetworkPort, true, settings.maxHubConnections)) {
        log.Line(kLogError, "Failed to enable the BACnet/SC hub function.");
        return false;
    }
    const std::uint8_t flags = CompatibilityFlags(settings, log);
    // With no deviation allowed the stack is not called at all and keeps the flags it has.
    if (flags != 0 && !stack.SetBACnetSCCompatibilityFlags(flags)) {
        log.Line(kLogError, "Failed to set the BACnet/SC compatibility flags (0x%02x).", static_cast<unsigned>(flags));
        return false;
    }
    return true;
}

// Adds the File objects first and then binds them to the port by instance number, so that the
// binding names objects the stack already has.
bool AddCertificateFiles(StackApi& stack, const HubSettings& settings, LogSink& log) {
    const std::uint32_t device = settings.deviceInstance;
    for (const HubObject& file : HubFileObjects()) {
        if (!stack.AddFileObject(device, file.instance, file.writable, false, Constants::kStreamAccess)) {
            log.Line(kLogError, "Failed to add File %u (%s).", file.instance, file.label);
            return false;
        }
    }
    // Two issuer files are bound beside the operational certificate and the signing request; the
    // count passed on follows the size of this array.
    static constexpr std::uint32_t kIssuers[] = {CertBacnet::kFileIssuer1, CertBacnet::kFileIssuer2};
    if (!stack.SetBACnetSCCertificateFileObjects(device, kHubScNetworkPort, true, CertBacnet::kFileOperational, true,
                                                 CertBacnet::kFileSigningRequest, kIssuers,
                                                 static_cast<std::uint16_t>(std::size(kIssuers)))) {
        log.Line(kLogError, "Failed to bind Network Port %u's SC certificate File objects.", kHubScNetworkPort);
        return false;
    }
    return true;
}

// The connector is optional: without a hub URI nothing is configured and the step still counts as
// done, so the chain in CreateHubDevice goes on.
bool ConfigureHubConnector(StackApi& stack, const HubSettings& settings, const DeviceUuid& uuid, LogSink& log) {
    if (settings.hubUri.empty()) {
        return true;
    }
    // The last 6 of the 16 octets, from index 10 on. MakeDeviceUuid sets the address bits of that
    // first octet, so a UUID made there yields a local unicast VMAC.
    const std::uint8_t* vmac = uuid.data() + uuid.size() - kVmacLength;
    const std::string& failover = settings.failoverUri;
    // An empty failover URI is passed as a null pointer with length 0.
    if (!stack.SetBACnetSCHubConnector(settings.deviceInstance, kHubScNetworkPort, vmac, kVmacLength,
                                       Octets(settings.hubUri), static_cast<std::uint16_t>(settings.hubUri.size()),
                                       failover.empty() ? nullptr : Octets(failover),
                                       static_cast<std::uint16_t>(failover.size()))) {
        log.Line(kLogError, "Failed to configure the BACnet/SC hub connector (--sc-hub-uri \"%s\").",
                 settings.hubUri.c_str());
        return false;
    }
    const bool withFailover = !failover.empty();
    // The last three arguments are empty strings without a failover, so the line reads "primary
    // hub A." or "primary hub A (failover B).".
    log.Line(kLogInfo, "FYI: BACnet/SC hub CONNECTOR is CONFIGURED on Network Port %u, dialing primary hub %s%s%s%s.",
             kHubScNetworkPort, settings.hubUri.c_str(), withFailover ? " (failover " : "", failover.c_str(),
             withFailover ? ")" : "");
    return true;
}

// Runs after the steps that add objects, because it switches the property on for each object in
// the list, the File objects among them.
bool EnableDescriptions(StackApi& stack, const HubSettings& settings, LogSink& log) {
    const std::uint32_t device = settings.deviceInstance;
    const auto enable = [&](std::uint16_t objectType, std::uint32_t instance) {
        if (stack.SetPropertyEnabled(device, objectType, instance, BACnetPropertyIdentifier::kDescription, true)) {
            return true;
        }
        log.Line(kLogError, "Failed to enable Description on object type %u instance %u.",
                 static_cast<unsigned>(objectType), instance);
        return false;
    };
    // The Device is enabled by its configured instance, apart from the loop over the listed
    // objects.
    if (!enable(kDeviceType, device)) {
        return false;
    }
    for (const HubObject& object : HubObjects()) {
        if (!enable(object.objectType, object.instance)) {
            return false;
        }
    }
    return true;
}

// The example sensor value is what a peer may subscribe to: its
// Present_Value, and with it the object's Status_Flags.
bool OpenToSubscriptions(StackApi& stack, const HubSettings& settings, LogSink& log) {
    if (stack.SetPropertySubscribable(settings.deviceInstance,
                                      static_cast<std::uint16_t>(BACnetObjectType::kAnalogInput), kHubAnalogInput,
                                      BACnetPropertyIdentifier::kPresentValue, true)) {
        return true;
    }
    log.Line(kLogError, "Failed to open Analog Input %u's Present_Value to COV subscriptions.", kHubAnalogInput);
    return false;
}

}  // namespace

bool CreateHubDevice(StackApi& stack, const HubSettings& settings, const DeviceUuid& uuid, LogSink& log) {
    const std::uint32_t device = settings.deviceInstance;
    if (!stack.AddDevice(device)) {
        log.Line(kLogError, "Failed to add the Device %u.", device);
        return false;
    }
    // The services are enabled on the device just added; the first refusal stops the start with
    // that row's own message.
    for (const ServiceRow& row : kServices) {
        if (!stack.SetServiceEnabled(device, row.service, true)) {
            log.Line(kLogError, "%s", row.failure);
            return false;
        }
    }
    if (!stack.SetCOVMultipleReferenceLimit(device, settings.covMultipleMaxReferences)) {
        log.Line(kLogError, "Failed to limit the COV-multiple subscriptions to %u references.",
                 settings.covMultipleMaxReferences);
        return false;
    }
    // The || operators run the steps from left to right and stop at the first false. Keep
    // AddObjects in front, and EnableDescriptions behind AddCertificateFiles.
    if (!AddObjects(stack, settings, log) || !ConfigureScPort(stack, settings, uuid, log) ||
        !AddCertificateFiles(stack, settings, log) || !ConfigureHubConnector(stack, settings, uuid, log) ||
        !EnableDescriptions(stack, settings, log) || !OpenToSubscriptions(stack, settings, log)) {
        return false;
    }
    // Reached only when every step succeeded, so "ready" in the log means that the device is
    // complete.
    log.Line(kLogOk, "Device %u (\"%s\") ready. Vendor ID %u.", device, settings.deviceName.c_str(),
             settings.vendorIdentifier);
    log.Line(kLogInfo,
             "FYI: BACnet/SC hub function is CONFIGURED on Network Port %u (BACnet SC), accept URI %s. Certificates: "
             "%s. See docs/manual.md \"BACnet/SC support\" for how to get the hub certificate.",
             kHubScNetworkPort, settings.acceptUri.c_str(), settings.certDir.c_str());
    return true;
}

}  // namespace ZyrSc
