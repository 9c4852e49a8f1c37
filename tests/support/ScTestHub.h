#pragma once

#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTestHubServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrTest {

// What a remote hub of a test takes from the node that connects to it.
enum class ScTestHubKind {
    // A hub of the revision before the Hello option, strict as the widely
    // used one is: it sends no Hello option and drops every message that
    // carries a header option other than Secure Path and Proprietary.
    kStrict,
    // A hub that requires the Hello option: it refuses a Connect-Request
    // without one with the NAK that asks for it and closes the connection.
    kRequiresHello,
};

// A remote BACnet/SC hub for tests of the hub connector, built from the
// standard's octets on an ScTestHubServer: it admits one node at a time
// after its Connect-Request, answers its Heartbeat-Requests, and carries
// messages to and from it. Every wait ends at the server's time-out.
class ScTestHub {
public:
    static constexpr BvlcSc::Vmac kVmac = {0x02, 0x00, 0x00, 0x00, 0x4B, 0x48};
    static constexpr BvlcSc::Uuid kUuid = {0x4B, 0x48, 0x4B, 0x48, 0x4B, 0x48, 0x4B, 0x48,
                                           0x4B, 0x48, 0x4B, 0x48, 0x02, 0x00, 0x4B, 0x48};
    static constexpr const char* kHelloNakDetails = "Connect messages require the Hello destination option";

    // What one Connect-Request carried.
    struct ConnectRequestSeen {
        BvlcSc::Vmac vmac{};
        bool hello = false;
        std::vector<std::uint8_t> optionTypes;  // of every header option, in order
    };

    ScTestHub(ScTestHubKind kind, ScTestHubServerOptions options) : kind_(kind), server_(std::move(options)) {}

    std::string Uri() const { return server_.Uri(); }
    // The next Connect-Request is refused with the duplicate-VMAC NAK and
    // the connection closed.
    void RefuseNextVmac() { refuseVmac_ = true; }
    // The next Connect-Request is answered only when the node closes the
    // connection for want of an answer: its Connect-Accept, then `after`,
    // cross the close. The connection does not admit the node.
    void AcceptLate(std::vector<std::vector<std::uint8_t>> after) {
        acceptLate_ = true;
        afterLateAccept_ = std::move(after);
    }
    // Messages sent after the next Connect-Request is taken, before its
    // Connect-Accept.
    void SendBeforeAccept(std::vector<std::vector<std::uint8_t>> messages) { beforeAccept_ = std::move(messages); }
    // Takes the next connection and answers its Connect-Request: true when
    // the node was admitted (a Connect-Accept sent), false when the
    // connection ended without, nothing when no connection came.
    std::optional<bool> TakeConnection();
    // Takes connections until it admits a node.
    bool Admit();
    // The admitted node's VMAC, from its Connect-Request.
    const BvlcSc::Vmac& NodeVmac() const { return nodeVmac_; }
    // Every Connect-Request seen, in order, also those refused or dropped.
    const std::vector<ConnectRequestSeen>& ConnectRequests() const { return connectRequests_; }
    // The octets of every binary message any node sent to this hub, in order.
    const std::vector<std::vector<std::uint8_t>>& Received() const { return received_; }

    bool Send(const std::vector<std::uint8_t>& message) { return server_.SendBinary(message); }
    // The octets of the next message of the node that this hub takes; a
    // Heartbeat-Request is answered and not returned. Nothing when the
    // connection ends first.
    std::optional<std::vector<std::uint8_t>> Receive();
    // Waits for the node to end the connection.
    bool WaitForClose() { return server_.WaitForClose(); }
    const std::string& Error() const { return server_.Error(); }

private:
    // The next binary message of the connection, recorded.
    std::optional<std::vector<std::uint8_t>> Next();
    // Whether this hub drops a message with these header options.
    bool Drops(const BvlcSc::Parsed& message) const;
    // Answers a Connect-Request: true when the node was admitted, false when
    // it was refused, nothing when the request was dropped.
    std::optional<bool> Answer(const BvlcSc::Parsed& request);

    ScTestHubKind kind_;
    ScTestHubServer server_;
    BvlcSc::Vmac nodeVmac_{};
    bool refuseVmac_ = false;
    bool acceptLate_ = false;
    std::vector<std::vector<std::uint8_t>> afterLateAccept_;
    std::vector<std::vector<std::uint8_t>> beforeAccept_;
    std::vector<ConnectRequestSeen> connectRequests_;
    std::vector<std::vector<std::uint8_t>> received_;
};

}  // namespace ZyrTest
