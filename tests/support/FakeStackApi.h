#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/host/StackApi.h"

namespace ZyrTest {

// A stack for tests of the hub's use of it: every call is recorded as a line
// ("AddDevice(260001)", strings quoted), a call can be made to fail by its
// name, and the registered callbacks are kept in a table of its own for the
// test to call. A tick asks the registered receive callback for one message,
// as the stack does, and keeps what it got.
class FakeStackApi final : public ZyrSc::StackApi {
public:
    std::uint32_t major = 6;
    std::uint32_t minor = 4;
    std::uint32_t patch = 0;
    std::vector<std::string> calls;
    std::string failing;  // the name of the call that answers false; empty: none
    ZyrBACnetStack::BACnetStackCallbackTable callbacks;
    bool acceptStatus = true;  // SetBACnetSCWebSocketStatus's answer
    bool tickWorks = false;    // a tick's answer without a message
    // The connections DisconnectBACnetSC asks, and of them the ones that
    // never answer; each tick answers one of the others.
    std::uint16_t disconnectsAsked = 0;
    std::uint16_t disconnectsUnanswered = 0;
    std::uint16_t disconnectsPending = 0;

    // What ticks and ProcessReceived received: one entry a message, with its
    // strings and port.
    struct Received {
        std::vector<std::uint8_t> message;
        std::string connection;
        std::string uri;
        std::uint32_t networkPort = 0;
        std::uint64_t connectionNumber = 0;
    };
    std::vector<Received> received;
    int ticks = 0;
    int receives = 0;  // calls of ProcessReceived
    // What GetRequestOrigin answers, as if a received message were being
    // processed; none: no message is.
    struct Origin {
        std::string connection;
        std::uint32_t networkPort = 0;
        std::uint8_t route = 0;
    };
    std::optional<Origin> origin;
    // What GetReceivedFrameOrigin answers (its route unused); none: the
    // frame of `origin`, as a message being processed is its frame's.
    std::optional<Origin> frame;
    BACnetStackLogLineGate logLineGate = nullptr;
    void* logLineGateContext = nullptr;
    BACnetStackLogLineSink logLineSink = nullptr;
    void* logLineSinkContext = nullptr;

    // The recorded calls, one a line, and forgets them.
    std::string TakeCalls();

    std::uint32_t GetAPIMajorVersion() override { return major; }
    std::uint32_t GetAPIMinorVersion() override { return minor; }
    std::uint32_t GetAPIPatchVersion() override { return patch; }
    void SetLogLineGate(BACnetStackLogLineGate gate, void* context) override {
        logLineGate = gate;
        logLineGateContext = context;
    }
    void SetLogLineSink(BACnetStackLogLineSink sink, void* context) override {
        logLineSink = sink;
        logLineSinkContext = context;
    }
    void RegisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& table) override;
    void UnregisterCallbacks(const ZyrBACnetStack::BACnetStackCallbackTable& table) override;
    bool AddDevice(std::uint32_t deviceInstance) override;
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) override;
    bool AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) override;
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, std::uint8_t networkType,
                              std::uint8_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort) override;
    bool SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) override;
    bool AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                              std::uint8_t connectionRole, const std::uint8_t* uri, std::uint32_t uriLength) override;
    bool SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                                      std::uint16_t maxConnections) override;
    bool SetBACnetSCCompatibilityFlags(std::uint8_t flags) override;
    bool SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) override;
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                       bool configurationFile, std::uint8_t fileAccessMethod) override;
    bool SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           bool useOperationalCertificate,
                                           std::uint32_t operationalCertificateFileInstance,
                                           bool useCertificateSigningRequest,
                                           std::uint32_t certificateSigningRequestFileInstance,
                                           const std::uint32_t* issuerCertificateFileInstances,
                                           std::uint16_t issuerCertificateFileCount) override;
    bool SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                 const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* primaryHubUri,
                                 std::uint16_t primaryHubUriLength, const std::uint8_t* failoverHubUri,
                                 std::uint16_t failoverHubUriLength) override;
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                            std::uint32_t propertyIdentifier, bool enabled) override;
    bool SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                                 std::uint32_t propertyIdentifier, bool subscribable) override;
    bool UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier) override;
    bool SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                    std::uint32_t errorCode) override;
    std::uint16_t DisconnectBACnetSC() override;
    std::uint16_t GetBACnetSCPendingDisconnects() override;
    bool GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
                          std::uint32_t* networkPortInstance, std::uint8_t* route) override;
    bool GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                std::uint8_t capacity, std::uint32_t* networkPortInstance) override;
    bool Tick() override;
    bool ProcessReceived() override;

private:
    bool TakeMessage();
    bool Record(const std::string& name, const std::string& arguments);
};

}  // namespace ZyrTest
