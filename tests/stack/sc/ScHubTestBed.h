#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"
#include "tests/stack/support/ScFakeHost.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace ZyrTest {

// A stack whose device 1 runs the hub function on BACnet/SC Network Port 2
// (network 5) with the accept URI kAccept, hosted by ScFakeHost, and
// BVLC-SC frames to feed it.
class ScHubTestBed {
public:
    static constexpr std::uint32_t kPort = 2;
    static constexpr const char* kAccept = "wss://hub.example:4443";
    // Octets 10 to 15 of the hub's UUID.
    static constexpr const char* kHubVmac = "AA AB AC AD AE AF";

    using Uuid = std::array<std::uint8_t, 16>;
    static constexpr Uuid kHubUuid = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                      0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

    // The hub function enabled for `maxConnections` peers and listening.
    explicit ScHubTestBed(std::uint16_t maxConnections = 8, std::uint8_t compatibilityFlags = 0) {
        ScFakeHost::Clear();
        ScFakeHost::Install(*stack.GetCallbacks());
        EXPECT_TRUE(stack.AddDevice(1));
        EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(
            1, kPort, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
            ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, 5,
            ZyrBACnetStack::BACnetNetworkNumberQuality::kConfigured, 4194303));
        EXPECT_TRUE(stack.SetBACnetSCUuid(kHubUuid.data(), 16));
        EXPECT_TRUE(stack.SetBACnetSCCompatibilityFlags(compatibilityFlags));
        const std::string accept = kAccept;
        EXPECT_TRUE(stack.AddBACnetSCAcceptUri(1, kPort, 0, reinterpret_cast<const std::uint8_t*>(accept.data()),
                                               static_cast<std::uint32_t>(accept.size())));
        if (maxConnections != 0) {
            EXPECT_TRUE(stack.SetBACnetSCHubFunctionConfig(1, kPort, true, maxConnections));
            stack.Tick();
        }
        ScFakeHost::Clear();
    }

    // The connection string of accepted connection `n`.
    static std::string Client(int n) {
        std::string connection = kAccept;
        connection.append("|client=").append(std::to_string(n));
        return connection;
    }
    static std::string PeerVmac(int n) { return "02 00 00 00 00 " + Byte(n); }
    static std::string PeerUuid(int n) { return "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E " + Byte(n); }
    static std::string Byte(int n) { return Hex(Octets{static_cast<std::uint8_t>(n)}); }
    static std::string Id(std::uint16_t id) {
        return Hex(Octets{static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
    }

    // A Connect-Request (lengths 1600 and 1497), with a Hello option of
    // capabilities 0 unless `hello` is false.
    static Octets ConnectRequest(const std::string& vmac, const std::string& uuid, std::uint16_t id = 1,
                                 bool hello = true) {
        return FromHex("06 " + std::string(hello ? "02 " : "00 ") + Id(id) + (hello ? " 22 00 01 00 " : " ") + vmac +
                       " " + uuid + " 06 40 05 D9");
    }
    // A BVLC-Result NAK for `function`.
    static Octets Nak(std::uint8_t function, std::uint16_t id, std::uint8_t marker, std::uint16_t errorClass,
                      std::uint16_t errorCode, const std::string& details) {
        Octets octets = FromHex("00 00 " + Id(id) + " " + Byte(function) + " 01 " + Byte(marker) + " " +
                                Id(errorClass) + " " + Id(errorCode));
        octets.insert(octets.end(), details.begin(), details.end());
        return octets;
    }
    // The hub's Connect-Accept: its VMAC and UUID, 1600 and 1497, Hello 0
    // unless `hello` is false.
    static Octets ConnectAccept(std::uint16_t id, bool hello = true) {
        return FromHex("07 " + std::string(hello ? "02 " : "00 ") + Id(id) + (hello ? " 22 00 01 00 " : " ") +
                       kHubVmac + " " + Hex(kHubUuid.data(), 16) + " 06 40 05 D9");
    }

    // One frame from connection `connection` through one tick; what the
    // host was asked to send is in ScFakeHost::sent.
    bool Deliver(const Octets& octets, const std::string& connection) {
        ScFakeHost::sent.clear();
        ScFakeHost::Queue(octets, connection, kPort);
        return stack.Tick();
    }
    // Admits peer `n` on connection Client(n).
    void Connect(int n) {
        Deliver(ConnectRequest(PeerVmac(n), PeerUuid(n), static_cast<std::uint16_t>(n)), Client(n));
        ASSERT_EQ(ScFakeHost::SentTo(Client(n)), std::vector<Octets>{ConnectAccept(static_cast<std::uint16_t>(n))});
        ScFakeHost::sent.clear();
    }

    ZyrBACnetStack::BACnetDataLinkSC& Link() { return *stack.GetDataLinkLayer()->GetSCDataLink(0); }
    ZyrBACnetStack::BACnetStackNetworkPortSC& Port() {
        return dynamic_cast<ZyrBACnetStack::BACnetStackNetworkPortSC&>(
            *stack.GetDatabase()->GetDevice(1)->GetNetworkPort(kPort));
    }
    // The connection strings of the accepted peers, in order.
    std::vector<std::string> Peers() {
        std::vector<std::string> connections;
        for (const auto& peer : Link().GetHubFunctionPeers().GetPeers()) {
            connections.push_back(peer->connectionString);
        }
        return connections;
    }
    // The peer VMACs the Network Port reports, in order.
    std::vector<std::string> ReportedPeerVmacs() {
        std::vector<std::string> vmacs;
        const auto& port = Port();
        for (std::size_t i = 0; i < port.GetSCHubFunctionConnectionCount(); ++i) {
            const auto& vmac = port.GetSCHubFunctionConnection(i).GetPeerVmac();
            vmacs.push_back(Hex(vmac.GetValue(), vmac.GetLength()));
        }
        return vmacs;
    }

    ZyrBACnetStack::BACnetInterface stack;
};

}  // namespace ZyrTest
