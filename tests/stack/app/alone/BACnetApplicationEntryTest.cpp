// The application layer with nothing of the stack above it: a real MS/TP
// data link and network layer hand a received request to the application
// entry and the responding state machine, which dispatch it to fake
// services over a fake database; what they answer reaches the host's send
// callback.
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLinkMSTP.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "tests/stack/app/alone/FakeAppDatabase.h"
#include "tests/stack/app/alone/FakeApplicationServices.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack::AppAlone {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;

constexpr std::uint32_t kPort = 4;
constexpr std::uint8_t kOwnMac = 0x01;
constexpr std::uint8_t kPeerMac = 0x05;
constexpr std::uint8_t kBroadcastMac = 0xFF;

// A ReadProperty of the device's Object_Name, invoke id 7, from a client
// that takes `flagsAndLimits` (the second and third APDU octets, hex).
std::string ReadProperty(const std::string& flagsAndLimits) {
    return "01 00 " + flagsAndLimits + " 07 0C 0C 02 00 00 11 19 4D";
}

// The host: a clock and the APDUs of the frames sent (behind the two
// octets of the local NPDU).
struct Host {
    static inline std::vector<Octets> sent;

    static std::uint16_t Send(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        constexpr std::uint16_t kNpdu = 2;
        sent.emplace_back(frame + (length < kNpdu ? length : kNpdu), frame + length);
        return length;
    }
    static std::uint64_t Now() { return 1000; }
};

class ApplicationEntryTest : public testing::Test {
protected:
    void SetUp() override {
        Host::sent.clear();
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        services_.properties[BACnetPropertyIdentifier::kApduTimeout] = 3000;
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(machine_.InitializeServices(&callbacks_, &services_));
        entry_.InitializeServices(&database_, &services_, &machine_, nullptr);
        ASSERT_TRUE(link_.InitializeServices(&callbacks_, &database_, &networkLayer_, &entry_, &BACnetAPDUFactory));
        link_.BindToNetworkPort(FakeAppDevice::kInstance, kPort);
    }

    // A frame from the peer to `to` (the own MAC or the broadcast one).
    bool Receive(const std::string& npduAndApdu, std::uint8_t to = kOwnMac) {
        const Octets frame = FromHex(npduAndApdu);
        const std::uint8_t from = kPeerMac;
        return link_.ProcessIncomingPacket(frame.data(), static_cast<std::uint16_t>(frame.size()), &from, 1, &to, 1);
    }

    BACnetStackCallbackTable callbacks_;
    FakeAppDatabase database_;
    FakeApplicationServices services_;
    BACnetNetworkLayer networkLayer_;
    BACnetRespondingStateMachine machine_;
    BACnetApplicationEntry entry_;
    BACnetDataLinkMSTP link_;
};

TEST_F(ApplicationEntryTest, AReadPropertyIsDispatchedOnceAndItsAnswerSent) {
    services_.answerLength = 20;
    ASSERT_TRUE(Receive(ReadProperty("00 03")));
    EXPECT_EQ(services_.dispatched, 1);
    ASSERT_EQ(Host::sent.size(), 1u);
    const Octets& apdu = Host::sent[0];
    ASSERT_EQ(apdu.size(), 20u);
    EXPECT_EQ(apdu[0], 0x30) << "a Complex-ACK, not segmented";
    EXPECT_EQ(apdu[1], 7) << "of the request's invoke id";
    EXPECT_EQ(apdu[2], 0x0C) << "for ReadProperty";
    // The transaction ended with its answer.
    machine_.TrimIdleStates();
    EXPECT_EQ(machine_.GetTransactionCount(), 0u);
}

TEST_F(ApplicationEntryTest, AnAnswerLongerThanThePeerTakesIsSegmentedOrAbortedAsTheDeviceSegments) {
    struct Case {
        const char* what;
        std::uint8_t segmentation;
        std::vector<std::uint8_t> first;  // the first four octets sent
        std::size_t length;
    } cases[] = {
        {"a device that sends segments: segment 0 of the answer",
         BACnetSegmentation::kSegmentedBoth,
         {0x3C, 7, 0, 1},
         480},
        {"a device that only receives them: Abort segmentation-not-supported",
         BACnetSegmentation::kSegmentedReceive,
         {0x71, 7, 4},
         3},
        {"a device without segmentation: the same Abort", BACnetSegmentation::kNoSegmentation, {0x71, 7, 4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host::sent.clear();
        database_.device.segmentation = c.segmentation;
        services_.answerLength = 481;
        // Segmented answers accepted, up to 16 segments of 480 octets.
        ASSERT_TRUE(Receive(ReadProperty("02 43")));
        ASSERT_EQ(Host::sent.size(), 1u);
        const Octets& apdu = Host::sent[0];
        EXPECT_EQ(apdu.size(), c.length);
        EXPECT_EQ(Octets(apdu.begin(), apdu.begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first);
        if (c.first[0] == 0x3C) {
            ASSERT_TRUE(Receive("01 00 70 07 00"));  // the client ends it
        }
        // Either way the transaction is over.
        machine_.TrimIdleStates();
        EXPECT_EQ(machine_.GetTransactionCount(), 0u);
    }
}

TEST_F(ApplicationEntryTest, AConfirmedRequestReceivedAsABroadcastIsNotAnswered) {
    ASSERT_TRUE(Receive(ReadProperty("00 03"), kBroadcastMac));
    EXPECT_EQ(services_.dispatched, 0);
    EXPECT_TRUE(Host::sent.empty());
    EXPECT_EQ(machine_.GetTransactionCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack::AppAlone
