#pragma once

#include "stack/interface/BACnetInterface.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTestPeer.h"
#include "tests/support/TestTlsStream.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZyrTest {

struct ScStackNodeOptions {
    std::uint32_t device = 0;
    BvlcSc::Uuid uuid{};  // the node's VMAC is its octets 10 to 15, towards the hub too
    std::string hubUri;   // the hub its hub connector dials
    TestTlsConfig tls;    // the node's certificate and the issuer it trusts, both directions
    bool initiate = false;
    // Its Network Port's Network_Number, configured; 0 leaves it unknown.
    std::uint16_t networkNumber = 5;
    // Listens on 127.0.0.1 for one direct connection, on an ephemeral port.
    bool accept = false;
};

// A stack instance of its own, hosted over real TLS WebSockets on loopback:
// its hub connector dials the hub, the direct-connect initiator dials the
// peers it is asked to, and the acceptor takes one direct connection on its
// accept URI. Everything runs on the test's thread in Service, but for the
// acceptor's handshake, which runs on a thread of its own. The stack's
// callbacks reach the node whose call is running.
class ScStackNode {
public:
    struct ComplexAck {
        std::uint8_t invokeId = 0;
        std::uint32_t serviceChoice = 0;
        std::string connection;  // the connection it came on
    };

    explicit ScStackNode(ScStackNodeOptions options);
    ~ScStackNode();
    ScStackNode(const ScStackNode&) = delete;
    ScStackNode& operator=(const ScStackNode&) = delete;

    // One pass: the host's status reports, the dials asked for, received
    // frames, then a tick of the stack.
    void Service();
    // A ReadProperty of the peer's Device object's Object_Identifier, to
    // the peer with that VMAC through the hub; whether the stack sent it.
    bool ReadPeerDeviceIdentifier(const BvlcSc::Vmac& peer, std::uint32_t peerDevice, std::uint8_t& invokeId);
    // Runs `action`, calls into Stack() beside Service, with the stack's
    // callbacks reaching this node meanwhile.
    template <typename Action>
    void Run(Action&& action) {
        Current current(this);
        action();
    }

    const std::string& AcceptUri() const { return acceptUri_; }
    BvlcSc::Vmac Vmac() const;
    const std::vector<ComplexAck>& ComplexAcks() const { return complexAcks_; }
    const std::vector<std::string>& Dialled() const { return dialled_; }
    ZyrBACnetStack::BACnetInterface& Stack() { return stack_; }

private:
    struct Connection {
        std::string connectionString;
        std::unique_ptr<ScTestPeer> dialled;  // or the accepted connection of `server_`
        bool open = true;
    };
    struct Frame {
        std::vector<std::uint8_t> octets;
        std::string connection;
    };
    struct Report {
        std::string uri;
        std::uint8_t status;
    };

    void Dial(const std::string& uri);
    void ReadFrames(Connection& connection);
    void ReportStatus(const std::string& uri, std::uint8_t status);
    Connection* Find(const std::string& connectionString);

    static ScStackNode* current_;
    // The callbacks of the stack, for the node in `current_`.
    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                 std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                 std::uint32_t* networkPortInstance);
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                              std::uint8_t connectionStringLength, std::uint32_t networkPortInstance, bool broadcast);
    static std::uint64_t Now();
    static bool Initiate(const char* uri, std::uint32_t length);
    static void Disconnect(const char* uri, std::uint32_t length);
    static bool StartListening(const char* uri, std::uint32_t length);
    static void StopListening(const char* uri, std::uint32_t length);
    static void ReceivedComplexAck(std::uint8_t invokeId, std::uint32_t serviceChoice, const std::uint8_t* serviceAck,
                                   std::uint32_t serviceAckLength, const std::uint8_t* connectionString,
                                   std::uint8_t connectionStringLength, std::uint32_t networkPortInstance,
                                   std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength);

    // Makes this node the one the callbacks reach while it lives.
    struct Current {
        explicit Current(ScStackNode* node) : previous(current_) { current_ = node; }
        ~Current() { current_ = previous; }
        ScStackNode* previous;
    };

    ScStackNodeOptions options_;
    ZyrBACnetStack::BACnetInterface stack_;
    std::unique_ptr<ScTestHubServer> server_;
    std::string acceptUri_;
    std::thread acceptor_;
    std::atomic<bool> acceptDone_{false};
    bool accepted_ = false;
    bool serverConnected_ = false;
    std::vector<Connection> connections_;
    std::deque<Frame> inbox_;
    std::vector<std::string> toDial_;
    std::vector<std::string> dialled_;
    std::vector<Report> reports_;
    std::vector<ComplexAck> complexAcks_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace ZyrTest
