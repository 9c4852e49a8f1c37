/*
 * Plays the stack towards the hub code under test. Set-up calls turn their arguments into text
 * with Join, Quoted and HexDigits and pass through Record, which keeps the line and decides the
 * answer. In the other direction, Tick and ProcessReceived use TakeMessage to pull one message
 * from the registered receive callback into received, so callbacks must be registered before
 * anything can arrive. The origin queries answer from what the test has set, and the disconnect
 * counters tie DisconnectBACnetSC to later ticks. Origin queries, ticks and callback registration
 * are not recorded as calls.
 */
#include "tests/support/FakeStackApi.h"

#include <algorithm>
#include <sstream>

#include "stack/api/BACnetStackConstants.h"
#include "tests/support/RegisteredCallbackSlots.h"

namespace ZyrTest {
namespace {

using ZyrBACnetStack::BACnetStackCallbackTable;

// Takes the length from the caller, so the octets need no terminator. A null pointer gives an
// empty pair of quotes whatever the length says. Quotes inside the text are not escaped.
std::string Quoted(const std::uint8_t* octets, std::size_t length) {
    std::string quoted = "\"";
    if (octets != nullptr) {
        quoted.append(reinterpret_cast<const char*>(octets), length);
    }
    quoted += '"';
    return quoted;
}

// Writes two lower-case digits an octet, high half first, so 0x0A 0xFF becomes "0aff" and leading
// zeros stay.
std::string HexDigits(const std::uint8_t* octets, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += kDigits[octets[i] >> 4];
        text += kDigits[octets[i] & 0x0F];
    }
    return text;
}

// Joins the values with ", " and writes bools as words, so Join(7, true) gives "7, true". The
// separator starts empty and is set after the first value, which keeps a comma from leading the
// text. An 8-bit integer would be streamed as a character, so callers widen it with unsigned{}
// first.
template <typename... Values>
std::string Join(const Values&... values) {
    std::ostringstream out;
    out << std::boolalpha;
    const char* separator = "";
    ((out << separator << values, separator = ", "), ...);
    return out.str();
}

}  // namespace

// Clearing the list means the next call returns only what was recorded since, so a test can check
// one step at a time. With no calls the text is empty.
std::string FakeStackApi::TakeCalls() {
    std::string text;
    for (const std::string& call : calls) {
        text += call + "\n";
    }
    calls.clear();
    return text;
}

// The call is recorded even when it is the one that fails, so a test still sees the attempt. With
// failing empty no name matches and every recorded call answers true. The name is compared whole
// and without arguments, so all calls of that name fail alike.
bool FakeStackApi::Record(const std::string& name, const std::string& arguments) {
    calls.push_back(name + "(" + arguments + ")");
    return name != failing;
}

// Fills the fake's own callbacks table, the one TakeMessage looks in for a receive callback.
void FakeStackApi::RegisterCallbacks(const BACnetStackCallbackTable& table) {
    StoreRegisteredSlots(table, callbacks);
}

void FakeStackApi::UnregisterCallbacks(const BACnetStackCallbackTable& table) {
    EmptyRegisteredSlots(table, callbacks);
}

bool FakeStackApi::AddDevice(std::uint32_t deviceInstance) { return Record("AddDevice", Join(deviceInstance)); }

bool FakeStackApi::SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) {
    return Record("SetServiceEnabled", Join(deviceInstance, service, enabled));
}

bool FakeStackApi::AddObject(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance) {
    return Record("AddObject", Join(deviceInstance, objectType, objectInstance));
}

bool FakeStackApi::AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                        std::uint8_t networkType, std::uint8_t protocolLevel,
                                        std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                        std::uint32_t referencePort) {
    // The three 8-bit values are widened so that they are recorded as numbers; a network type of 5
    // would otherwise go into the line as a control character.
    return Record("AddNetworkPortObject", Join(deviceInstance, objectInstance, unsigned{networkType},
                                               unsigned{protocolLevel}, networkNumber, unsigned{networkNumberQuality},
                                               referencePort));
}

bool FakeStackApi::SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) {
    return Record("SetBACnetSCUuid", HexDigits(uuid, uuidLength));
}

bool FakeStackApi::AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                        std::uint8_t connectionRole, const std::uint8_t* uri,
                                        std::uint32_t uriLength) {
    return Record("AddBACnetSCAcceptUri",
                  Join(deviceInstance, networkPortInstance, unsigned{connectionRole}, Quoted(uri, uriLength)));
}

bool FakeStackApi::SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                bool enabled, std::uint16_t maxConnections) {
    return Record("SetBACnetSCHubFunctionConfig", Join(deviceInstance, networkPortInstance, enabled, maxConnections));
}

bool FakeStackApi::SetBACnetSCCompatibilityFlags(std::uint8_t flags) {
    return Record("SetBACnetSCCompatibilityFlags", Join(unsigned{flags}));
}

bool FakeStackApi::SetCOVMultipleReferenceLimit(std::uint32_t deviceInstance, std::uint32_t limit) {
    return Record("SetCOVMultipleReferenceLimit", Join(deviceInstance, limit));
}

bool FakeStackApi::AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                                 bool configurationFile, std::uint8_t fileAccessMethod) {
    return Record("AddFileObject",
                  Join(deviceInstance, objectInstance, writable, configurationFile, unsigned{fileAccessMethod}));
}

bool FakeStackApi::SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                     bool useOperationalCertificate,
                                                     std::uint32_t operationalCertificateFileInstance,
                                                     bool useCertificateSigningRequest,
                                                     std::uint32_t certificateSigningRequestFileInstance,
                                                     const std::uint32_t* issuerCertificateFileInstances,
                                                     std::uint16_t issuerCertificateFileCount) {
    // The instances are parted by spaces inside brackets, so the list stands as one argument among
    // the comma-separated ones: 3 and 4 give "[3 4]". A count of 0 gives "[]" without reading the
    // pointer.
    std::string issuers = "[";
    for (std::uint16_t i = 0; i < issuerCertificateFileCount; ++i) {
        if (i != 0) {
            issuers += ' ';
        }
        issuers += std::to_string(issuerCertificateFileInstances[i]);
    }
    issuers += "]";
    return Record("SetBACnetSCCertificateFileObjects",
                  Join(deviceInstance, networkPortInstance, useOperationalCertificate,
                       operationalCertificateFileInstance, useCertificateSigningRequest,
                       certificateSigningRequestFileInstance, issuers));
}

bool FakeStackApi::SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           const std::uint8_t* vmac, std::uint8_t vmacLength,
                                           const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                           const std::uint8_t* failoverHubUri, std::uint16_t failoverHubUriLength) {
    // The VMAC is written as hex digits because its octets need not be printable, while both URIs
    // are quoted as text, so an empty failover URI still shows as a pair of quotes.
    return Record("SetBACnetSCHubConnector",
                  Join(deviceInstance, networkPortInstance, HexDigits(vmac, vmacLength),
                       Quoted(primaryHubUri, primaryHubUriLength), Quoted(failoverHubUri, failoverHubUriLength)));
}

bool FakeStackApi::SetPropertyEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                      std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool enabled) {
    return Record("SetPropertyEnabled", Join(deviceInstance, objectType, objectInstance, propertyIdentifier, enabled));
}

bool FakeStackApi::SetPropertySubscribable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                           std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                           bool subscribable) {
    return Record("SetPropertySubscribable",
                  Join(deviceInstance, objectType, objectInstance, propertyIdentifier, subscribable));
}

bool FakeStackApi::UpdateValue(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                               std::uint32_t propertyIdentifier) {
    return Record("UpdateValue", Join(deviceInstance, objectType, objectInstance, propertyIdentifier));
}

bool FakeStackApi::SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                              std::uint32_t errorCode) {
    // Record's answer is not used here: acceptStatus alone decides the result, so naming this call
    // in failing changes nothing.
    Record("SetBACnetSCWebSocketStatus", Join(Quoted(uri, uriLength), unsigned{status}, errorCode));
    return acceptStatus;
}

std::uint16_t FakeStackApi::DisconnectBACnetSC() {
    Record("DisconnectBACnetSC", "");
    // Starts the countdown that Tick carries on. Calling again sets it back to the full number
    // asked.
    disconnectsPending = disconnectsAsked;
    return disconnectsAsked;
}

std::uint16_t FakeStackApi::GetBACnetSCPendingDisconnects() {
    return disconnectsPending;
}

// Answers from origin, and fails when the test has set none, when an output pointer is null or
// when the connection string is longer than capacity. On failure no output is written, and a
// string that is too long is refused rather than cut.
bool FakeStackApi::GetRequestOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                    std::uint8_t capacity, std::uint32_t* networkPortInstance, std::uint8_t* route) {
    if (!origin || origin->connection.size() > capacity || connectionString == nullptr ||
        connectionStringLength == nullptr || networkPortInstance == nullptr || route == nullptr) {
        return false;
    }
    // Copies the characters without a terminator; the length output tells where they end. It fits
    // in 8 bits because the size has been checked against the 8-bit capacity.
    std::copy(origin->connection.begin(), origin->connection.end(), connectionString);
    *connectionStringLength = static_cast<std::uint8_t>(origin->connection.size());
    *networkPortInstance = origin->networkPort;
    *route = origin->route;
    return true;
}

bool FakeStackApi::GetReceivedFrameOrigin(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                                          std::uint8_t capacity, std::uint32_t* networkPortInstance) {
    // A frame set by the test wins over origin, so the two queries can be made to give different
    // connections. With only origin set, both give the same one.
    const std::optional<Origin>& of = frame ? frame : origin;
    if (!of || of->connection.size() > capacity || connectionString == nullptr || connectionStringLength == nullptr ||
        networkPortInstance == nullptr) {
        return false;
    }
    std::copy(of->connection.begin(), of->connection.end(), connectionString);
    *connectionStringLength = static_cast<std::uint8_t>(of->connection.size());
    *networkPortInstance = of->networkPort;
    return true;
}

bool FakeStackApi::Tick() {
    ++ticks;
    // Answers one connection a tick and stops at those that stay silent: with 3 asked and 1
    // unanswered, the pending number goes 3, 2, 1 and then stays at 1.
    if (disconnectsPending > disconnectsUnanswered) {
        --disconnectsPending;
    }
    // TakeMessage stands first so that it runs on every tick; the other way round, a true
    // tickWorks would skip the receive.
    return TakeMessage() || tickWorks;
}

// Takes a message as Tick does, but leaves the disconnect countdown and tickWorks out of it.
bool FakeStackApi::ProcessReceived() {
    ++receives;
    return TakeMessage();
}

// Asks for at most one message and returns whether there was one. When both callbacks are
// registered, only the one that also gives a connection number is asked; with neither, nothing is
// received.
bool FakeStackApi::TakeMessage() {
    const bool numbered = callbacks.CallbackReceiveMessageForConnection != nullptr;
    if (!numbered && callbacks.CallbackReceiveMessageForPort == nullptr) {
        return false;
    }
    namespace Constants = ZyrBACnetStack::BACnetStackConstants;
    Received message;
    // Gives the callback the full buffer to write into; it is cut to the real length once that is
    // known.
    message.message.resize(Constants::kReceiveBufferLength);
    // Both string buffers hold one octet more than the limit the callback is told.
    std::uint8_t connection[Constants::kMaxStringLength + 1];
    std::uint8_t uri[Constants::kMaxStringLength + 1];
    std::uint8_t connectionLength = 0;
    std::uint8_t uriLength = 0;
    // Set before the call, so a callback that leaves the port alone shows up in received as
    // kNoInstance and not as port 0.
    message.networkPort = Constants::kNoInstance;
    // The callback for a port has no connection number to give, so connectionNumber keeps its 0 on
    // that path.
    const std::uint16_t length =
        numbered ? callbacks.CallbackReceiveMessageForConnection(
                       message.message.data(), Constants::kReceiveBufferLength, connection, &connectionLength, uri,
                       &uriLength, Constants::kMaxStringLength, &message.networkPort, &message.connectionNumber)
                 : callbacks.CallbackReceiveMessageForPort(message.message.data(), Constants::kReceiveBufferLength,
                                                           connection, &connectionLength, uri, &uriLength,
                                                           Constants::kMaxStringLength, &message.networkPort);
    // A length of 0 means that no message was waiting, so nothing is added to received.
    if (length == 0) {
        return false;
    }
    message.message.resize(length);
    // Built from the returned lengths, so neither string has to be terminated by the callback.
    message.connection.assign(reinterpret_cast<const char*>(connection), connectionLength);
    message.uri.assign(reinterpret_cast<const char*>(uri), uriLength);
    received.push_back(std::move(message));
    return true;
}

}  // namespace ZyrTest
