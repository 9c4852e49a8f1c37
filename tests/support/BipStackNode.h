#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/BipTransport.h"
#include "stack/interface/BACnetInterface.h"

namespace ZyrTest {

// One stack of a test on a BACnet/IP port of its own: a UDP socket on a
// loopback address and a free port, the host's endpoint table over it
// (common/BipTransport), and a stack with one device whose BACnet/IP
// Network Port (instance kIpPort) is served there. The stack's callbacks
// are plain functions: they reach the node being ticked. The port is given
// its address through the stack's API, on a subnet of its own. A node may carry
// a second transport of its own through `otherReceive` and `otherSend`.
class BipStackNode {
public:
    static constexpr std::uint32_t kIpPort = 1;
    using Octets = std::vector<std::uint8_t>;
    using ReceiveOther = std::function<std::uint16_t(
        std::uint8_t* message, std::uint16_t size, std::uint8_t* connection, std::uint8_t* connectionLength,
        std::uint8_t* match, std::uint8_t* matchLength, std::uint8_t maxStringLength, std::uint32_t* networkPort)>;
    using SendOther =
        std::function<std::uint16_t(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connection,
                                    std::uint8_t connectionLength, std::uint32_t networkPort)>;

    // `loopbackAddress` is the node's IPv4 address in 127.0.0.0/8, host
    // order; `udpPort` its port, 0 for a free one. Nodes of one subnet share
    // the port, as BACnet/IP devices do.
    BipStackNode(std::uint32_t deviceInstance, std::uint32_t loopbackAddress, std::uint16_t networkNumber = 0,
                 std::uint16_t udpPort = 0);
    ~BipStackNode();
    BipStackNode(const BipStackNode&) = delete;
    BipStackNode& operator=(const BipStackNode&) = delete;

    ZyrBACnetStack::BACnetInterface& Stack() { return stack_; }
    std::uint32_t Device() const { return device_; }
    // The node's B/IP address: 6 octets.
    const Octets& Address() const { return address_; }
    std::uint16_t UdpPort() const { return static_cast<std::uint16_t>((address_[4] << 8) | address_[5]); }
    // The node's local broadcasts go to the IPv4 address of `address`.
    void BroadcastTo(const Octets& address);
    // One pass of the stack, with the callbacks reaching this node.
    bool Tick();
    // Runs `action` with the callbacks reaching this node.
    void Within(const std::function<void()>& action);

    // Discards every frame waiting on the socket, unseen by the stack.
    void Drop();

    // Every BACnet/IP frame the stack took from the socket, in order.
    std::vector<Octets> received;
    // The destination the stack named for each frame it sent as a local
    // broadcast on the BACnet/IP port, in order.
    std::vector<Octets> broadcastsTo;
    ReceiveOther otherReceive;
    SendOther otherSend;

private:
    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                 std::uint8_t* connectionLength, std::uint8_t* match, std::uint8_t* matchLength,
                                 std::uint8_t maxStringLength, std::uint32_t* networkPort);
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connection,
                              std::uint8_t connectionLength, std::uint32_t networkPort, bool broadcast);

    static inline BipStackNode* current_ = nullptr;

    std::uint32_t device_;
    ZyrCommon::BipEndpointTable endpoints_;
    Octets address_;
    ZyrBACnetStack::BACnetInterface stack_;
};

// Ticks every node until `done` holds or `timeout` passes; whether it held.
// `also` runs once a round besides (a second transport's service).
bool TickUntil(std::initializer_list<BipStackNode*> nodes, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5), const std::function<void()>& also = {});

}  // namespace ZyrTest
