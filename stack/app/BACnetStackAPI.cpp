/*
 * Gives a host a flat set of functions over the single BACnetInterface instance. The register
 * functions write a function pointer into the instance's callback table, and the setup functions
 * hand their arguments on and return the interface's answer as a bool. Arguments are tested here
 * in two ways alone: an object type and instance must fit into one packed identifier, and the
 * protocol level of a network port must be a valid enum value. The file keeps no state of its own.
 * After setup the host drives the stack by calling BACnetStack_Tick again and again.
 */
#include "stack/app/BACnetStackAPI.h"

#include "stack/app/BACnetInterface.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

using ZyrBACnetStack::BACnetInterface;
using ZyrBACnetStack::BACnetStackCallbackTable;

namespace {

// Type in the top 10 bits, instance in the low 22; false for a type above
// 1023 or an instance above 4194303.
bool PackObjectIdentifier(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t* objectIdentifier) {
    // The value goes through a local, so *objectIdentifier keeps its old content when Make refuses
    // the pair. Type 8 with instance 100 gives 8 * 4194304 + 100 = 33554532, while instance
    // 4194304 is refused because it would need a 23rd bit.
    ZyrBACnetStack::BACnetObjectIdentifier packed;
    if (!ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &packed)) {
        return false;
    }
    *objectIdentifier = packed.GetRawValue();
    return true;
}

}  // namespace

// The three version functions read constants of the class and do not go through Instance(), so
// their answer does not depend on any setup.
std::uint32_t BACnetStack_GetAPIMajorVersion() {
    return BACnetInterface::kApiMajorVersion;
}

std::uint32_t BACnetStack_GetAPIMinorVersion() {
    return BACnetInterface::kApiMinorVersion;
}

std::uint32_t BACnetStack_GetAPIPatchVersion() {
    return BACnetInterface::kApiPatchVersion;
}

// Like the other register functions, this stores the pointer without calling it, and a later
// registration replaces an earlier one. The store is a plain assignment with no lock here, so a
// host that registers on one thread while another runs the stack has to order the two itself.
void BACnetStack_RegisterCallbackReceiveMessageForPort(BACnetStackCallbackTable::ReceiveMessageForPort f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReceiveMessageForPort = f;
}

void BACnetStack_RegisterCallbackSendMessageForPort(BACnetStackCallbackTable::SendMessageForPort f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSendMessageForPort = f;
}

void BACnetStack_RegisterCallbackGetSystemTime(BACnetStackCallbackTable::GetSystemTime f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetSystemTime = f;
}

// The property getters are registered by datatype, one slot apiece, and setting one leaves the
// others untouched. A further datatype needs a slot in the table, a function here and a
// declaration in the header.
void BACnetStack_RegisterCallbackGetPropertyBool(BACnetStackCallbackTable::GetPropertyBool f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyBool = f;
}

void BACnetStack_RegisterCallbackGetPropertyCharString(BACnetStackCallbackTable::GetPropertyCharString f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyCharString = f;
}

void BACnetStack_RegisterCallbackGetPropertyDate(BACnetStackCallbackTable::GetPropertyDate f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyDate = f;
}

void BACnetStack_RegisterCallbackGetPropertyEnum(BACnetStackCallbackTable::GetPropertyEnum f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyEnum = f;
}

void BACnetStack_RegisterCallbackGetPropertyReal(BACnetStackCallbackTable::GetPropertyReal f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyReal = f;
}

void BACnetStack_RegisterCallbackGetPropertyTime(BACnetStackCallbackTable::GetPropertyTime f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyTime = f;
}

void BACnetStack_RegisterCallbackGetPropertyUInt(BACnetStackCallbackTable::GetPropertyUInt f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyUInt = f;
}

// Unsigned is the one datatype with a setter slot filled from this file; the getters above cover
// more.
void BACnetStack_RegisterCallbackSetPropertyUInt(BACnetStackCallbackTable::SetPropertyUInt f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSetPropertyUInt = f;
}

void BACnetStack_RegisterCallbackReinitializeDevice(BACnetStackCallbackTable::ReinitializeDevice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReinitializeDevice = f;
}

void BACnetStack_RegisterCallbackDeviceCommunicationControl(BACnetStackCallbackTable::DeviceCommunicationControl f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackDeviceCommunicationControl = f;
}

void BACnetStack_RegisterCallbackReadFile(BACnetStackCallbackTable::ReadFile f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReadFile = f;
}

void BACnetStack_RegisterCallbackWriteFile(BACnetStackCallbackTable::WriteFile f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackWriteFile = f;
}

void BACnetStack_RegisterCallbackNetworkPortCommand(BACnetStackCallbackTable::NetworkPortCommand f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackNetworkPortCommand = f;
}

// Takes the same function type as the start-listening function below. The compiler therefore
// accepts either function in either slot, and a mix-up shows only at run time.
void BACnetStack_RegisterCallbackInitiateWebsocket(BACnetStackCallbackTable::WebsocketRequest f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackInitiateWebsocket = f;
}

// Shares its function type with the stop-listening function, so here too the compiler cannot tell
// the two apart.
void BACnetStack_RegisterCallbackDisconnectWebsocket(BACnetStackCallbackTable::WebsocketNotice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackDisconnectWebsocket = f;
}

void BACnetStack_RegisterCallbackSCStartListening(BACnetStackCallbackTable::WebsocketRequest f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStartListening = f;
}

void BACnetStack_RegisterCallbackSCStopListening(BACnetStackCallbackTable::WebsocketNotice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStopListening = f;
}

void BACnetStack_RegisterCallbackSCStateChange(BACnetStackCallbackTable::SCStateChange f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStateChange = f;
}

// Takes the bare device instance, without an object type and without packing; a false result is
// the interface's own.
bool BACnetStack_AddDevice(std::uint32_t deviceInstance) {
    return BACnetInterface::Instance().AddDevice(deviceInstance);
}

bool BACnetStack_AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) {
    std::uint32_t objectIdentifier = 0;
    // The && matters: a pair that cannot be packed ends the call before the interface is asked, so
    // the initial 0 is never passed on as an identifier.
    return PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           BACnetInterface::Instance().AddObject(deviceInstance, objectIdentifier);
}

bool BACnetStack_AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                               bool configurationFile, std::uint8_t fileAccessMethod) {
    // No object type is passed and nothing is packed, because the method is for File objects
    // alone. The 22-bit limit on the instance is therefore not tested at this level.
    return BACnetInterface::Instance().AddFileObject(deviceInstance, objectInstance, writable, configurationFile,
                                                     fileAccessMethod);
}

bool BACnetStack_AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                      std::uint8_t networkType, std::uint8_t protocolLevel, std::uint16_t networkNumber,
                                      std::uint8_t networkNumberQuality, std::uint32_t referencePort) {
    // The protocol level is tested before the interface is called, so an invalid one adds nothing.
    // The network type and the network number quality are passed on untested.
    return ZyrBACnetStack::BACnetProtocolLevel::IsEnumValid(protocolLevel) &&
           BACnetInterface::Instance().AddNetworkPortObjectWithNetworkNumber(deviceInstance, objectInstance,
                                                                             networkType, protocolLevel, networkNumber,
                                                                             networkNumberQuality, referencePort);
}

bool BACnetStack_SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) {
    // The service number goes on as a plain 32-bit value, and the same call switches a service on
    // or off through the flag.
    return BACnetInterface::Instance().SetServiceEnabled(deviceInstance, service, enabled);
}

bool BACnetStack_SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool enabled) {
    std::uint32_t objectIdentifier = 0;
    // The object is named by type and instance as in BACnetStack_AddObject, and an unpackable pair
    // gives false without touching any property.
    return PackObjectIdentifier(objectType, objectInstance, &objectIdentifier) &&
           BACnetInterface::Instance().SetPropertyEnabled(deviceInstance, objectIdentifier, propertyIdentifier,
                                                          enabled);
}

bool BACnetStack_SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) {
    // The length travels as a single octet, and the pointer and length are handed on as given.
    return BACnetInterface::Instance().SetBACnetSCUuid(uuid, uuidLength);
}

bool BACnetStack_AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength) {
    // The URI length is 32 bits wide here, while the hub connector and the WebSocket status
    // functions take 16 bits. A host that shares one length variable among them must keep it
    // within 65535.
    return BACnetInterface::Instance().AddBACnetSCAcceptUri(deviceInstance, networkPortInstance, connectionRole, uri,
                                                            uriLength);
}

bool BACnetStack_SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                              bool enabled, std::uint16_t maxConnections) {
    return BACnetInterface::Instance().SetBACnetSCHubFunctionConfig(deviceInstance, networkPortInstance, enabled,
                                                                    maxConnections);
}

bool BACnetStack_SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                         const std::uint8_t* vmac, std::uint8_t vmacLength,
                                         const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                         const std::uint8_t* failoverHubUri, std::uint16_t failoverHubUriLength) {
    // The primary and the failover URI each come with a length of their own, and none of the
    // pointers is read here.
    return BACnetInterface::Instance().SetBACnetSCHubConnector(deviceInstance, networkPortInstance, vmac, vmacLength,
                                                               primaryHubUri, primaryHubUriLength, failoverHubUri,
                                                               failoverHubUriLength);
}

bool BACnetStack_SetBACnetSCCompatibilityFlags(std::uint8_t flags) {
    // All the flags arrive in one octet and are handed on together, so a caller has to pass the
    // whole set it wants and not just the bit it changes.
    return BACnetInterface::Instance().SetBACnetSCCompatibilityFlags(flags);
}

bool BACnetStack_SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                   bool useOperationalCertificate,
                                                   std::uint32_t operationalCertificateFileInstance,
                                                   bool useCertificateSigningRequest,
                                                   std::uint32_t certificateSigningRequestFileInstance,
                                                   const std::uint32_t* issuerCertificateFileInstances,
                                                   std::uint16_t issuerCertificateFileCount) {
    // Each of the two flags belongs to the file instance that follows it. The issuer files come as
    // an array of 32-bit instances with a count of elements, not of octets.
    return BACnetInterface::Instance().SetBACnetSCCertificateFileObjects(
        deviceInstance, networkPortInstance, useOperationalCertificate, operationalCertificateFileInstance,
        useCertificateSigningRequest, certificateSigningRequestFileInstance, issuerCertificateFileInstances,
        issuerCertificateFileCount);
}

bool BACnetStack_SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                            std::uint32_t errorCode) {
    // The connection is named by its URI rather than by a handle, so the host has to give the URI
    // with each status it reports.
    return BACnetInterface::Instance().SetBACnetSCWebSocketStatus(uri, uriLength, status, errorCode);
}

void BACnetStack_Tick() {
    // There is no loop here: with one received message at most per pass, a host with five messages
    // waiting needs at least five calls to get through them.
    BACnetInterface::Instance().Tick();
}
