/*
 * Gives the host a flat set of functions over the single BACnetInterface instance; no state is
 * kept at this level. Calls that name an object by type and instance either pack the pair into one
 * 32-bit identifier first or hand it on unpacked to the trend log and enrollment helpers. Some
 * settings go straight to a device looked up in the database, and an unknown device instance then
 * gives false. The callback setters are generated from a slot list and write into the interface's
 * callback table. The host drives the running stack through Tick and ProcessReceived.
 */
#include "stack/api/BACnetStackAPI.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/events/BACnetEnrollmentObjects.h"
#include "stack/events/BACnetIntrinsicReporting.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetTrendLogObjects.h"

using ZyrBACnetStack::BACnetInterface;
using ZyrBACnetStack::BACnetStackCallbackTable;
using ZyrBACnetStack::BACnetTrendLogObjects;
namespace BACnetStackConstants = ZyrBACnetStack::BACnetStackConstants;

namespace {

// Type in the top 10 bits, instance in the low 22; false for a type above
// 1023 or an instance above 4194303.
bool PackObjectIdentifier(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t* objectIdentifier) {
    // For example, type 8 with instance 1 packs to 8 * 4194304 + 1 = 33554433.
    ZyrBACnetStack::BACnetObjectIdentifier packed;
    // On failure the output is left as it was, so callers must test the result before they use the
    // identifier.
    if (!ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &packed)) {
        return false;
    }
    *objectIdentifier = packed.GetRawValue();
    return true;
}

}  // namespace

std::uint32_t BACnetStack_GetAPIMajorVersion() {
    return BACnetStackConstants::kApiMajorVersion;
}

std::uint32_t BACnetStack_GetAPIMinorVersion() {
    return BACnetStackConstants::kApiMinorVersion;
}

std::uint32_t BACnetStack_GetAPIPatchVersion() {
    return BACnetStackConstants::kApiPatchVersion;
}

// The host and the stack's own messages each have their own constants for the log levels. The gate
// and the sink are handed over without translating levels, so a value changed on one side alone
// has to stop the build.
static_assert(BACnetStackConstants::kLogLineError == ZyrBACnetStack::kDebugLevelError &&
              BACnetStackConstants::kLogLineFyi == ZyrBACnetStack::kDebugLevelFyi &&
              BACnetStackConstants::kLogLineDebug == ZyrBACnetStack::kDebugLevelDebug);

// The context must stay valid for as long as the gate is in use; the same holds for the sink
// below.
void BACnetStack_SetLogLineGate(BACnetStackLogLineGate gate, void* context) {
    ZyrBACnetStack::SetDebugMessageGate(gate, context);
}

void BACnetStack_SetLogLineSink(BACnetStackLogLineSink sink, void* context) {
    ZyrBACnetStack::SetDebugMessageSink(sink, context);
}

// Slots without a registration function expand to nothing here.
#define BACNET_CALLBACK_SLOT(slot, member, type)
// A slot listed as (s, M, T, R) becomes void R(T f), which stores f in the table member M. The new
// pointer replaces the former one, so passing null empties the slot.
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    void registration(BACnetStackCallbackTable::type f) {                 \
        BACnetInterface::Instance().GetCallbacks()->member = f;           \
    }
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT

// Comes before the calls that configure the device: those that look up deviceInstance in the
// database return false until it is there.
bool BACnetStack_AddDevice(std::uint32_t deviceInstance) {
    return BACnetInterface::Instance().AddDevice(deviceInstance);
}

bool BACnetStack_AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) {
    std::uint32_t objectIdentifier = 0;
    // The && keeps the initial 0 from being used as an identifier when packing fails: instance
    // 4194304 gives false without reaching the interface.
    return PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           BACnetInterface::Instance().AddObject(deviceInstance, objectIdentifier);
}

bool BACnetStack_AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                               bool configurationFile, std::uint8_t fileAccessMethod) {
    // The instance goes on unpacked, so the limit of 4194303 is not tested at this level.
    return BACnetInterface::Instance().AddFileObject(deviceInstance, objectInstance, writable, configurationFile,
                                                     fileAccessMethod);
}

bool BACnetStack_AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                      std::uint8_t networkType, std::uint8_t protocolLevel, std::uint16_t networkNumber,
                                      std::uint8_t networkNumberQuality, std::uint32_t referencePort) {
    // The protocol level is the one argument tested here; a value outside the enumeration gives
    // false before an object is added.
    return ZyrBACnetStack::BACnetProtocolLevel::IsEnumValid(protocolLevel) &&
           BACnetInterface::Instance().AddNetworkPortObjectWithNetworkNumber(deviceInstance, objectInstance,
                                                                             networkType, protocolLevel, networkNumber,
                                                                             networkNumberQuality, referencePort);
}

bool BACnetStack_SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) {
    return BACnetInterface::Instance().SetServiceEnabled(deviceInstance, service, enabled);
}

bool BACnetStack_SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool enabled) {
    std::uint32_t objectIdentifier = 0;
    // Only the object pair is checked here; the property identifier goes on as given.
    return PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           BACnetInterface::Instance().SetPropertyEnabled(deviceInstance, objectIdentifier, propertyIdentifier,
                                                          enabled);
}

bool BACnetStack_SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                         std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                         bool subscribable) {
    std::uint32_t objectIdentifier = 0;
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    // The order matters: the null test guards the call on device, and the packing must succeed
    // before objectIdentifier is read.
    return device != nullptr && PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           device->SetPropertySubscribable(objectIdentifier, propertyIdentifier, subscribable);
}

// Carries no new value, only the name of the property concerned.
bool BACnetStack_UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier) {
    std::uint32_t objectIdentifier = 0;
    return PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           BACnetInterface::Instance().UpdateValue(deviceInstance, objectIdentifier, propertyIdentifier);
}

bool BACnetStack_SetAlarmsAndEventsForObjectEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                    std::uint32_t objectInstance, bool enabled) {
    std::uint32_t objectIdentifier = 0;
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    // The callback table is passed along by pointer, so SetEnabled works with the callbacks the
    // host has registered.
    return device != nullptr && PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           ZyrBACnetStack::BACnetIntrinsicReporting::SetEnabled(*device, objectIdentifier, enabled,
                                                                BACnetInterface::Instance().GetCallbacks());
}

bool BACnetStack_SetTrendLogDeviceObjectProperty(std::uint32_t deviceInstance, std::uint32_t trendLogInstance,
                                                 std::uint16_t objectType, std::uint32_t objectInstance,
                                                 std::uint32_t propertyIdentifier) {
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    // Type and instance stay separate here, so the ranges of PackObjectIdentifier are not applied
    // at this level.
    return device != nullptr && BACnetTrendLogObjects::SetTrendLogDeviceObjectProperty(
                                    *device, trendLogInstance, objectType, objectInstance, propertyIdentifier);
}

bool BACnetStack_SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) {
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    // A limit of 0 is refused and the former limit stays, which makes 1 the smallest limit
    // accepted.
    if (device == nullptr || limit == 0) {
        return false;
    }
    // The limit belongs to this one device; other devices keep theirs.
    device->GetActiveCOVMultipleSubscriptions().SetMaxCOVReferences(limit);
    return true;
}

bool BACnetStack_SetEventEnrollmentObjectPropertyReference(std::uint32_t deviceInstance,
                                                           std::uint32_t eventEnrollmentInstance,
                                                           std::uint16_t objectType, std::uint32_t objectInstance,
                                                           std::uint32_t propertyIdentifier) {
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    return device != nullptr && ZyrBACnetStack::BACnetEnrollmentObjects::SetEventEnrollmentPropertyReference(
                                    *device, eventEnrollmentInstance, objectType, objectInstance, propertyIdentifier);
}

// The three arrays run in parallel and share one count, so each must hold count elements. With
// count 2, types {0, 2}, instances {1, 5} and properties {85, 85}, the second member is property
// 85 of the object with type 2 and instance 5.
bool BACnetStack_SetTrendLogMultipleDeviceObjectProperties(
    std::uint32_t deviceInstance, std::uint32_t trendLogMultipleInstance, const std::uint16_t* objectTypes,
    const std::uint32_t* objectInstances, const std::uint32_t* propertyIdentifiers, std::uint16_t count) {
    ZyrBACnetStack::BACnetDBDevice* device = BACnetInterface::Instance().GetDatabase()->GetDevice(deviceInstance);
    return device != nullptr &&
           BACnetTrendLogObjects::SetTrendLogMultipleDeviceObjectProperties(
               *device, trendLogMultipleInstance, objectTypes, objectInstances, propertyIdentifiers, count);
}

// Takes no device or port, so the UUID is set for the interface as a whole.
bool BACnetStack_SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) {
    return BACnetInterface::Instance().SetBACnetSCUuid(uuid, uuidLength);
}

bool BACnetStack_AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength) {
    return BACnetInterface::Instance().AddBACnetSCAcceptUri(deviceInstance, networkPortInstance, connectionRole, uri,
                                                            uriLength);
}

// Both settings travel together: a call that only switches the hub function must state the
// connection limit again.
bool BACnetStack_SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                              bool enabled, std::uint16_t maxConnections) {
    return BACnetInterface::Instance().SetBACnetSCHubFunctionConfig(deviceInstance, networkPortInstance, enabled,
                                                                    maxConnections);
}

// Each buffer comes with its own length, so the URIs need no terminator. The URI lengths are 16
// bits wide, unlike the 32 bits for an accept URI: a caller holding a longer length must test it
// first, since 65540 would arrive as 4.
bool BACnetStack_SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                         const std::uint8_t* vmac, std::uint8_t vmacLength,
                                         const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                         const std::uint8_t* failoverHubUri, std::uint16_t failoverHubUriLength) {
    return BACnetInterface::Instance().SetBACnetSCHubConnector(deviceInstance, networkPortInstance, vmac, vmacLength,
                                                               primaryHubUri, primaryHubUriLength, failoverHubUri,
                                                               failoverHubUriLength);
}

bool BACnetStack_SetBACnetSCCompatibilityFlags(std::uint8_t flags) {
    return BACnetInterface::Instance().SetBACnetSCCompatibilityFlags(flags);
}

// The two use flags are needed because 0 is a valid file instance and so cannot stand for no file.
// The issuer array must hold issuerCertificateFileCount instances.
bool BACnetStack_SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                   bool useOperationalCertificate,
                                                   std::uint32_t operationalCertificateFileInstance,
                                                   bool useCertificateSigningRequest,
                                                   std::uint32_t certificateSigningRequestFileInstance,
                                                   const std::uint32_t* issuerCertificateFileInstances,
                                                   std::uint16_t issuerCertificateFileCount) {
    return BACnetInterface::Instance().SetBACnetSCCertificateFileObjects(
        deviceInstance, networkPortInstance, useOperationalCertificate, operationalCertificateFileInstance,
        useCertificateSigningRequest, certificateSigningRequestFileInstance, issuerCertificateFileInstances,
        issuerCertificateFileCount);
}

// Information flows from the host to the stack here, and the connection is named by its URI alone,
// without a device or port.
bool BACnetStack_SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                            std::uint32_t errorCode) {
    return BACnetInterface::Instance().SetBACnetSCWebSocketStatus(uri, uriLength, status, errorCode);
}

std::uint16_t BACnetStack_DisconnectBACnetSC() {
    return BACnetInterface::Instance().DisconnectBACnetSC();
}

std::uint16_t BACnetStack_GetBACnetSCPendingDisconnects() {
    return BACnetInterface::Instance().GetBACnetSCPendingDisconnects();
}

// The request origin is known only once the frame has been decoded, and it also gives a route;
// GetReceivedFrameOrigin covers the time before that.
bool BACnetStack_GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                  std::uint8_t capacity, std::uint32_t* networkPortInstance, std::uint8_t* route) {
    return BACnetInterface::Instance().GetRequestOrigin(connectionString, connectionStringLength, capacity,
                                                        networkPortInstance, route);
}

bool BACnetStack_GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                        std::uint8_t capacity, std::uint32_t* networkPortInstance) {
    return BACnetInterface::Instance().GetReceivedFrameOrigin(connectionString, connectionStringLength, capacity,
                                                              networkPortInstance);
}

bool BACnetStack_AddRouterPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, std::uint8_t portId) {
    return BACnetInterface::Instance().AddRouterPort(deviceInstance, networkPortInstance, portId);
}

void BACnetStack_SetRoutingEnabled(bool enabled) {
    BACnetInterface::Instance().SetRoutingEnabled(enabled);
}

// entryCount counts table entries, not octets, and no buffer size is passed, so entries must hold
// that many whole entries. ownEntryIndex counts from 0: with 3 different entries it can be 0 to 2.
bool BACnetStack_SetBBMD(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                         const std::uint8_t* entries, std::uint16_t entryCount, std::uint16_t ownEntryIndex) {
    return BACnetInterface::Instance().SetBBMD(deviceInstance, networkPortInstance, enabled, entries, entryCount,
                                               ownEntryIndex);
}

// The opposite role to SetBBMD: here this stack asks a BBMD elsewhere to serve it as a foreign
// device.
bool BACnetStack_RegisterForeignDevice(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                       const std::uint8_t* bbmdAddress, std::uint8_t bbmdAddressLength,
                                       std::uint16_t timeToLive) {
    return BACnetInterface::Instance().RegisterForeignDevice(deviceInstance, networkPortInstance, bbmdAddress,
                                                             bbmdAddressLength, timeToLive);
}

void BACnetStack_EndForeignDeviceRegistration(std::uint32_t deviceInstance, std::uint32_t networkPortInstance) {
    BACnetInterface::Instance().EndForeignDeviceRegistration(deviceInstance, networkPortInstance);
}

// No lengths are passed for the address and the mask, so each pointer must lead to 4 full octets.
bool BACnetStack_SetIpPortAddress(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                  const std::uint8_t* ipAddress, const std::uint8_t* subnetMask,
                                  std::uint16_t udpPort) {
    return BACnetInterface::Instance().SetIpPortAddress(deviceInstance, networkPortInstance, ipAddress, subnetMask,
                                                        udpPort);
}

// No thread is started at this level, so the stack moves on only while the host keeps calling this
// and ProcessReceived.
bool BACnetStack_Tick() {
    return BACnetInterface::Instance().Tick();
}

bool BACnetStack_ProcessReceived() {
    return BACnetInterface::Instance().ProcessReceived();
}
