/*
 * Sends one ReadProperty request and its answer through a router and compares the octets at each
 * end. The request goes by UDP to the router's stack, out through otherSend into the bed's
 * transport and on to the WebSocket peer; the answer comes back through otherReceive and leaves by
 * UDP. Nothing moves by itself: ticks of the router and calls of serviceHub drive both sides, also
 * while the test waits. The stack's plain function callbacks reach the transport through g_bed,
 * which must be set before the stack is told to listen.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "stack/api/BACnetStackConstants.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "tests/support/ApduTestMessages.h"
#include "tests/support/BipStackNode.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/OctetText.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using Octets = std::vector<std::uint8_t>;

constexpr std::uint32_t kScPort = 2;
constexpr std::uint16_t kIpNetwork = 1;
constexpr std::uint16_t kScNetwork = 2;
constexpr std::uint32_t kScDevice = 77;
const BvlcSc::Vmac kDeviceVmac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const BvlcSc::Uuid kDeviceUuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Octets kRouterUuid = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// A BACnet/IP device built from the standard's octets: a UDP socket on a
// loopback address of its own.
struct UdpDevice {
    // Port 0 lets the system choose a free port, and getsockname then reads it back. The address
    // is kept in the six-octet BACnet/IP form, the port's high octet first: port 47808 (0xBAC0)
    // would end it with 0xBA, 0xC0.
    UdpDevice() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(0x7F000000U | 31);
        socklen_t length = sizeof(bound);
        bind(fd, reinterpret_cast<sockaddr*>(&bound), length);
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        const std::uint16_t port = ntohs(bound.sin_port);
        address = {127, 0, 0, 31, static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port)};
    }
    ~UdpDevice() { close(fd); }
    void SendTo(const Octets& to, const Octets& frame) const {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        // The four address octets are already in network order and are copied as they are; the
        // port is put together as a number and then converted.
        std::memcpy(&peer.sin_addr.s_addr, to.data(), 4);
        peer.sin_port = htons(static_cast<std::uint16_t>((to[4] << 8) | to[5]));
        sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&peer), sizeof(peer));
    }
    std::optional<Octets> Receive() const {
        pollfd ready{fd, POLLIN, 0};
        // A timeout of 0 returns at once, so the caller can go on ticking the router between two
        // looks. No datagram gives nullopt, while a failed read gives an empty frame.
        if (poll(&ready, 1, 0) != 1) {
            return std::nullopt;
        }
        Octets frame(1600);
        const ssize_t got = recv(fd, frame.data(), frame.size(), 0);
        frame.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return frame;
    }
    int fd = -1;
    Octets address;
};

// The router's host for its BACnet/SC port: the transport of the bed, which
// listens, accepts and carries the frames of the hub function.
ScTransportTestBed* g_bed = nullptr;

// The URI comes with its length and is not taken to end in a null character. Without a bed the
// answer is false.
bool StartListening(const char* uri, std::uint32_t length) {
    return g_bed != nullptr && g_bed->transport.StartListening(std::string(uri, length));
}
void StopListening(const char* uri, std::uint32_t length) {
    if (g_bed != nullptr) {
        g_bed->transport.StopListening(std::string(uri, length));
    }
}
void Disconnect(const char* uri, std::uint32_t length) {
    if (g_bed != nullptr) {
        g_bed->transport.Disconnect(std::string(uri, length));
    }
}

// A router between BACnet/IP network 1 and BACnet/SC network 2, whose BACnet/SC
// port is a hub: a device on BACnet/IP reads the Object_Name of the Device
// object of a device connected to the hub, through the router, over a real
// UDP socket and real TLS WebSockets on loopback. Both devices are built from
// the standard's octets; the router is the stack.
TEST(ScRouterOverSockets, ABacnetIpDeviceReadsADeviceOnTheBacnetScSideThroughTheRouter) {
    ScTransportTestBed bed;
    g_bed = &bed;
    BipStackNode router(200, 0x7F000000U | 30, kIpNetwork);
    ZyrBACnetStack::BACnetInterface& stack = router.Stack();
    ZyrBACnetStack::BACnetStackCallbackTable& callbacks = *stack.GetCallbacks();
    callbacks.CallbackSCStartListening = &StartListening;
    callbacks.CallbackSCStopListening = &StopListening;
    callbacks.CallbackDisconnectWebsocket = &Disconnect;
    ZyrSc::ScReceivedFrame frame;
    router.otherReceive = [&](std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                              std::uint8_t* connectionLength, std::uint8_t* match, std::uint8_t* matchLength,
                              std::uint8_t, std::uint32_t* networkPort) -> std::uint16_t {
        // A return of 0 tells the stack that there is no frame.
        if (!bed.transport.PopReceivedFrame(&frame) || frame.payload.size() > size) {
            return 0;
        }
        std::copy(frame.payload.begin(), frame.payload.end(), message);
        // Both lengths go back in a single octet, so the connection name and the URI must stay
        // below 256 octets.
        std::memcpy(connection, frame.connection.data(), frame.connection.size());
        *connectionLength = static_cast<std::uint8_t>(frame.connection.size());
        std::memcpy(match, frame.localUri.data(), frame.localUri.size());
        *matchLength = static_cast<std::uint8_t>(frame.localUri.size());
        *networkPort = kScPort;
        return static_cast<std::uint16_t>(frame.payload.size());
    };
    router.otherSend = [&](const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connection,
                           std::uint8_t connectionLength, std::uint32_t) -> std::uint16_t {
        const std::string to(reinterpret_cast<const char*>(connection), connectionLength);
        return bed.transport.SendFrame(to, message, length) ? length : 0;
    };
    ZyrSc::ScWebSocketStatus status;
    // One service pass can leave several status changes, so the queue is emptied each time. The
    // stack learns of a connection's state from these reports.
    const auto serviceHub = [&] {
        bed.transport.ServiceListener();
        while (bed.transport.PopWebSocketStatus(&status)) {
            stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(status.connection.data()),
                                             static_cast<std::uint16_t>(status.connection.size()),
                                             static_cast<std::uint8_t>(status.status), status.closeCode);
        }
    };
    const std::uint32_t device = router.Device();
    ASSERT_TRUE(stack.SetBACnetSCUuid(kRouterUuid.data(), static_cast<std::uint8_t>(kRouterUuid.size())));
    ASSERT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(
        device, kScPort, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
        ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, kScNetwork,
        ZyrBACnetStack::BACnetNetworkNumberQuality::kConfigured, ZyrBACnetStack::BACNET_NETWORK_PORT_DEFAULT));
    ASSERT_TRUE(stack.AddBACnetSCAcceptUri(device, kScPort, ZyrBACnetStack::BACnetStackConstants::kRoleHubFunction,
                                           reinterpret_cast<const std::uint8_t*>(bed.uri.data()),
                                           static_cast<std::uint32_t>(bed.uri.size())));
    ASSERT_TRUE(stack.SetBACnetSCHubFunctionConfig(device, kScPort, true, 4));
    ASSERT_TRUE(stack.AddRouterPort(device, BipStackNode::kIpPort, 1));
    ASSERT_TRUE(stack.AddRouterPort(device, kScPort, 2));
    stack.SetRoutingEnabled(true);
    // The test does not start the listener itself: the stack does, through StartListening. The
    // peer can dial only once that has happened.
    ASSERT_TRUE(TickUntil(
        {&router}, [&] { return bed.transport.IsListening(); }, std::chrono::seconds(5), serviceHub));

    // The BACnet/SC device joins the hub.
    ScTestPeer peer(bed.PeerOptions(bed.deviceCert), [&] {
        // Handed to the peer so that the hub and the router advance while the test is inside one
        // of the peer's calls.
        serviceHub();
        router.Tick();
    });
    ASSERT_TRUE(peer.Connect()) << peer.Error();
    ASSERT_TRUE(peer.SendBinary(BvlcSc::ConnectRequest(kDeviceVmac, kDeviceUuid, 1, BvlcSc::WithHello())));
    std::optional<BvlcSc::Parsed> accept;
    // Other messages may come before the Connect-Accept and are passed over. Each wait is bounded,
    // so silence fails the test instead of hanging it.
    while (!accept || accept->function != BvlcSc::kConnectAccept) {
        const auto message = peer.Receive(std::chrono::seconds(5));
        ASSERT_TRUE(message.has_value());
        accept = BvlcSc::Parse(message->payload);
        ASSERT_TRUE(accept.has_value());
    }
    BvlcSc::Vmac routerVmac{};
    // A Connect-Accept payload begins with the sender's VMAC, needed later to address the answer.
    std::copy_n(accept->payload.begin(), routerVmac.size(), routerVmac.begin());

    // The BACnet/IP device asks through the router: to network 2, the device's VMAC.
    UdpDevice ip;
    // The two 77s are unrelated: one is the device instance, the other the property identifier of
    // Object_Name. Object type 8 is Device.
    const Octets request = Apdu::ConfirmedRequest(
        7, Apdu::kReadProperty, Apdu::Join({Apdu::ContextObjectId(0, 8, kScDevice), Apdu::ContextUnsigned(1, 77)}));
    // The control octet 0x24 is 0x20, a destination is present, plus 0x04, a reply is expected.
    // The network number takes two octets, and 6 is the length of the VMAC that follows.
    Octets npdu = {0x01, 0x24, 0x00, kScNetwork, 0x06};
    npdu.insert(npdu.end(), kDeviceVmac.begin(), kDeviceVmac.end());
    // The hop count follows the destination and starts at its highest value.
    npdu.push_back(0xFF);
    npdu.insert(npdu.end(), request.begin(), request.end());
    // The BACnet/IP length counts its own four header octets as well. Its high octet is fixed at
    // 0, so the frame must stay below 256 octets.
    Octets frameOut = {0x81, 0x0A, 0x00, static_cast<std::uint8_t>(npdu.size() + 4)};
    frameOut.insert(frameOut.end(), npdu.begin(), npdu.end());
    ip.SendTo(router.Address(), frameOut);

    // The device on the BACnet/SC side gets the request with the BACnet/IP
    // device as its source, network 1.
    std::optional<BvlcSc::Parsed> routed;
    while (!routed || routed->function != BvlcSc::kEncapsulatedNpdu) {
        const auto message = peer.Receive(std::chrono::seconds(5));
        ASSERT_TRUE(message.has_value());
        routed = BvlcSc::Parse(message->payload);
    }
    // The router has taken out the destination and hop count, as network 2 is the last one, and
    // put in the source: 0x0C is 0x08, a source is present, plus 0x04, a reply is expected.
    Octets source = {0x01, 0x0C, 0x00, kIpNetwork, 0x06};
    source.insert(source.end(), ip.address.begin(), ip.address.end());
    // Keeps the iterators below within the payload. The source part is 5 + 6 = 11 octets, and what
    // follows must be the request unchanged.
    ASSERT_GE(routed->payload.size(), source.size() + request.size());
    EXPECT_EQ(
        Hex(Octets(routed->payload.begin(), routed->payload.begin() + static_cast<std::ptrdiff_t>(source.size()))),
        Hex(source));
    EXPECT_EQ(Hex(Octets(routed->payload.begin() + static_cast<std::ptrdiff_t>(source.size()), routed->payload.end())),
              Hex(request));

    // Its answer, back to network 1 at the BACnet/IP device's address.
    const Octets ack = Apdu::Join({{0x30, 0x07, Apdu::kReadProperty},
                                   Apdu::ContextObjectId(0, 8, kScDevice),
                                   Apdu::ContextUnsigned(1, 77),
                                   Apdu::Opening(3),
                                   Apdu::CharacterString("sc-device"),
                                   Apdu::Closing(3)});
    // The answer expects no reply, so its control octet is 0x20 alone.
    Octets answer = {0x01, 0x20, 0x00, kIpNetwork, 0x06};
    answer.insert(answer.end(), ip.address.begin(), ip.address.end());
    answer.push_back(0xFF);
    answer.insert(answer.end(), ack.begin(), ack.end());
    BvlcSc::Addressing toRouter;
    // Addressed to the router's own node, which must then route the NPDU to network 1.
    toRouter.destination = routerVmac;
    ASSERT_TRUE(peer.SendBinary(BvlcSc::EncapsulatedNpdu(answer, 2, toRouter)));
    std::optional<Octets> received;
    ASSERT_TRUE(TickUntil(
        {&router}, [&] { return (received = ip.Receive()).has_value(); }, std::chrono::seconds(5), serviceHub));
    // The control octet 0x08 marks a source without an expected reply. The length is 0 until the
    // whole frame is built: 9 + 6 octets and the answer.
    Octets expected = {0x81, 0x0A, 0x00, 0x00, 0x01, 0x08, 0x00, kScNetwork, 0x06};
    expected.insert(expected.end(), kDeviceVmac.begin(), kDeviceVmac.end());
    expected.insert(expected.end(), ack.begin(), ack.end());
    expected[3] = static_cast<std::uint8_t>(expected.size());
    EXPECT_EQ(Hex(*received), Hex(expected));
    // Later callbacks find no bed and do nothing, instead of reaching a transport that is going
    // away.
    g_bed = nullptr;
}

}  // namespace
}  // namespace ZyrTest
