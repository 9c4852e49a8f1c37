#pragma once

#include <cstdint>

#include "stack/api/BACnetStackAPI.h"
#include "stack/api/BACnetStackCallbackTable.h"

namespace ZyrSc {

// The stack's function API as the hub uses it, one member for each
// BACnetStack_ function the hub calls (the names without the prefix), so
// that the hub's use of the stack can be tested against a fake. Strings are
// (pointer, length) pairs without a terminating zero. Main thread only.
class StackApi {
public:
    virtual ~StackApi() = default;

    virtual std::uint32_t GetAPIMajorVersion() = 0;
    virtual std::uint32_t GetAPIMinorVersion() = 0;
    virtual std::uint32_t GetAPIPatchVersion() = 0;

    // Stores every function of the table whose slot the API registers and
    // the table fills; slots the table leaves null stay as they are.
    virtual void RegisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& callbacks) = 0;
    // Empties every registered slot that the table fills.
    virtual void UnregisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& callbacks) = 0;
    // What decides whether each of the stack's log lines is written; null: all are.
    virtual void SetLogLineGate(BACnetStackLogLineGate gate, void* context) = 0;
    // Where the stack's log lines go; null: to standard output.
    virtual void SetLogLineSink(BACnetStackLogLineSink sink, void* context) = 0;

    virtual bool AddDevice(std::uint32_t deviceInstance) = 0;
    virtual bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) = 0;
    virtual bool AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) = 0;
    virtual bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                      std::uint8_t networkType, std::uint8_t protocolLevel,
                                      std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                      std::uint32_t referencePort) = 0;
    // The most COV references the device's SubscribeCOVPropertyMultiple
    // subscriptions hold together (1 or more); false for a device that is
    // not there or a limit of 0.
    virtual bool SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) = 0;
    virtual bool SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) = 0;
    virtual bool AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      std::uint8_t connectionRole, const std::uint8_t* uri,
                                      std::uint32_t uriLength) = 0;
    virtual bool SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                              bool enabled, std::uint16_t maxConnections) = 0;
    virtual bool SetBACnetSCCompatibilityFlags(std::uint8_t flags) = 0;
    virtual bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                               bool configurationFile, std::uint8_t fileAccessMethod) = 0;
    virtual bool SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                   bool useOperationalCertificate,
                                                   std::uint32_t operationalCertificateFileInstance,
                                                   bool useCertificateSigningRequest,
                                                   std::uint32_t certificateSigningRequestFileInstance,
                                                   const std::uint32_t* issuerCertificateFileInstances,
                                                   std::uint16_t issuerCertificateFileCount) = 0;
    virtual bool SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                         const std::uint8_t* vmac, std::uint8_t vmacLength,
                                         const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                         const std::uint8_t* failoverHubUri,
                                         std::uint16_t failoverHubUriLength) = 0;
    virtual bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                    bool enabled) = 0;
    // Opens an enabled property of one object to COV subscriptions (closes
    // it with false); false for an object or property that is not there.
    virtual bool SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                         std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                         bool subscribable) = 0;
    // Reports that a value the hub supplies changed: its subscribers whose
    // change test passes are notified. False for a device or property that
    // is not there.
    virtual bool UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier) = 0;
    virtual bool SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                            std::uint32_t errorCode) = 0;
    // Asks every BACnet/SC peer and remote hub to disconnect; how many were asked.
    virtual std::uint16_t DisconnectBACnetSC() = 0;
    // How many of them have neither answered nor closed.
    virtual std::uint16_t GetBACnetSCPendingDisconnects() = 0;
    // Where the received message the stack is processing came from: its
    // connection string (at most `capacity` octets), Network Port instance
    // and route (BACnetStackConstants' kRequestFromPeer and the rest). The
    // one call a stack callback may make; false, with nothing written, when
    // no received message is being processed.
    virtual bool GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                  std::uint8_t capacity, std::uint32_t* networkPortInstance, std::uint8_t* route) = 0;
    // Whose received frame the stack is working on, from the moment it took
    // it (before anything of it is decoded) until it is done with it: the
    // connection string (at most `capacity` octets) and Network Port
    // instance. May be called from a stack callback and from its log-line
    // gate and sink; false, with nothing written, when no frame is.
    virtual bool GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                        std::uint8_t capacity, std::uint32_t* networkPortInstance) = 0;
    // One pass of the stack; true when it did work.
    virtual bool Tick() = 0;
    // The next received message without the stack's periodic duties; true
    // when one came.
    virtual bool ProcessReceived() = 0;
};

// The stack of this process.
StackApi& ProcessStackApi();

}  // namespace ZyrSc
