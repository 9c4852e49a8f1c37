#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetDataLinkIPv4.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack::BipTest {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

inline constexpr std::uint32_t kDevice = 1;
inline constexpr std::uint32_t kPort = 1;
// This port's own address, 192.168.1.10:47808 on 192.168.1.0/24, where
// its local broadcasts go, and other stations.
inline const std::string kOwnAddress = "C0 A8 01 0A BA C0";
inline const std::string kOwnSubnet = "C0 A8 01 FF BA C0";
inline const std::string kPeerA = "C0 A8 01 14 BA C0";    // 192.168.1.20, on this subnet
inline const std::string kRemoteA = "0A 00 00 01 BA C0";  // 10.0.0.1
inline const std::string kRemoteB = "0A 00 01 01 BA C0";  // 10.0.1.1

// A BVLL of `function` (hex) around `payload` (hex): the header with the
// BVLC length, then the payload.
inline std::string Frame(const std::string& function, const std::string& payload) {
    Octets frame = FromHex("81 " + function + " 00 00 " + payload);
    frame[2] = static_cast<std::uint8_t>(frame.size() >> 8);
    frame[3] = static_cast<std::uint8_t>(frame.size() & 0xFF);
    return Hex(frame);
}

// A Forwarded-NPDU of `npdu` from `origin` (both hex).
inline std::string Forwarded(const std::string& origin, const std::string& npdu) {
    return Frame("04", origin + " " + npdu);
}

// What the host's send callback was given.
struct Sent {
    std::string frame;
    std::string to;
    bool broadcast = false;
    std::uint32_t port = 0;
    bool operator==(const Sent& other) const = default;
};

inline void PrintTo(const Sent& sent, std::ostream* out) {
    *out << "{" << sent.frame << " to " << sent.to << (sent.broadcast ? " broadcast" : "") << "}";
}

// The host: a clock, the frames sent and how many octets a send takes.
struct BipHost {
    static inline std::vector<Sent> sent;
    static inline std::uint64_t now = 1000;
    static inline bool shortSends = false;

    static std::uint16_t Send(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t* to,
                              std::uint8_t toLength, std::uint32_t port, bool broadcast) {
        sent.push_back({Hex(frame, length), Hex(to, toLength), broadcast, port});
        return shortSends ? static_cast<std::uint16_t>(length - 1) : length;
    }
    static std::uint64_t Now() { return now; }
    static std::vector<Sent> Take() { return std::exchange(sent, {}); }
};

// One stack with one device and its BACnet/IP Network Port, the port's
// data link at 192.168.1.10:47808 and a host that records what is sent.
class BipTestBed : public testing::Test {
protected:
    void SetUp() override {
        BipHost::sent.clear();
        BipHost::now = 1000;
        BipHost::shortSends = false;
        BACnetStackCallbackTable& callbacks = *stack_.GetCallbacks();
        callbacks.CallbackSendMessageForPort = &BipHost::Send;
        callbacks.CallbackGetSystemTime = &BipHost::Now;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        // The bit of ReadProperty in Protocol_Services_Supported is its choice.
        ASSERT_TRUE(stack_.SetServiceEnabled(kDevice, BACnetConfirmedServiceChoice::kReadProperty, true));
        ASSERT_TRUE(stack_.AddNetworkPortObjectWithNetworkNumber(
            kDevice, kPort, BACnetNetworkType::kIpv4, BACnetProtocolLevel::kBacnetApplication, 0,
            BACnetNetworkNumberQuality::kUnknown, BACNET_NETWORK_PORT_DEFAULT));
        link_ = static_cast<BACnetDataLinkIPv4*>(stack_.GetDataLinkLayer()->FindDataLinkForNetworkPort(kPort));
        ASSERT_NE(link_, nullptr);
        const Octets own = FromHex(kOwnAddress);
        ASSERT_TRUE(link_->SetLocalAddress(own.data(), 6));
        const Octets mask = FromHex("FF FF FF 00");
        ASSERT_TRUE(link_->SetSubnetMask(mask.data(), 4));
    }

    // A frame (hex) from the B/IP address `from` (hex), through the
    // data-link layer as the host hands it over.
    bool Receive(const std::string& frame, const std::string& from) {
        const Octets octets = FromHex(frame);
        const Octets source = FromHex(from);
        return stack_.GetDataLinkLayer()->ProcessIncomingPacketForPort(
            octets.empty() ? nullptr : octets.data(), static_cast<std::uint16_t>(octets.size()),
            source.empty() ? nullptr : source.data(), static_cast<std::uint8_t>(source.size()), nullptr, 0, kPort);
    }

    // Switches the BBMD on with a table of entries "address mask" (hex), the
    // own entry at `host`.
    void EnableBbmd(const std::vector<std::pair<std::string, std::string>>& entries, std::uint16_t host) {
        std::vector<BACnetBVLLBDTEntry> table;
        for (const auto& [address, mask] : entries) {
            const Octets a = FromHex(address);
            const Octets m = FromHex(mask);
            table.emplace_back(a.data(), 6, m.data(), 4);
        }
        ASSERT_TRUE(link_->GetBBMD()->ReplaceBroadcastDistributionTable(table, host));
        link_->GetBBMD()->SetEnabled(true);
    }

    // A BVLC-Result frame of `code` (4 hex digits).
    static std::string Result(const std::string& code) { return "81 00 00 06 " + code; }

    BACnetInterface stack_;
    BACnetDataLinkIPv4* link_ = nullptr;
};

}  // namespace ZyrBACnetStack::BipTest
