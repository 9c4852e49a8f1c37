/*
 * Adapts one BACnetInterface to the StackApi interface by forwarding the calls made on it. Most
 * methods hand their arguments straight on. Those that name an object by type and instance first
 * pack the pair into one raw identifier, and two settings are made on the device found in the
 * stack's database. The version getters and the two log hooks leave the instance alone and go to
 * functions of the whole process. The class keeps nothing but a reference to the stack, so all
 * state set through it lives in the stack or in the process.
 */
#pragma once

#include "hub/host/StackApi.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "tests/support/RegisteredCallbackSlots.h"

#include <cstdint>

namespace ZyrFuzz {

// The hub's view of the stack (StackApi) over a stack of its own instead of
// the process's one, so that every run starts from a stack nobody has
// touched. Each call does what its BACnetStack_ function does to the
// process's instance.
class InterfaceStackApi final : public ZyrSc::StackApi {
public:
    // Keeps a reference and takes no ownership, so the stack must outlive this object. Being
    // explicit, it stops a stack from turning silently into an adapter.
    explicit InterfaceStackApi(ZyrBACnetStack::BACnetInterface& stack) : stack_(stack) {}

    // The version does not depend on an instance, so these three can ask the process's API
    // directly and still answer correctly for the stack held here.
    std::uint32_t GetAPIMajorVersion() override { return BACnetStack_GetAPIMajorVersion(); }
    std::uint32_t GetAPIMinorVersion() override { return BACnetStack_GetAPIMinorVersion(); }
    std::uint32_t GetAPIPatchVersion() override { return BACnetStack_GetAPIPatchVersion(); }

    void RegisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& callbacks) override {
        // Writes into the table that GetCallbacks() points to, so the callbacks reach this
        // instance and need no registration with the process. The pointer is dereferenced
        // unchecked and must not be null.
        ZyrTest::StoreRegisteredSlots(callbacks, *stack_.GetCallbacks());
    }
    void UnregisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& callbacks) override {
        // The caller passes the callbacks in again because the adapter keeps no record of what was
        // registered.
        ZyrTest::EmptyRegisteredSlots(callbacks, *stack_.GetCallbacks());
    }
    // The log of every instance is the process's.
    void SetLogLineGate(BACnetStackLogLineGate gate, void* context) override {
        // Setting this through one adapter changes it for all of them, and nothing here takes it
        // back when the adapter is destroyed. The context must therefore stay valid until another
        // gate is set.
        ZyrBACnetStack::SetDebugMessageGate(gate, context);
    }
    void SetLogLineSink(BACnetStackLogLineSink sink, void* context) override {
        // The sink has the same reach as the gate: it and its context stay in place after this
        // adapter is gone, until they are replaced.
        ZyrBACnetStack::SetDebugMessageSink(sink, context);
    }

    bool AddDevice(std::uint32_t deviceInstance) override { return stack_.AddDevice(deviceInstance); }
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) override {
        return stack_.SetServiceEnabled(deviceInstance, service, enabled);
    }
    bool AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) override {
        ZyrBACnetStack::BACnetObjectIdentifier identifier;
        // Make comes first because && then skips AddObject when the pair is refused, so an
        // identifier that was not filled in is never read. The type arrives in 16 bits, but a
        // BACnet identifier has 10 bits for it and 22 for the instance. In that encoding type 8
        // with instance 7 is 8 * 4194304 + 7 = 33554439.
        return ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &identifier) &&
               stack_.AddObject(deviceInstance, identifier.GetRawValue());
    }
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, std::uint8_t networkType,
                              std::uint8_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort) override {
        // The protocol level is checked before the stack is called, so an invalid one returns
        // false and adds no object. The network type and the number's quality are not checked
        // here; they go on as they came.
        return ZyrBACnetStack::BACnetProtocolLevel::IsEnumValid(protocolLevel) &&
               stack_.AddNetworkPortObjectWithNetworkNumber(deviceInstance, objectInstance, networkType, protocolLevel,
                                                            networkNumber, networkNumberQuality, referencePort);
    }
    bool SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) override {
        return stack_.SetBACnetSCUuid(uuid, uuidLength);
    }
    bool AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                              std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength) override {
        return stack_.AddBACnetSCAcceptUri(deviceInstance, networkPortInstance, connectionRole, uri, uriLength);
    }
    bool SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                                      std::uint16_t maxConnections) override {
        return stack_.SetBACnetSCHubFunctionConfig(deviceInstance, networkPortInstance, enabled, maxConnections);
    }
    bool SetBACnetSCCompatibilityFlags(std::uint8_t flags) override {
        return stack_.SetBACnetSCCompatibilityFlags(flags);
    }
    bool SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) override {
        // The limit belongs to one device's active subscriptions, so the device has to be looked
        // up in the database first. GetDevice gives null for an instance that is not there.
        ZyrBACnetStack::BACnetDBDevice* device = stack_.GetDatabase()->GetDevice(deviceInstance);
        // A limit of 0 is refused like an unknown device, and the old limit stays in force. The
        // null test must come before the device is used below.
        if (device == nullptr || limit == 0) {
            return false;
        }
        device->GetActiveCOVMultipleSubscriptions().SetMaxCOVReferences(limit);
        return true;
    }
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                       bool configurationFile, std::uint8_t fileAccessMethod) override {
        return stack_.AddFileObject(deviceInstance, objectInstance, writable, configurationFile, fileAccessMethod);
    }
    bool SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           bool useOperationalCertificate,
                                           std::uint32_t operationalCertificateFileInstance,
                                           bool useCertificateSigningRequest,
                                           std::uint32_t certificateSigningRequestFileInstance,
                                           const std::uint32_t* issuerCertificateFileInstances,
                                           std::uint16_t issuerCertificateFileCount) override {
        // The arguments alternate between flags and file instances, and bool and integers convert
        // to each other silently. A swapped pair would still compile, so keep this order in step
        // with the stack's signature.
        return stack_.SetBACnetSCCertificateFileObjects(
            deviceInstance, networkPortInstance, useOperationalCertificate, operationalCertificateFileInstance,
            useCertificateSigningRequest, certificateSigningRequestFileInstance, issuerCertificateFileInstances,
            issuerCertificateFileCount);
    }
    bool SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                 const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* primaryHubUri,
                                 std::uint16_t primaryHubUriLength, const std::uint8_t* failoverHubUri,
                                 std::uint16_t failoverHubUriLength) override {
        return stack_.SetBACnetSCHubConnector(deviceInstance, networkPortInstance, vmac, vmacLength, primaryHubUri,
                                              primaryHubUriLength, failoverHubUri, failoverHubUriLength);
    }
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                            std::uint32_t propertyIdentifier, bool enabled) override {
        ZyrBACnetStack::BACnetObjectIdentifier identifier;
        // False means either that type and instance make no identifier or that the stack refused
        // the change; the caller cannot tell which.
        return ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &identifier) &&
               stack_.SetPropertyEnabled(deviceInstance, identifier.GetRawValue(), propertyIdentifier, enabled);
    }
    bool SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                                 std::uint32_t propertyIdentifier, bool subscribable) override {
        ZyrBACnetStack::BACnetObjectIdentifier identifier;
        ZyrBACnetStack::BACnetDBDevice* device = stack_.GetDatabase()->GetDevice(deviceInstance);
        // The call goes to the device itself, not to the interface, so the null test has to stand
        // first. The chain stops at the first failure: with no device, neither Make nor the setter
        // runs.
        return device != nullptr &&
               ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &identifier) &&
               device->SetPropertySubscribable(identifier.GetRawValue(), propertyIdentifier, subscribable);
    }
    bool UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier) override {
        ZyrBACnetStack::BACnetObjectIdentifier identifier;
        // As in AddObject, a refused pair ends here and the stack hears of no update.
        return ZyrBACnetStack::BACnetObjectIdentifier::Make(objectType, objectInstance, &identifier) &&
               stack_.UpdateValue(deviceInstance, identifier.GetRawValue(), propertyIdentifier);
    }
    bool SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                    std::uint32_t errorCode) override {
        return stack_.SetBACnetSCWebSocketStatus(uri, uriLength, status, errorCode);
    }
    std::uint16_t DisconnectBACnetSC() override { return stack_.DisconnectBACnetSC(); }
    std::uint16_t GetBACnetSCPendingDisconnects() override { return stack_.GetBACnetSCPendingDisconnects(); }
    bool GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
                          std::uint32_t* networkPortInstance, std::uint8_t* route) override {
        // The buffer, its capacity and the result pointers pass through untouched. The adapter
        // writes to none of them, so what they hold after a false result is up to the stack.
        return stack_.GetRequestOrigin(connectionString, connectionStringLength, capacity, networkPortInstance, route);
    }
    bool GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                std::uint8_t capacity, std::uint32_t* networkPortInstance) override {
        return stack_.GetReceivedFrameOrigin(connectionString, connectionStringLength, capacity, networkPortInstance);
    }
    // The adapter has no thread or timer and calls neither Tick nor ProcessReceived on its own.
    // The code that drives a run decides when, and in which order, they happen.
    bool Tick() override { return stack_.Tick(); }
    bool ProcessReceived() override { return stack_.ProcessReceived(); }

private:
    // Not owned. As a reference it cannot be pointed at another stack later, so a run with a new
    // stack needs a new adapter.
    ZyrBACnetStack::BACnetInterface& stack_;
};

}  // namespace ZyrFuzz
