/*
 * Runs a BACnet stack over a real UDP socket on loopback, so that several stacks in one process
 * can exchange frames. The constructor binds the socket, enters it in the endpoint table and then
 * sets up the stack's callbacks, device and port. Tick goes through Within, which points the
 * static current_ at the node; the plain-function callbacks Receive and Send find the node's
 * sockets, records and second transport through it. Since all nodes share current_ without a lock,
 * they have to be ticked from one thread.
 */
#include "tests/support/BipStackNode.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "stack/enums/BACnetNetworkEnumerations.h"

namespace ZyrTest {

namespace {

// A UDP socket bound to the loopback address and the port (a free one for
// 0, which is then stored); -1 on failure.
int BoundSocket(std::uint32_t address, std::uint16_t* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(address);
    bound.sin_port = htons(*port);
    socklen_t length = sizeof(bound);
    // Binding to port 0 lets the system pick a port, and getsockname reads back which one. On
    // failure *port keeps the caller's value.
    if (bind(fd, reinterpret_cast<sockaddr*>(&bound), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(bound.sin_port);
    return fd;
}

}  // namespace

BipStackNode::BipStackNode(std::uint32_t deviceInstance, std::uint32_t loopbackAddress, std::uint16_t networkNumber,
                           std::uint16_t udpPort)
    : device_(deviceInstance) {
    std::uint16_t port = udpPort;
    const int fd = BoundSocket(loopbackAddress, &port);
    // A failed bind does not stop the constructor: the entry is stored with fd -1 and both flags
    // false.
    endpoints_.endpoints[0] = {{static_cast<ZyrPlatform::SocketHandle>(fd), fd >= 0}, kIpPort, fd >= 0};
    endpoints_.count = 1;
    address_ = {static_cast<std::uint8_t>(loopbackAddress >> 24),
                static_cast<std::uint8_t>(loopbackAddress >> 16),
                static_cast<std::uint8_t>(loopbackAddress >> 8),
                static_cast<std::uint8_t>(loopbackAddress),
                static_cast<std::uint8_t>(port >> 8),
                static_cast<std::uint8_t>(port & 0xFF)};
    ZyrBACnetStack::BACnetStackCallbackTable& callbacks = *stack_.GetCallbacks();
    callbacks.CallbackReceiveMessageForPort = &BipStackNode::Receive;
    callbacks.CallbackSendMessageForPort = &BipStackNode::Send;
    callbacks.CallbackGetSystemTime = &ZyrCommon::GetSystemTimeSeconds;
    stack_.AddDevice(deviceInstance);
    // The bit of ReadProperty in Protocol_Services_Supported is its service choice.
    constexpr std::uint32_t kReadPropertyBit = 12;
    // I-Am is an unconfirmed service, so unlike ReadProperty its bit is not its service choice,
    // which is 0.
    constexpr std::uint32_t kIAmBit = 26;
    stack_.SetServiceEnabled(deviceInstance, kReadPropertyBit, true);
    stack_.SetServiceEnabled(deviceInstance, kIAmBit, true);
    using ZyrBACnetStack::BACnetNetworkNumberQuality;
    // Network number 0 stands for not known, and the quality has to say the same.
    stack_.AddNetworkPortObjectWithNetworkNumber(
        deviceInstance, kIpPort, ZyrBACnetStack::BACnetNetworkType::kIpv4,
        ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, networkNumber,
        networkNumber == 0 ? BACnetNetworkNumberQuality::kUnknown : BACnetNetworkNumberQuality::kConfigured,
        ZyrBACnetStack::BACNET_NETWORK_PORT_DEFAULT);
    // A subnet of the node alone: its broadcasts come back to it, unless
    // BroadcastTo sends them elsewhere.
    const std::uint8_t alone[] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Takes the port the socket really got, since udpPort may be 0.
    stack_.SetIpPortAddress(deviceInstance, kIpPort, address_.data(), alone, port);
}

BipStackNode::~BipStackNode() {
    // Clears the pointer only if it is this node's, so that destroying one node leaves another's
    // turn alone.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void BipStackNode::BroadcastTo(const Octets& address) {
    std::uint32_t to = 0;
    // Copies the first four octets as they stand, so the value stays in network byte order. The
    // port octets are ignored; `address` needs at least four octets.
    std::memcpy(&to, address.data(), sizeof(to));
    endpoints_.endpoints[0].broadcastAddress = to;
}

void BipStackNode::Drop() {
    std::uint8_t frame[1600];
    std::uint8_t from[16];
    std::uint8_t fromLength = 0;
    std::uint32_t port = 0;
    // Reads the table directly and not through the callback, so dropped frames do not show up in
    // `received`.
    while (endpoints_.Receive(frame, sizeof(frame), from, &fromLength, sizeof(from), &port) != 0) {
    }
}

void BipStackNode::Within(const std::function<void()>& action) {
    // Keeping the previous node lets an action of one node tick another and then carry on as
    // itself.
    BipStackNode* previous = current_;
    current_ = this;
    action();
    current_ = previous;
}

bool BipStackNode::Tick() {
    bool worked = false;
    Within([&] { worked = stack_.Tick(); });
    return worked;
}

std::uint16_t BipStackNode::Receive(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                    std::uint8_t* connectionLength, std::uint8_t* match, std::uint8_t* matchLength,
                                    std::uint8_t maxStringLength, std::uint32_t* networkPort) {
    BipStackNode* node = current_;
    if (node == nullptr) {
        return 0;
    }
    const std::uint16_t length =
        node->endpoints_.Receive(message, size, connection, connectionLength, maxStringLength, networkPort);
    // The socket goes first: the second transport is asked only when the socket has nothing, and
    // its frames are not recorded.
    if (length != 0) {
        node->received.emplace_back(message, message + length);
        return length;
    }
    return node->otherReceive ? node->otherReceive(message, size, connection, connectionLength, match, matchLength,
                                                   maxStringLength, networkPort)
                              : 0;
}

std::uint16_t BipStackNode::Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connection,
                                 std::uint8_t connectionLength, std::uint32_t networkPort, bool broadcast) {
    BipStackNode* node = current_;
    if (node == nullptr) {
        return 0;
    }
    if (networkPort == kIpPort) {
        // Recorded before the send, so the entry is there whatever the send returns.
        if (broadcast) {
            node->broadcastsTo.emplace_back(connection, connection + connectionLength);
        }
        return node->endpoints_.Send(message, length, connection, connectionLength, networkPort, broadcast);
    }
    // The second transport is not told whether the frame is a broadcast.
    return node->otherSend ? node->otherSend(message, length, connection, connectionLength, networkPort) : 0;
}

bool TickUntil(std::initializer_list<BipStackNode*> nodes, const std::function<bool()>& done,
               std::chrono::milliseconds timeout, const std::function<void()>& also) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Checked before the first round and again ahead of the deadline, so a condition met in the
    // last round still counts when time has run out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        bool worked = false;
        for (BipStackNode* node : nodes) {
            // Tick stands on the left so that it runs for each node; the other way round, one busy
            // node would keep the later ones from being ticked.
            worked = node->Tick() || worked;
        }
        if (also) {
            also();
        }
        if (!worked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

}  // namespace ZyrTest
