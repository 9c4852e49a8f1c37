/*
 * Carries calls made on the StackApi interface to the stack's free functions, with the arguments
 * in the same order and the result handed back unchanged. Those functions take no handle and
 * ProcessStack has no fields, so the state lives in the stack and is shared by all holders of the
 * reference from ProcessStackApi. Only the two callback methods do more: both expand one slot list
 * and test the caller's table slot by slot. Nothing here locks or checks an argument.
 */
#include "hub/host/StackApi.h"

#include "stack/api/BACnetStackAPI.h"

namespace ZyrSc {
namespace {

using ZyrBACnetStack::BACnetStackCallbackTable;

// Forwards every call to the stack's function API.
class ProcessStack final : public StackApi {
public:
    std::uint32_t GetAPIMajorVersion() override { return BACnetStack_GetAPIMajorVersion(); }
    std::uint32_t GetAPIMinorVersion() override { return BACnetStack_GetAPIMinorVersion(); }
    std::uint32_t GetAPIPatchVersion() override { return BACnetStack_GetAPIPatchVersion(); }
    void SetLogLineGate(BACnetStackLogLineGate gate, void* context) override {
        BACnetStack_SetLogLineGate(gate, context);
    }
    // The sink gets context back as a bare pointer, and the compiler cannot match the two:
    // WriteStackLogLine casts it to a LogSink, WriteStackLogLineInContext to a
    // StackLogLineContext. What it points to must live until the sink is replaced.
    void SetLogLineSink(BACnetStackLogLineSink sink, void* context) override {
        BACnetStack_SetLogLineSink(sink, context);
    }

    void RegisterCallbacks(const BACnetStackCallbackTable& callbacks) override {
// A slot listed without a registration function expands to nothing, so a function the table holds
// for it is passed over.
#define BACNET_CALLBACK_SLOT(slot, member, type)
// Each registered slot becomes its own null test and call. With three such slots and a table that
// fills one, a single registration runs and the other two keep their functions.
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    if (callbacks.member != nullptr) {                                    \
        registration(callbacks.member);                                   \
    }
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
    }

    void UnregisterCallbacks(const BACnetStackCallbackTable& callbacks) override {
#define BACNET_CALLBACK_SLOT(slot, member, type)
// The table serves as a mask here: only null or not null counts, and its function is not compared
// with the registered one. If table A fills slots 1 and 2 and table B then replaces 2,
// unregistering A empties both, B's function included.
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    if (callbacks.member != nullptr) {                                    \
        registration(nullptr);                                            \
    }
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
    }

    bool AddDevice(std::uint32_t deviceInstance) override { return BACnetStack_AddDevice(deviceInstance); }
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) override {
        return BACnetStack_SetServiceEnabled(deviceInstance, service, enabled);
    }
    bool AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) override {
        return BACnetStack_AddObject(deviceInstance, objectType, objectInstance);
    }
    // The neighbouring integers convert to one another silently, so a swapped networkType and
    // protocolLevel would still compile.
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, std::uint8_t networkType,
                              std::uint8_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort) override {
        return BACnetStack_AddNetworkPortObject(deviceInstance, objectInstance, networkType, protocolLevel,
                                                networkNumber, networkNumberQuality, referencePort);
    }
    bool SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) override {
        return BACnetStack_SetCOVMultipleReferenceLimit(deviceInstance, limit);
    }
    bool SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) override {
        return BACnetStack_SetBACnetSCUuid(uuid, uuidLength);
    }
    bool AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                              std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength) override {
        return BACnetStack_AddBACnetSCAcceptUri(deviceInstance, networkPortInstance, connectionRole, uri, uriLength);
    }
    bool SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                                      std::uint16_t maxConnections) override {
        return BACnetStack_SetBACnetSCHubFunctionConfig(deviceInstance, networkPortInstance, enabled, maxConnections);
    }
    bool SetBACnetSCCompatibilityFlags(std::uint8_t flags) override {
        return BACnetStack_SetBACnetSCCompatibilityFlags(flags);
    }
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                       bool configurationFile, std::uint8_t fileAccessMethod) override {
        return BACnetStack_AddFileObject(deviceInstance, objectInstance, writable, configurationFile,
                                         fileAccessMethod);
    }
    // Each of the two single files comes as a flag and an instance number, since 0 is a valid
    // BACnet object instance and could not stand for "none".
    bool SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           bool useOperationalCertificate,
                                           std::uint32_t operationalCertificateFileInstance,
                                           bool useCertificateSigningRequest,
                                           std::uint32_t certificateSigningRequestFileInstance,
                                           const std::uint32_t* issuerCertificateFileInstances,
                                           std::uint16_t issuerCertificateFileCount) override {
        return BACnetStack_SetBACnetSCCertificateFileObjects(
            deviceInstance, networkPortInstance, useOperationalCertificate, operationalCertificateFileInstance,
            useCertificateSigningRequest, certificateSigningRequestFileInstance, issuerCertificateFileInstances,
            issuerCertificateFileCount);
    }
    // Both URI lengths are 16 bits, while AddBACnetSCAcceptUri takes 32. A longer length is cut
    // down silently in the conversion: 65540 would arrive as 4.
    bool SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                 const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* primaryHubUri,
                                 std::uint16_t primaryHubUriLength, const std::uint8_t* failoverHubUri,
                                 std::uint16_t failoverHubUriLength) override {
        return BACnetStack_SetBACnetSCHubConnector(deviceInstance, networkPortInstance, vmac, vmacLength,
                                                   primaryHubUri, primaryHubUriLength, failoverHubUri,
                                                   failoverHubUriLength);
    }
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                            std::uint32_t propertyIdentifier, bool enabled) override {
        return BACnetStack_SetPropertyEnabled(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                              enabled);
    }
    bool SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                                 std::uint32_t propertyIdentifier, bool subscribable) override {
        return BACnetStack_SetPropertySubscribable(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                   subscribable);
    }
    // No value is passed, only which property changed, so the hub's own value must be the new one
    // before the call.
    bool UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier) override {
        return BACnetStack_UpdateValue(deviceInstance, objectType, objectInstance, propertyIdentifier);
    }
    bool SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                    std::uint32_t errorCode) override {
        return BACnetStack_SetBACnetSCWebSocketStatus(uri, uriLength, status, errorCode);
    }
    std::uint16_t DisconnectBACnetSC() override {
        return BACnetStack_DisconnectBACnetSC();
    }
    // A peer's answer counts once the stack has processed it, so passes of the stack must go on
    // between DisconnectBACnetSC and the polling of this count.
    std::uint16_t GetBACnetSCPendingDisconnects() override {
        return BACnetStack_GetBACnetSCPendingDisconnects();
    }
    // The 8-bit capacity and length limit the connection string to 255 octets. The outputs are not
    // written on false, so the caller reads them only after true.
    bool GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
                          std::uint32_t* networkPortInstance, std::uint8_t* route) override {
        return BACnetStack_GetRequestOrigin(connectionString, connectionStringLength, capacity, networkPortInstance,
                                            route);
    }
    bool GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                std::uint8_t capacity, std::uint32_t* networkPortInstance) override {
        return BACnetStack_GetReceivedFrameOrigin(connectionString, connectionStringLength, capacity,
                                                  networkPortInstance);
    }
    bool Tick() override { return BACnetStack_Tick(); }
    // Takes one message a call, so a caller works off a backlog by repeating until false; Tick is
    // still needed for the periodic duties.
    bool ProcessReceived() override {
        return BACnetStack_ProcessReceived();
    }
};

}  // namespace

StackApi& ProcessStackApi() {
    // Built on the first call and kept until the process exits, so each call returns the same
    // object and callers may store the reference.
    static ProcessStack stack;
    return stack;
}

}  // namespace ZyrSc
