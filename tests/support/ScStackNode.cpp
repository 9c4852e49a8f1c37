/*
 * Hosts one BACnet stack instance by serving its callbacks from TLS WebSocket connections. The
 * callbacks are static, so the methods that enter the stack first put their node in `current_`,
 * where the callbacks find it. The constructor sets up the device, its port and the optional
 * acceptor; after that repeated calls of Service move everything on. Dials and disconnect reports
 * that arise inside callbacks are queued for Service, and received frames wait in `inbox_` until
 * the stack fetches them. A connection is identified by its connection string, which must match
 * exactly.
 */
#include "tests/support/ScStackNode.h"

#include "hub/transport/ParseWssUri.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetClientPeer.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/sc/BACnetDataLinkSC.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace ZyrTest {

namespace {

constexpr std::uint32_t kPort = 2;
constexpr const char* kHubSubprotocol = "hub.bsc.bacnet.org";
constexpr const char* kDirectSubprotocol = "dc.bsc.bacnet.org";
constexpr std::uint16_t kDeviceObjectType = 8;
constexpr std::uint32_t kObjectIdentifierProperty = 75;
constexpr std::uint8_t kReadProperty = 12;

// Borrows the string's storage, so the pointer holds only while the string lives unchanged. The
// length has to be passed beside it.
const std::uint8_t* Octets(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

// Shared by all nodes and neither atomic nor thread-local, so nodes must be driven from one
// thread. The acceptor thread does not touch it.
ScStackNode* ScStackNode::current_ = nullptr;

ScStackNode::ScStackNode(ScStackNodeOptions options) : options_(std::move(options)) {
    using namespace ZyrBACnetStack;
    // Set before the first call into the stack, so that a callback made during the setup below
    // already finds this node.
    Current current(this);
    BACnetStackCallbackTable& callbacks = *stack_.GetCallbacks();
    callbacks.CallbackReceiveMessageForPort = &ScStackNode::Receive;
    callbacks.CallbackSendMessageForPort = &ScStackNode::Send;
    callbacks.CallbackGetSystemTime = &ScStackNode::Now;
    callbacks.CallbackInitiateWebsocket = &ScStackNode::Initiate;
    callbacks.CallbackDisconnectWebsocket = &ScStackNode::Disconnect;
    callbacks.CallbackSCStartListening = &ScStackNode::StartListening;
    callbacks.CallbackSCStopListening = &ScStackNode::StopListening;
    callbacks.CallbackReceivedComplexAck = &ScStackNode::ReceivedComplexAck;

    stack_.AddDevice(options_.device);
    // The number and its quality go together: the default 5 is passed as configured, 0 as unknown.
    stack_.AddNetworkPortObjectWithNetworkNumber(
        options_.device, kPort, BACnetNetworkType::kSecureConnect, BACnetProtocolLevel::kBacnetApplication,
        options_.networkNumber,
        options_.networkNumber != 0 ? BACnetNetworkNumberQuality::kConfigured : BACnetNetworkNumberQuality::kUnknown,
        4194303);
    stack_.SetBACnetSCUuid(options_.uuid.data(), 16);
    if (options_.accept) {
        ScTestHubServerOptions serverOptions;
        serverOptions.tls = options_.tls;
        serverOptions.tls.requirePeerCert = true;
        serverOptions.subprotocol = kDirectSubprotocol;
        serverOptions.timeout = std::chrono::seconds(60);
        // The server has to exist before its URI can be asked for and before the acceptor thread
        // starts, since that thread uses `server_` straight away.
        server_ = std::make_unique<ScTestHubServer>(serverOptions);
        acceptUri_ = server_->Uri("/dc");
        stack_.AddBACnetSCAcceptUri(options_.device, kPort, BACnetStackConstants::kRoleDirectConnect,
                                    Octets(acceptUri_), static_cast<std::uint32_t>(acceptUri_.size()));
        // The handshake blocks, so it gets its own thread and Service can go on meanwhile.
        // `accepted_` is a plain bool: it is written before the atomic `acceptDone_`, and may be
        // read elsewhere only once `acceptDone_` is seen true.
        acceptor_ = std::thread([this] {
            accepted_ = server_->Accept();
            acceptDone_ = true;
        });
    }
    const BvlcSc::Vmac vmac = Vmac();
    stack_.SetBACnetSCHubConnector(options_.device, kPort, vmac.data(), 6, Octets(options_.hubUri),
                                   static_cast<std::uint16_t>(options_.hubUri.size()), nullptr, 0);
    stack_.GetDataLinkLayer()->GetSCDataLink(0)->SetDirectConnectConfig(options_.initiate, options_.accept);
}

ScStackNode::~ScStackNode() {
    // A std::thread destroyed while still joinable terminates the program, so the acceptor is
    // joined here unless Service has done it. That includes a handshake that finished after the
    // last Service.
    if (acceptor_.joinable()) {
        if (!acceptDone_) {
            // Ends the wait of a handshake that never came.
            ScTestPeerOptions wake;
            wake.port = server_->Port();
            wake.timeout = std::chrono::seconds(1);
            ScTestPeer(wake).OpenTcp();
        }
        acceptor_.join();
    }
}

// With UUID octets 00 to 0F the VMAC is 0A 0B 0C 0D 0E 0F.
BvlcSc::Vmac ScStackNode::Vmac() const {
    BvlcSc::Vmac vmac{};
    std::copy(options_.uuid.begin() + 10, options_.uuid.end(), vmac.begin());
    return vmac;
}

// Closed connections stay in the list but are passed over here. The pointer is into `connections_`
// and must not be kept past a change to that vector.
ScStackNode::Connection* ScStackNode::Find(const std::string& connectionString) {
    for (Connection& connection : connections_) {
        if (connection.open && connection.connectionString == connectionString) {
            return &connection;
        }
    }
    return nullptr;
}

void ScStackNode::ReportStatus(const std::string& uri, std::uint8_t status) {
    stack_.SetBACnetSCWebSocketStatus(Octets(uri), static_cast<std::uint16_t>(uri.size()), status, 0);
}

// Blocks the calling thread until the peer has connected or failed. Either way the stack is told
// the outcome under the same URI it asked for, so a dial does not end silently.
void ScStackNode::Dial(const std::string& uri) {
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    ScTestPeerOptions peerOptions;
    if (!ZyrSc::ParseWssUri(uri, host, port, &path)) {
        ReportStatus(uri, ZyrBACnetStack::BACnetStackConstants::kWebSocketError);
        return;
    }
    peerOptions.host = host;
    peerOptions.port = port;
    peerOptions.path = path.empty() ? "/" : path;
    // Only the exact text of the configured hub URI is dialled as a hub connection; another URI,
    // even one spelled differently for the same host, asks for the direct-connect subprotocol.
    peerOptions.subprotocols = uri == options_.hubUri ? kHubSubprotocol : kDirectSubprotocol;
    peerOptions.tls = options_.tls;
    peerOptions.timeout = std::chrono::seconds(20);
    auto peer = std::make_unique<ScTestPeer>(peerOptions);
    if (!peer->Connect()) {
        std::fprintf(stderr, "ScStackNode: dialling %s failed: %s\n", uri.c_str(), peer->Error().c_str());
        ReportStatus(uri, ZyrBACnetStack::BACnetStackConstants::kWebSocketError);
        return;
    }
    // A redial replaces the earlier entry for this URI, so closed ones do not pile up. It happens
    // only after a successful connect; a failed dial leaves the list as it was.
    std::erase_if(connections_, [&](const Connection& c) { return c.connectionString == uri; });
    connections_.push_back(Connection{uri, std::move(peer), true});
    ReportStatus(uri, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);
}

// Empties one connection into `inbox_`, tagging each frame with the connection string it came on.
// The loop ends at the first receive that yields nothing, so a quiet connection holds up a pass by
// about a millisecond.
void ScStackNode::ReadFrames(Connection& connection) {
    for (;;) {
        std::optional<WsMessage> message = connection.dialled
                                               ? connection.dialled->Receive(std::chrono::milliseconds(1))
                                               : server_->Receive(std::chrono::milliseconds(1));
        if (!message) {
            break;
        }
        inbox_.push_back(Frame{std::move(message->payload), connection.connectionString});
    }
    const bool closed = connection.dialled ? connection.dialled->Closed() : server_->Closed();
    // Clearing `open` keeps later passes from reading this connection and reporting the same close
    // again. Frames already in `inbox_` stay queued.
    if (closed) {
        connection.open = false;
        ReportStatus(connection.connectionString, ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected);
    }
}

void ScStackNode::Service() {
    Current current(this);
    std::vector<Report> reports;
    // The queue is swapped out before the loop because reporting enters the stack, whose
    // Disconnect callback may append to `reports_` and would invalidate the iteration. `toDial_`
    // is handled the same way for Initiate.
    reports.swap(reports_);
    for (const Report& report : reports) {
        ReportStatus(report.uri, report.status);
    }
    std::vector<std::string> toDial;
    toDial.swap(toDial_);
    for (const std::string& uri : toDial) {
        Dial(uri);
    }
    // Runs once: `serverConnected_` means that the acceptor's result has been dealt with, and is
    // set even when the handshake failed. Only a successful one adds a connection. Its null
    // `dialled` makes reads, sends and closes go to `server_`.
    if (server_ != nullptr && acceptDone_ && !serverConnected_) {
        acceptor_.join();
        serverConnected_ = true;
        if (accepted_) {
            connections_.push_back(Connection{acceptUri_ + "|client=1", nullptr, true});
        }
    }
    for (Connection& connection : connections_) {
        if (connection.open) {
            ReadFrames(connection);
        }
    }
    // Repeats for as long as Tick returns true. Receive hands over one frame per call, so a single
    // tick need not empty `inbox_`.
    while (stack_.Tick()) {
    }
}

// Builds the request by hand and names the peer as the hub URI, a semicolon and the VMAC in 12
// upper-case hex digits, as in "<hub URI>;0A0B0C0D0E0F". The buffer of 13 leaves room for the
// terminator. The length is narrowed to one octet, so the whole string must stay within 255.
bool ScStackNode::ReadPeerDeviceIdentifier(const BvlcSc::Vmac& peer, std::uint32_t peerDevice, std::uint8_t& invokeId) {
    Current current(this);
    char vmac[13];
    std::snprintf(vmac, sizeof vmac, "%02X%02X%02X%02X%02X%02X", peer[0], peer[1], peer[2], peer[3], peer[4], peer[5]);
    const std::string connection = options_.hubUri + ";" + vmac;
    ZyrBACnetStack::BACnetClientPeer client;
    client.connectionString = Octets(connection);
    client.connectionStringLength = static_cast<std::uint8_t>(connection.size());
    client.networkPortInstance = kPort;
    // flags, object type, instance, property and array index, little-endian.
    std::array<std::uint8_t, 15> record{};
    record[1] = static_cast<std::uint8_t>(kDeviceObjectType);
    // For device 1234 (0x04D2) record[3] is D2, record[4] is 04 and the next two are 0; property
    // 75 puts 4B in record[7]. Flags and array index keep the 0 of the initialiser.
    for (std::size_t i = 0; i < 4; ++i) {
        record[3 + i] = static_cast<std::uint8_t>(peerDevice >> (8 * i));
        record[7 + i] = static_cast<std::uint8_t>(kObjectIdentifierProperty >> (8 * i));
    }
    return stack_.SendReadProperty(&invokeId, kReadProperty, client, 1, record.data(),
                                   static_cast<std::uint32_t>(record.size()));
}

// --- the callbacks --------------------------------------------------------------

std::uint16_t ScStackNode::Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                   std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                                   std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                   std::uint32_t* networkPortInstance) {
    ScStackNode* node = current_;
    if (node == nullptr || node->inbox_.empty()) {
        return 0;
    }
    // The frame leaves the queue before its size is checked, so one that does not fit is dropped
    // instead of blocking those behind it. The stack then gets 0, the same as for an empty queue.
    const Frame frame = std::move(node->inbox_.front());
    node->inbox_.pop_front();
    if (frame.octets.size() > capacity || frame.connection.size() > maxStringLength) {
        return 0;
    }
    std::memcpy(message, frame.octets.data(), frame.octets.size());
    std::memcpy(connectionString, frame.connection.data(), frame.connection.size());
    *connectionStringLength = static_cast<std::uint8_t>(frame.connection.size());
    *matchStringLength = 0;
    *networkPortInstance = kPort;
    return static_cast<std::uint16_t>(frame.octets.size());
}

std::uint16_t ScStackNode::Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                                std::uint8_t connectionStringLength, std::uint32_t /*networkPortInstance*/,
                                bool /*broadcast*/) {
    ScStackNode* node = current_;
    const std::string connection(reinterpret_cast<const char*>(connectionString), connectionStringLength);
    // With no node, or no open connection of that name, nothing is sent and the result is 0; a
    // failed socket write gives 0 too.
    Connection* target = node == nullptr ? nullptr : node->Find(connection);
    if (target == nullptr) {
        return 0;
    }
    const std::span<const std::uint8_t> octets(message, length);
    const bool sent = target->dialled ? target->dialled->SendBinary(octets) : node->server_->SendBinary(octets);
    return sent ? length : 0;
}

// Whole seconds since the node was made, from the steady clock, so changes of the system time do
// not move it. After 2.9 seconds it gives 1002.
std::uint64_t ScStackNode::Now() {
    const ScStackNode* node = current_;
    if (node == nullptr) {
        return 0;
    }
    // Starts at 1000 so that no deadline of the stack is 0.
    return 1000 + static_cast<std::uint64_t>(
                      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - node->start_)
                          .count());
}

bool ScStackNode::Initiate(const char* uri, std::uint32_t length) {
    ScStackNode* node = current_;
    if (node == nullptr) {
        return false;
    }
    // Only queues the URI, because dialling here would block inside the stack and report a status
    // back into it. `toDial_` is emptied by Service, while `dialled_` keeps the full history,
    // including dials that fail later.
    node->toDial_.emplace_back(uri, length);
    node->dialled_.emplace_back(uri, length);
    return true;
}

void ScStackNode::Disconnect(const char* uri, std::uint32_t length) {
    ScStackNode* node = current_;
    if (node == nullptr) {
        return;
    }
    // An unknown or already closed connection is ignored and gets no report.
    if (Connection* connection = node->Find(std::string(uri, length))) {
        if (connection->dialled) {
            connection->dialled->SendClose(1000);
        } else {
            node->server_->SendClose(1000);
        }
        // Marked closed without waiting for the peer's answer, so Send no longer finds it. The
        // status is queued because the stack is still inside this callback.
        connection->open = false;
        node->reports_.push_back(
            Report{connection->connectionString, ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected});
    }
}

bool ScStackNode::StartListening(const char* /*uri*/, std::uint32_t /*length*/) {
    // Opens nothing: the server was already created in the constructor, so this only tells whether
    // there is one.
    return current_ != nullptr && current_->server_ != nullptr;
}

void ScStackNode::StopListening(const char* /*uri*/, std::uint32_t /*length*/) {}

void ScStackNode::ReceivedComplexAck(std::uint8_t invokeId, std::uint32_t serviceChoice,
                                     const std::uint8_t* /*serviceAck*/, std::uint32_t /*serviceAckLength*/,
                                     const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                     std::uint32_t /*networkPortInstance*/, std::uint16_t /*networkNumber*/,
                                     const std::uint8_t* /*mac*/, std::uint8_t /*macLength*/) {
    // The connection string is built from pointer and length, with no reliance on a terminator.
    // The acknowledged data itself is not kept.
    if (current_ != nullptr) {
        current_->complexAcks_.push_back(
            ComplexAck{invokeId, serviceChoice,
                       std::string(reinterpret_cast<const char*>(connectionString), connectionStringLength)});
    }
}

}  // namespace ZyrTest
