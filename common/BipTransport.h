#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/UdpSocket.h"
#include "platform/Clock.h"

namespace ZyrCommon {

// A BACnet/IP endpoint: its socket, the Network Port it serves and the
// broadcast address of its subnet (network order; 0 for none), to which the
// stack's local broadcasts go, on the UDP port the stack gives.
struct BipEndpoint {
    UdpSocket socket;
    std::uint32_t networkPort = 0;
    bool inUse = false;
    std::uint32_t broadcastAddress = 0;
};

// The BACnet/IP endpoints of the process. The first `count` entries are
// valid; receiving takes turns between them.
class BipEndpointTable {
public:
    static constexpr std::size_t kSize = 4;

    BipEndpointTable() = default;
    ~BipEndpointTable();
    BipEndpointTable(const BipEndpointTable&) = delete;
    BipEndpointTable& operator=(const BipEndpointTable&) = delete;

    // One received packet with its 6-octet BACnet/IP address (IPv4 address,
    // then the UDP port high octet first) and Network Port, and its RX line;
    // 0 for none.
    std::uint16_t Receive(std::uint8_t* message, std::uint16_t size, std::uint8_t* address,
                          std::uint8_t* addressLength, std::uint8_t maxStringLength,
                          std::uint32_t* networkPort);
    // Sends to a 6-octet BACnet/IP address through the endpoint of the
    // Network Port and prints its TX line; the octets sent, 0 on failure. A
    // broadcast goes to the endpoint's broadcast address when it has one.
    std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* address,
                       std::uint8_t addressLength, std::uint32_t networkPort, bool broadcast);

    std::array<BipEndpoint, kSize> endpoints;
    std::size_t count = 0;
    std::size_t roundRobin = 0;
};

// The process-wide endpoints: none is opened in the hub.
BipEndpointTable& ProcessBipEndpoints();

// The stack's receive and send callbacks for BACnet/IP, and its two clocks,
// read from the clock RegisterBipCallbacks was given (the process's clocks
// until then): the calendar time in seconds since 1970, for dates and time
// stamps, and the steady time in milliseconds, which never steps, for
// durations.
std::uint16_t OnBipReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* address,
                                  std::uint8_t* addressLength, std::uint8_t* secondString,
                                  std::uint8_t* secondLength, std::uint8_t maxStringLength,
                                  std::uint32_t* networkPort);
std::uint16_t OnBipSendMessage(const std::uint8_t* message, std::uint16_t length,
                               const std::uint8_t* address, std::uint8_t addressLength,
                               std::uint32_t networkPort, bool broadcast);
std::uint64_t GetSystemTimeSeconds();
std::uint64_t GetMonotonicMilliseconds();

using BipReceiveCallback = decltype(&OnBipReceiveMessage);
using BipSendCallback = decltype(&OnBipSendMessage);
using SystemTimeCallback = decltype(&GetSystemTimeSeconds);
using MonotonicTimeCallback = decltype(&GetMonotonicMilliseconds);

// How the callbacks reach the stack: the start-up passes the stack's
// registration functions.
struct BipCallbackRegistrar {
    std::function<void(BipReceiveCallback)> registerReceive;
    std::function<void(BipSendCallback)> registerSend;
    std::function<void(SystemTimeCallback)> registerSystemTime;
    std::function<void(MonotonicTimeCallback)> registerMonotonicTime;
};

// Registers OnBipReceiveMessage, OnBipSendMessage, GetSystemTimeSeconds and
// GetMonotonicMilliseconds; the two clock callbacks read `clock` from then
// on, which must outlive their use.
void RegisterBipCallbacks(const BipCallbackRegistrar& registrar,
                          const ZyrPlatform::Clock& clock = ZyrPlatform::ProcessClock());

}  // namespace ZyrCommon
