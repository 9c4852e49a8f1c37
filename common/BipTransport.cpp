/*
 * Moves BACnet/IP packets between the stack and UDP sockets. The stack calls plain functions,
 * which pass the call to one process-wide endpoint table; receiving polls its endpoints in turn,
 * while sending picks the endpoint by Network Port. RX and TX lines are begun here and ended by
 * LogBipPacket. The two time callbacks share one clock pointer, which RegisterBipCallbacks sets.
 */
#include "common/BipTransport.h"

#include <cstdio>
#include <cstring>

#include "common/BipPacket.h"
#include "platform/Clock.h"

namespace ZyrCommon {

namespace {

constexpr std::size_t kBipAddressLength = 6;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

// The clock the stack's clock callbacks read: a plain function has no
// context of its own.
const ZyrPlatform::Clock* callbackClock = nullptr;

const ZyrPlatform::Clock& CallbackClock() {
    return callbackClock != nullptr ? *callbackClock : ZyrPlatform::ProcessClock();
}

}  // namespace

// Goes through all kSize entries, not just the first `count`; UdpClose leaves the system alone for
// a socket that is not open.
BipEndpointTable::~BipEndpointTable() {
    for (BipEndpoint& endpoint : endpoints) {
        UdpClose(endpoint.socket);
    }
}

std::uint16_t BipEndpointTable::Receive(std::uint8_t* message, std::uint16_t size,
                                        std::uint8_t* address, std::uint8_t* addressLength,
                                        std::uint8_t maxStringLength, std::uint32_t* networkPort) {
    // The address buffer must take 6 octets. The check on `count` also keeps the modulo below from
    // dividing by zero and the index inside the array.
    if (maxStringLength < kBipAddressLength || count == 0 || count > kSize) {
        return 0;
    }
    for (std::size_t step = 0; step < count; ++step) {
        // Starts at the endpoint whose turn it is and wraps: with count 3 and roundRobin 2 the
        // order is 2, 0, 1.
        const std::size_t index = (roundRobin + step) % count;
        const BipEndpoint& endpoint = endpoints[index];
        if (!endpoint.inUse) {
            continue;
        }
        std::uint32_t from = 0;
        std::uint16_t fromPort = 0;
        const std::size_t received = UdpReceive(endpoint.socket, message, size, from, fromPort);
        if (received == 0) {
            continue;
        }
        // The next call starts after the endpoint that delivered, so a busy one cannot starve the
        // others.
        roundRobin = (index + 1) % count;
        std::uint8_t octets[4];
        // The address is in network order, so its octets lie in memory as they are written,
        // whatever the byte order of the host.
        std::memcpy(octets, &from, sizeof(octets));
        std::printf("RX %zu bytes from %u.%u.%u.%u:%u (Network Port %u)", received, octets[0],
                    octets[1], octets[2], octets[3], fromPort, endpoint.networkPort);
        LogBipPacket(message, received);
        std::memcpy(address, octets, sizeof(octets));
        // High octet first: port 47808 (0xBAC0) becomes 186, 192.
        address[4] = static_cast<std::uint8_t>(fromPort >> 8);
        address[5] = static_cast<std::uint8_t>(fromPort & 0xFF);
        *addressLength = kBipAddressLength;
        *networkPort = endpoint.networkPort;
        return static_cast<std::uint16_t>(received);
    }
    roundRobin = (roundRobin + 1) % count;
    return 0;
}

std::uint16_t BipEndpointTable::Send(const std::uint8_t* message, std::uint16_t length,
                                     const std::uint8_t* address, std::uint8_t addressLength,
                                     std::uint32_t networkPort, bool broadcast) {
    const BipEndpoint* endpoint = nullptr;
    for (std::size_t i = 0; i < count && i < kSize; ++i) {
        // The first entry with the Network Port decides; if that one is not in use, nothing is
        // sent, even when a later entry has the same number.
        if (endpoints[i].networkPort == networkPort) {
            endpoint = &endpoints[i];
            break;
        }
    }
    if (endpoint == nullptr || !endpoint->inUse || address == nullptr ||
        addressLength < kBipAddressLength) {
        return 0;
    }
    std::uint32_t to = 0;
    std::memcpy(&to, address, sizeof(to));
    // Only the IP address is replaced; the port still comes from the stack's address. Without a
    // broadcast address the packet goes to the address given.
    if (broadcast && endpoint->broadcastAddress != 0) {
        to = endpoint->broadcastAddress;
    }
    // The reverse of Receive: 186 and 192 give 186 * 256 + 192 = 47808.
    const auto port = static_cast<std::uint16_t>((address[4] << 8) | address[5]);
    const std::size_t sent = UdpSendTo(endpoint->socket, to, port, message, length);
    std::uint8_t octets[4];
    std::memcpy(octets, &to, sizeof(octets));
    // Printed after the attempt, so a failed send shows as "TX 0 bytes". The address shown is the
    // one really used, after any broadcast replacement.
    std::printf("TX %zu bytes to %u.%u.%u.%u:%u%s (Network Port %u)", sent, octets[0], octets[1], octets[2], octets[3],
                port, broadcast ? " (broadcast)" : "", networkPort);
    LogBipPacket(message, length);
    return static_cast<std::uint16_t>(sent);
}

BipEndpointTable& ProcessBipEndpoints() {
    static BipEndpointTable table;
    return table;
}

std::uint16_t OnBipReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* address,
                                  std::uint8_t* addressLength, std::uint8_t* /*secondString*/,
                                  std::uint8_t* /*secondLength*/, std::uint8_t maxStringLength,
                                  std::uint32_t* networkPort) {
    return ProcessBipEndpoints().Receive(message, size, address, addressLength, maxStringLength,
                                         networkPort);
}

std::uint16_t OnBipSendMessage(const std::uint8_t* message, std::uint16_t length,
                               const std::uint8_t* address, std::uint8_t addressLength,
                               std::uint32_t networkPort, bool broadcast) {
    return ProcessBipEndpoints().Send(message, length, address, addressLength, networkPort,
                                      broadcast);
}

std::uint64_t GetSystemTimeSeconds() {
    return static_cast<std::uint64_t>(CallbackClock().CoarseUnixSeconds());
}

std::uint64_t GetMonotonicMilliseconds() {
    // Whole milliseconds, rounded down: 5,999,999 ns gives 5.
    return static_cast<std::uint64_t>(CallbackClock().CoarseSteadyNanoseconds() / kNanosecondsPerMillisecond);
}

void RegisterBipCallbacks(const BipCallbackRegistrar& registrar, const ZyrPlatform::Clock& clock) {
    // Set before the registrations, so a callback that runs as soon as it is registered already
    // reads this clock. Only the address is kept.
    callbackClock = &clock;
    // An empty std::function throws when called, so a registration that was not supplied is
    // skipped.
    if (registrar.registerReceive) {
        registrar.registerReceive(&OnBipReceiveMessage);
    }
    if (registrar.registerSend) {
        registrar.registerSend(&OnBipSendMessage);
    }
    if (registrar.registerSystemTime) {
        registrar.registerSystemTime(&GetSystemTimeSeconds);
    }
    if (registrar.registerMonotonicTime) {
        registrar.registerMonotonicTime(&GetMonotonicMilliseconds);
    }
}

}  // namespace ZyrCommon
