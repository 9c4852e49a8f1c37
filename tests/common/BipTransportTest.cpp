#include "common/BipTransport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

#include "common/BipPacket.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrCommon {
namespace {

// A UDP socket bound to a free port of the loopback interface.
struct LoopbackSocket {
    LoopbackSocket() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    UdpSocket AsUdpSocket() const { return {static_cast<ZyrPlatform::SocketHandle>(fd), true}; }
    void SendTo(std::uint16_t toPort, const std::vector<std::uint8_t>& octets) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(toPort);
        sendto(fd, octets.data(), octets.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    bool WaitReadable() const {
        pollfd ready{fd, POLLIN, 0};
        return poll(&ready, 1, 2000) == 1;
    }
    int fd = -1;
    std::uint16_t port = 0;
};

const std::vector<std::uint8_t> kWhoIs = {0x81, 0x0B, 0x00, 0x08, 0x01, 0x00, 0x10, 0x08};

std::string PortText(std::uint16_t port) { return std::to_string(port); }

TEST(BipTransportTest, ReceiveAndSendOverLoopback) {
    SetXmlLogging(false);
    LoopbackSocket hub;
    LoopbackSocket device;
    BipEndpointTable table;
    table.endpoints[0] = {hub.AsUdpSocket(), 7, true};
    table.count = 1;

    std::uint8_t message[1600];
    std::uint8_t address[255];
    std::uint8_t addressLength = 0;
    std::uint32_t networkPort = 0;
    EXPECT_EQ(table.Receive(message, sizeof(message), address, &addressLength, 255, &networkPort), 0u);

    device.SendTo(hub.port, kWhoIs);
    ASSERT_TRUE(hub.WaitReadable());
    std::uint16_t received = 0;
    ZyrTest::CapturedOutput rx = ZyrTest::CaptureOutput([&] {
        received = table.Receive(message, sizeof(message), address, &addressLength, 255, &networkPort);
    });
    ASSERT_EQ(received, kWhoIs.size());
    EXPECT_EQ(std::vector<std::uint8_t>(message, message + received), kWhoIs);
    EXPECT_EQ(rx.out, "RX 8 bytes from 127.0.0.1:" + PortText(device.port) +
                          " (Network Port 7) - Unconfirmed: Who-Is\n");
    ASSERT_EQ(addressLength, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(address, address + 6),
              (std::vector<std::uint8_t>{127, 0, 0, 1, static_cast<std::uint8_t>(device.port >> 8),
                                         static_cast<std::uint8_t>(device.port & 0xFF)}));
    EXPECT_EQ(networkPort, 7u);

    // The reply goes back to the address the packet came from.
    std::uint16_t sent = 0;
    ZyrTest::CapturedOutput tx = ZyrTest::CaptureOutput(
        [&] { sent = table.Send(kWhoIs.data(), 8, address, addressLength, 7, true); });
    EXPECT_EQ(sent, 8u);
    EXPECT_EQ(tx.out, "TX 8 bytes to 127.0.0.1:" + PortText(device.port) +
                          " (broadcast) (Network Port 7) - Unconfirmed: Who-Is\n");
    ASSERT_TRUE(device.WaitReadable());
    std::uint8_t echoed[16];
    EXPECT_EQ(recv(device.fd, echoed, sizeof(echoed), 0), 8);

    // A broadcast goes to the subnet's broadcast address when the endpoint
    // has one (here the device's own, on loopback); a unicast does not.
    table.endpoints[0].broadcastAddress = htonl(INADDR_LOOPBACK);
    const std::uint8_t elsewhere[6] = {192, 0, 2, 1, address[4], address[5]};
    tx = ZyrTest::CaptureOutput([&] { sent = table.Send(kWhoIs.data(), 8, elsewhere, 6, 7, true); });
    EXPECT_EQ(sent, 8u);
    const std::string line = "TX 8 bytes to 127.0.0.1:" + PortText(device.port) + " (broadcast)";
    EXPECT_EQ(tx.out.substr(0, line.size()), line);
    ASSERT_TRUE(device.WaitReadable());
    EXPECT_EQ(recv(device.fd, echoed, sizeof(echoed), 0), 8);
    table.endpoints[0].broadcastAddress = 0;

    // Refusals: unknown Network Port, short address, short string room.
    EXPECT_EQ(table.Send(kWhoIs.data(), 8, address, addressLength, 8, false), 0u);
    EXPECT_EQ(table.Send(kWhoIs.data(), 8, address, 5, 7, false), 0u);
    device.SendTo(hub.port, kWhoIs);
    ASSERT_TRUE(hub.WaitReadable());
    EXPECT_EQ(table.Receive(message, sizeof(message), address, &addressLength, 5, &networkPort), 0u);
    close(device.fd);
}

TEST(BipTransportTest, EndpointsTakeTurns) {
    SetXmlLogging(false);
    LoopbackSocket first;
    LoopbackSocket second;
    LoopbackSocket device;
    BipEndpointTable table;
    table.endpoints[0] = {first.AsUdpSocket(), 1, true};
    table.endpoints[1] = {second.AsUdpSocket(), 2, true};
    table.count = 2;
    for (int i = 0; i < 2; ++i) {
        device.SendTo(first.port, kWhoIs);
        device.SendTo(second.port, kWhoIs);
    }
    ASSERT_TRUE(first.WaitReadable() && second.WaitReadable());
    std::uint8_t message[64];
    std::uint8_t address[16];
    std::uint8_t addressLength = 0;
    std::vector<std::uint32_t> ports;
    ZyrTest::CaptureOutput([&] {
        for (int i = 0; i < 4; ++i) {
            std::uint32_t networkPort = 0;
            if (table.Receive(message, sizeof(message), address, &addressLength, 255, &networkPort) > 0) {
                ports.push_back(networkPort);
            }
        }
    });
    EXPECT_EQ(ports, (std::vector<std::uint32_t>{1, 2, 1, 2}));
    close(device.fd);
}

TEST(BipTransportTest, IdleWithoutEndpoints) {
    std::uint8_t message[64];
    std::uint8_t address[16];
    std::uint8_t addressLength = 0;
    std::uint32_t networkPort = 0;
    const ZyrTest::CapturedOutput output = ZyrTest::CaptureOutput([&] {
        EXPECT_EQ(OnBipReceiveMessage(message, sizeof(message), address, &addressLength, nullptr,
                                      nullptr, 255, &networkPort),
                  0u);
        const std::uint8_t to[6] = {127, 0, 0, 1, 0xBA, 0xC0};
        EXPECT_EQ(OnBipSendMessage(kWhoIs.data(), 8, to, 6, 1, false), 0u);
    });
    EXPECT_EQ(output.out, "");

    UdpSocket closed;
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    EXPECT_EQ(UdpReceive(closed, message, sizeof(message), from, port), 0u);
    EXPECT_EQ(UdpSendTo(closed, 0, 1, message, 1), 0u);
    UdpClose(closed);
    EXPECT_FALSE(closed.open);
    EXPECT_EQ(closed.handle, ZyrPlatform::kNoSocket);
}

TEST(BipTransportTest, CallbacksAreRegisteredThroughTheRegistrar) {
    BipReceiveCallback receive = nullptr;
    BipSendCallback send = nullptr;
    SystemTimeCallback time = nullptr;
    MonotonicTimeCallback milliseconds = nullptr;
    RegisterBipCallbacks({[&](BipReceiveCallback f) { receive = f; },
                          [&](BipSendCallback f) { send = f; },
                          [&](SystemTimeCallback f) { time = f; },
                          [&](MonotonicTimeCallback f) { milliseconds = f; }});
    EXPECT_EQ(receive, &OnBipReceiveMessage);
    EXPECT_EQ(send, &OnBipSendMessage);
    ASSERT_EQ(time, &GetSystemTimeSeconds);
    ASSERT_EQ(milliseconds, &GetMonotonicMilliseconds);
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    EXPECT_LE(time() - now, 1u);
}

// The system time is the given clock's calendar time and the millisecond
// clock its steady time: a step of the calendar moves the one, not the other.
TEST(BipTransportTest, TheClockCallbacksReadTheGivenClock) {
    ZyrPlatform::FakeClock clock;
    RegisterBipCallbacks({}, clock);
    const std::uint64_t calendar = GetSystemTimeSeconds();
    const std::uint64_t steady = GetMonotonicMilliseconds();
    EXPECT_EQ(calendar, static_cast<std::uint64_t>(ZyrPlatform::UnixSeconds(clock.unix100ns)));
    EXPECT_EQ(steady, static_cast<std::uint64_t>(clock.steadyNs / 1'000'000));
    constexpr std::int64_t kHour = 3600 * ZyrPlatform::kUnixTime100nsPerSecond;
    clock.unix100ns += kHour;
    EXPECT_EQ(GetSystemTimeSeconds(), calendar + 3600);
    EXPECT_EQ(GetMonotonicMilliseconds(), steady);
    clock.unix100ns -= 2 * kHour;
    EXPECT_EQ(GetSystemTimeSeconds(), calendar - 3600);
    EXPECT_EQ(GetMonotonicMilliseconds(), steady);
    clock.Advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(GetMonotonicMilliseconds(), steady + 1500);
    RegisterBipCallbacks({});
    EXPECT_LE(GetSystemTimeSeconds() - static_cast<std::uint64_t>(std::time(nullptr)), 1u);
}

}  // namespace
}  // namespace ZyrCommon
