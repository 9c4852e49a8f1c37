#include "stack/app/BACnetRespondingStateMachine.h"

#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using State = BACnetStackRespondingStateMachineCurrentState;
using ZyrTest::StackLogCapture;

// The ReadProperty request (Device 1, Object_Name) as one APDU, and its
// service octets in three pieces for a segmented request.
const std::string kReadProperty = "00 05 07 0C 0C 02 00 00 01 19 4D";
const char* const kPieces[] = {"0C 02 00", "00 01 19", "4D"};

// Segment `sequence` of a ReadProperty request with invoke id 7:
// segmented-response-accepted, max segments and APDU codes 7 and 5.
std::string Segment(unsigned sequence, bool moreFollows, const std::string& octets, unsigned window = 1,
                    const char* serviceChoice = "0C") {
    static const char* const kDigits = "0123456789ABCDEF";
    const auto octet = [](unsigned value) { return std::string{kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]}; };
    return std::string(moreFollows ? "0E" : "0A") + " 75 07 " + octet(sequence) + " " + octet(window) + " " +
           serviceChoice + " " + octets;
}

// The machine's own answers, behind the NPDU.
std::string SegmentAck(unsigned sequence, unsigned window, bool negative = false) {
    return ZyrTest::Hex({static_cast<std::uint8_t>(negative ? 0x43 : 0x41), 7, static_cast<std::uint8_t>(sequence),
                         static_cast<std::uint8_t>(window)});
}
std::string Abort(std::uint8_t reason, std::uint8_t invokeId = 7) {
    return kNpdu + ZyrTest::Hex({0x71, invokeId, reason});
}
// The application's answer to kReadProperty: the Object_Name of Device 1,
// which the host does not give: the device's default name.
std::string ObjectNameAck(std::uint8_t invokeId = 7) {
    return kNpdu + ZyrTest::Hex({0x30, invokeId}) + " 0C 0C 02 00 00 01 19 4D 3E " +
           "75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65 3F";
}

// The host's certificate identities of BACnet/SC connections: one octet
// for each connection string (hex) it knows.
struct Identities {
    static inline std::map<std::string, std::uint8_t> of;

    static bool Give(const std::uint8_t* connection, std::uint8_t connectionLength, std::uint32_t /*port*/,
                     std::uint8_t* identity, std::uint8_t* identityLength, std::uint8_t capacity) {
        const auto found = of.find(ZyrTest::Hex(connection, connectionLength));
        if (found == of.end() || capacity == 0) {
            return false;
        }
        identity[0] = found->second;
        *identityLength = 1;
        return true;
    }
};

class RespondingStateMachineTest : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        Identities::of.clear();
        callbacks_.CallbackGetSCPeerIdentity = &Identities::Give;
    }

    // A message from device `source` (a two-octet address on network 7) that
    // a router forwards over BACnet/SC connection `connection`.
    static BACnetNetworkParameters RoutedOver(const std::string& connection, unsigned source) {
        BACnetNetworkParameters record = PeerRecord(connection);
        record.SetNetworkType(BACnetStackNetworkType::kSC);
        record.SetSourceNetwork(7);
        const std::uint8_t address[] = {static_cast<std::uint8_t>(source >> 8), static_cast<std::uint8_t>(source)};
        record.SetSourceAddress(address, sizeof address);
        return record;
    }

    struct Flooded {
        std::size_t acknowledged = 0;
        std::size_t refused = 0;  // with an Abort out-of-resources
    };
    // `count` first segments of segmented requests over `connections` in
    // turn, each from a source never seen before; every one is answered.
    Flooded Flood(const std::vector<std::string>& connections, std::size_t count) {
        Flooded flooded;
        for (std::size_t n = 0; n < count; ++n) {
            ReceiveAs(Segment(0, true, "00"), RoutedOver(connections[n % connections.size()], ++forgedSource_));
            const Strings sent = Host::Take();
            if (sent.size() != 1) {
                ADD_FAILURE() << sent.size() << " answers to first segment " << n;
                continue;
            }
            const std::string& apdu = sent.front();
            if (apdu.ends_with(SegmentAck(0, 1))) {
                ++flooded.acknowledged;
            } else if (apdu.ends_with(ZyrTest::Hex({0x71, 7, 9}))) {
                ++flooded.refused;
            } else {
                ADD_FAILURE() << "first segment " << n << " answered with " << apdu;
            }
        }
        return flooded;
    }

    // Whether another device's ReadProperty over `connection` gets the
    // property's value.
    bool ReadIsAnswered(const std::string& connection) {
        ReceiveAs(kReadProperty, RoutedOver(connection, 1));
        const Strings sent = Host::Take();
        const std::string value = ObjectNameAck().substr(kNpdu.size());
        return sent.size() == 1 && sent.front().ends_with(value);
    }

    // Transactions in AwaitResponse for made-up sources behind connection
    // `mac` (network 7, a two-octet address each), eight a source, until the
    // machine refuses one: their number.
    std::size_t HoldUntilRefused(const std::string& mac) {
        constexpr std::size_t kPerSource = BACnetRespondingStateMachine::kMaxTransactionsPerPeer;
        for (std::size_t held = 0;; ++held) {
            BACnetNetworkParameters record = PeerRecord(mac);
            record.SetSourceNetwork(7);
            const std::uint8_t source[] = {static_cast<std::uint8_t>(held / kPerSource >> 8),
                                           static_cast<std::uint8_t>(held / kPerSource)};
            record.SetSourceAddress(source, sizeof source);
            auto* state = machine_.GetTransactionCurrentState(BACnetStackDeviceNetworkKey(kDevice, &record), true,
                                                              static_cast<std::uint8_t>(held % kPerSource), true);
            if (state == nullptr) {
                return held;
            }
            state->SetCurrentState(State::kAwaitResponse);
        }
    }

    void SetWindow(std::uint8_t actualWindow, std::uint32_t maxSegmentsAccepted = 16) {
        BACnetDBDevice::SegmentationSettings settings;
        settings.actualWindowSize = actualWindow;
        settings.maxSegmentsAccepted = maxSegmentsAccepted;
        Device()->SetSegmentationSettings(settings);
    }

    unsigned forgedSource_ = 1;
};

TEST_F(RespondingStateMachineTest, AnUnsegmentedRequestIsAnsweredWhileItIsDispatched) {
    Receive(kReadProperty);
    EXPECT_EQ(Host::Take(), Strings{ObjectNameAck()});
    // The nested answer ended the transaction of the outer call, which then
    // returned without touching it; the next look-up deletes it.
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[0].second, State::kAwaitResponse);
    EXPECT_EQ(changes_[1].second, State::kIdle);
    EXPECT_EQ(machine_.GetTransactionCount(), 1u);
    machine_.TrimIdleStates();
    EXPECT_EQ(machine_.GetTransactionCount(), 0u);
}

TEST_F(RespondingStateMachineTest, ABroadcastConfirmedRequestIsNeitherAnsweredNorAborted) {
    for (const std::string& request : {kReadProperty, Segment(0, true, kPieces[0])}) {
        SCOPED_TRACE(request);
        Receive(request, "05", true);
        EXPECT_TRUE(Host::Take().empty());
    }
    EXPECT_EQ(machine_.GetTransactionCount(), 0u);
    // Not even while the peer has a transaction under that invoke id.
    Receive(Segment(0, true, kPieces[0]));
    Host::Take();
    Receive(kReadProperty, "05", true);
    EXPECT_TRUE(Host::Take().empty());
}

TEST_F(RespondingStateMachineTest, TransactionLimitsAnswerOutOfResources) {
    // A peer's transactions in AwaitResponse: the first in its peer slot,
    // the next seven in slots of their own.
    for (std::uint8_t id = 1; id <= 8; ++id) {
        ASSERT_NE(Await(id), nullptr);
    }
    EXPECT_EQ(machine_.GetTransactionCount(), 8u);
    {
        StackLogCapture log;
        Receive("00 05 09 0C 0C 02 00 00 01 19 4D");
        EXPECT_TRUE(
            log.Contains("Refused a request from \\x05 with Abort out-of-resources: that device already "
                         "has 8 requests in progress, the most one device may"))
            << log.Text();
        EXPECT_EQ(log.Text().find("MAX_CURRENT_STATES"), std::string::npos) << "one line, in the operator's words";
    }
    EXPECT_EQ(Host::Take(), Strings{Abort(9, 9)});
    // Another peer is not held back by them.
    Receive(kReadProperty, "06");
    EXPECT_EQ(Host::Take(), Strings{ObjectNameAck()});

    // 255 records in all, over many peers; the 256th is refused.
    for (unsigned peer = 0; machine_.GetTransactionCount() < BACnetRespondingStateMachine::kMaxCurrentStates; ++peer) {
        ASSERT_NE(Await(1, 5, 4, true, "7F " + ZyrTest::Hex({static_cast<std::uint8_t>(peer)})), nullptr);
    }
    StackLogCapture log;
    Receive("00 05 07 0C 0C 02 00 00 01 19 4D", "06");
    EXPECT_TRUE(
        log.Contains("Refused a request from \\x06 with Abort out-of-resources: this device has 255 "
                     "requests in progress, the most it holds"))
        << log.Text();
    EXPECT_EQ(Host::Take(), Strings{Abort(9)});
}

// The sources behind one connection share it: the table divided among the
// connections that hold records and one more.
TEST_F(RespondingStateMachineTest, EachConnectionHoldsAtMostItsShareOfTheTable) {
    constexpr std::size_t kTable = BACnetRespondingStateMachine::kMaxCurrentStates;
    EXPECT_EQ(HoldUntilRefused("05"), kTable / 2);
    {
        StackLogCapture log;
        Receive(kReadProperty, "05");
        EXPECT_EQ(Host::Take(), Strings{Abort(9)});
        EXPECT_TRUE(
            log.Contains("Refused a request from \\x05 with Abort out-of-resources: its connection already "
                         "holds its share of the requests in progress (127 of 255, a share being 127)"))
            << log.Text();
    }
    Receive(kReadProperty, "06");
    EXPECT_EQ(Host::Take(), Strings{ObjectNameAck()}) << "another connection is answered";
    EXPECT_EQ(HoldUntilRefused("06"), kTable / 3);
    EXPECT_EQ(HoldUntilRefused("05"), kTable / 2) << "what it holds, and no more: above its share of a third";
    EXPECT_EQ(machine_.GetTransactionCount(), kTable / 2 + kTable / 3);
    Receive(kReadProperty, "07");
    EXPECT_EQ(Host::Take(), Strings{ObjectNameAck()});

    // Shares shrink as connections come, down to one record, so that they
    // always fit the table.
    BACnetRespondingStateMachine machine;
    ASSERT_TRUE(machine.InitializeServices(&callbacks_, &services_));
    for (std::size_t n = 0; n < kTable; ++n) {
        BACnetNetworkParameters record =
            PeerRecord("7F " + ZyrTest::Hex({static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)}));
        const BACnetStackDeviceNetworkKey peer(kDevice, &record);
        ASSERT_EQ(machine.ConnectionShare(peer), std::max<std::size_t>(kTable / (n + 2), 1)) << n;
        machine.GetTransactionCurrentState(peer, true, 1, true)->SetCurrentState(State::kAwaitResponse);
    }
    EXPECT_EQ(machine.ConnectionShare(BACnetStackDeviceNetworkKey(kDevice, nullptr)), 1u);
}

// Nine certificates that flood first segments of segmented requests, each
// from sources made up for them, fill the table no further than their
// shares: a tenth device is answered and takes its share.
TEST_F(RespondingStateMachineTest, NineCertificatesFloodingLeaveATenthItsShare) {
    constexpr std::size_t kTable = BACnetRespondingStateMachine::kMaxCurrentStates;
    std::vector<std::string> flooders;
    for (std::uint8_t n = 0; n < 10; ++n) {
        const std::string connection = ZyrTest::Hex({static_cast<std::uint8_t>(0xC0 + n)});
        Identities::of[connection] = static_cast<std::uint8_t>(0xC0 + n);
        if (n < 9) {
            flooders.push_back(connection);
        }
    }
    const Flooded flooded = Flood(flooders, 9 * 100);
    EXPECT_LE(flooded.acknowledged, kTable);
    EXPECT_TRUE(ReadIsAnswered("C9"));
    EXPECT_EQ(Flood({"C9"}, 100).acknowledged, kTable / 11) << "a share among eleven: ten holders and one to come";
}

// A router's connections flood the table with the first segments of
// segmented requests, each from a source address made up for it: they hold
// their sharer's share and no more, and another device is still answered.
// Their requests end at the segment timer, and their records go with them.
TEST_F(RespondingStateMachineTest, AFloodOfFirstSegmentsFromMadeUpSourcesLeavesRoomForOthers) {
    constexpr std::size_t kTable = BACnetRespondingStateMachine::kMaxCurrentStates;
    constexpr std::size_t kFlood = 1000;
    const std::vector<std::string> connections = {"A1", "A2", "A3", "A4"};
    struct Case {
        const char* what;
        bool identities;
        std::size_t held;
    } cases[] = {
        {"four connections of one certificate share one share", true, kTable / 2},
        {"without identities from the host each connection has a share", false, 4 * (kTable / 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Identities::of.clear();
        if (c.identities) {
            Identities::of = {{"A1", 0xA0}, {"A2", 0xA0}, {"A3", 0xA0}, {"A4", 0xA0}, {"B1", 0xB0}};
        }
        const Flooded flooded = Flood(connections, kFlood);
        EXPECT_EQ(flooded.acknowledged, c.held);
        EXPECT_EQ(flooded.refused, kFlood - c.held);
        EXPECT_EQ(machine_.GetTransactionCount(), c.held);
        EXPECT_TRUE(ReadIsAnswered("B1"));

        // Four APDU_Segment_Timeouts of 5000 ms, on a clock of whole seconds;
        // the timer pass deletes what it ended.
        Host::now += 20;
        machine_.Loop();
        EXPECT_EQ(machine_.GetTransactionCount(), c.held);
        Host::now += 1;
        machine_.Loop();
        EXPECT_EQ(machine_.GetTransactionCount(), 0u);
        EXPECT_TRUE(Host::Take().empty()) << "they end without a word";
    }
}

// A sharer's share is reckoned anew as sharers come: one that comes when the
// table is full gets its share back from a sharer holding more than it.
TEST_F(RespondingStateMachineTest, ASharerThatComesLaterGetsItsShare) {
    constexpr std::size_t kTable = BACnetRespondingStateMachine::kMaxCurrentStates;
    Identities::of = {{"A1", 0xA0}, {"A2", 0xA0}, {"A3", 0xA0}, {"A4", 0xA0}, {"B1", 0xB0}, {"C1", 0xC0}, {"D1", 0xD0}};
    const std::vector<std::string> first = {"A1", "A2", "A3", "A4"};
    EXPECT_EQ(Flood(first, 300).acknowledged, kTable / 2);
    EXPECT_EQ(Flood({"B1"}, 300).acknowledged, kTable / 3);
    {
        StackLogCapture log;
        EXPECT_EQ(Flood({"C1"}, 300).acknowledged, kTable / 4) << "the room left, then records of the first";
        EXPECT_TRUE(log.Contains("Ending a segmented transaction of a connection above its share")) << log.Text();
    }
    EXPECT_EQ(machine_.GetTransactionCount(), kTable);
    // Each holds its share or more: none gets another record...
    for (const char* connection : {"A1", "B1", "C1"}) {
        EXPECT_EQ(Flood({connection}, 1).refused, 1u) << connection;
    }
    // ... while another device gets its share, from the one holding the most.
    EXPECT_TRUE(ReadIsAnswered("D1"));
    EXPECT_EQ(Flood({"D1"}, 300).acknowledged, kTable / 5);
    EXPECT_EQ(machine_.GetTransactionCount(), kTable);
}

TEST_F(RespondingStateMachineTest, SegmentedRequestIsAcknowledgedAndReassembled) {
    // Window 10 proposed, 1 granted: every segment is acknowledged; the
    // reassembled request is dispatched after the final Segment-ACK.
    Receive(Segment(0, true, kPieces[0], 10));
    Receive(Segment(1, true, kPieces[1], 10));
    Receive(Segment(2, false, kPieces[2], 10));
    EXPECT_EQ(Host::Take(),
              (Strings{kNpdu + SegmentAck(0, 1), kNpdu + SegmentAck(1, 1), kNpdu + SegmentAck(2, 1), ObjectNameAck()}));
    EXPECT_EQ(changes_.back().second, State::kIdle);
}

TEST_F(RespondingStateMachineTest, SegmentWindowsAndDuplicates) {
    struct Case {
        const char* what;
        std::uint8_t window;
        std::vector<unsigned> sequence;  // segments sent after segment 0, all with more to follow
        Strings answers;                 // after segment 0's acknowledgement
    } cases[] = {
        {"window 4: segments in order are acknowledged when the window is full", 4, {1, 2, 3, 4}, {SegmentAck(4, 4)}},
        {"window 4: four duplicates of segment 1 are dropped", 4, {1, 2, 1, 1, 1, 1}, {}},
        {"window 4: the fifth duplicate gets a negative Segment-ACK",
         4,
         {1, 2, 1, 1, 1, 1, 1},
         {SegmentAck(2, 4, true)}},
        {"window 4: a segment outside the window", 4, {1, 2, 5}, {SegmentAck(2, 4, true)}},
        {"window 4: after a negative Segment-ACK the next one out of order gets one at once",
         4,
         {1, 2, 5, 1},
         {SegmentAck(2, 4, true), SegmentAck(2, 4, true)}},
        {"window 4: the segment after the negative acknowledgement continues",
         4,
         {1, 2, 5, 3},
         {SegmentAck(2, 4, true)}},
        {"window 1: every segment out of order at once", 1, {1, 1}, {SegmentAck(1, 1), SegmentAck(1, 1, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindow(c.window);
        Receive(Segment(0, true, "00", 4));
        ASSERT_EQ(Host::Take(), Strings{kNpdu + SegmentAck(0, c.window)});
        for (unsigned sequence : c.sequence) {
            Receive(Segment(sequence, true, "00", 4));
        }
        Strings expected;
        for (const std::string& answer : c.answers) {
            expected.push_back(kNpdu + answer);
        }
        EXPECT_EQ(Host::Take(), expected);
        Receive("70 07 00");  // the client ends it
        EXPECT_TRUE(Host::Take().empty());
    }
}

TEST_F(RespondingStateMachineTest, MaxSegmentsAcceptedBoundsARequest) {
    SetWindow(1, 16);
    // Sixteen segments (0 to 15) are one request...
    for (unsigned sequence = 0; sequence < 15; ++sequence) {
        Receive(Segment(sequence, true, sequence < 3 ? kPieces[sequence] : "00"));
    }
    Receive(Segment(15, false, "00"));
    Strings sent = Host::Take();
    ASSERT_EQ(sent.size(), 17u);
    EXPECT_EQ(sent.back(), ObjectNameAck());
    // ... a seventeenth is one too many.
    for (unsigned sequence = 0; sequence < 16; ++sequence) {
        Receive(Segment(sequence, true, "00"));
    }
    Host::Take();
    StackLogCapture log;
    Receive(Segment(16, true, "00"));
    EXPECT_TRUE(
        log.Contains("Received segmented request would exceed Max_Segments_Accepted=[16] - refusing the segment"));
    EXPECT_EQ(Host::Take(), Strings{Abort(1)});
}

TEST_F(RespondingStateMachineTest, SegmentedRequestRefusals) {
    const BACnetSCHeaderOption mustUnderstand(BACnetSCHeaderOption::kMustUnderstand | 0x1F, nullptr, 0);
    struct Case {
        const char* what;
        std::vector<std::string> pdus;  // after the accepted segment 0 when `started`
        bool started;
        BACnetDBDevice::SegmentationSettings settings;
        bool clock;
        bool optionOnLast;
        std::string answer;
    } cases[] = {
        {"a later segment of another service", {Segment(1, true, "00", 1, "0E")}, true, {}, true, false, Abort(12)},
        {"a later segment with another must-understand option",
         {Segment(1, true, "00")},
         true,
         {},
         true,
         true,
         Abort(12)},
        {"an unsegmented request of the transaction", {kReadProperty}, true, {}, true, false, Abort(2)},
        {"a Segment-ACK of the client", {"40 07 00 01"}, true, {}, true, false, Abort(2)},
        {"a later segment without a first", {Segment(1, true, "00")}, false, {}, true, false, Abort(4)},
        {"a client's Segment-ACK without a transaction", {"40 07 00 01"}, false, {}, true, false, Abort(4)},
        {"a device that cannot receive segments",
         {Segment(0, true, "00")},
         false,
         {.segmentationSupported = BACnetSegmentation::kSegmentedTransmit},
         true,
         false,
         Abort(4)},
        {"no clock to time the segments", {Segment(0, true, "00")}, false, {}, false, false, Abort(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        Device()->SetSegmentationSettings(c.settings);
        callbacks_.CallbackGetSystemTime = c.clock ? &Host::Now : nullptr;
        if (c.started) {
            Receive(Segment(0, true, "00"));
            ASSERT_EQ(Host::Take().size(), 1u);
        }
        for (const std::string& pdu : c.pdus) {
            Receive(pdu, "05", false,
                    c.optionOnLast ? std::span(&mustUnderstand, 1) : std::span<const BACnetSCHeaderOption>());
        }
        EXPECT_EQ(Host::Take(), Strings{c.answer});
        EXPECT_EQ(log.Contains("CallbackGetSystemTime is not registered"), !c.clock);
        machine_.TrimIdleStates();
        EXPECT_EQ(machine_.GetTransactionCount(), 0u);
    }
}

TEST_F(RespondingStateMachineTest, SegmentedRequestTimerAndTheClientsAbort) {
    // APDU_Segment_Timeout 5000 ms: the segment timer restarts with each
    // segment and expires once four pass without the next; it ends the
    // transaction without a word.
    Receive(Segment(0, true, kPieces[0]));
    Host::now += 19;
    Receive(Segment(1, true, kPieces[1]));
    EXPECT_EQ(Host::Take().size(), 2u);
    Host::now += 20;
    machine_.Loop();
    EXPECT_EQ(machine_.GetTransactionCount(), 1u);
    EXPECT_EQ(changes_.back().second, State::kSegmentedRequest);
    Host::now += 1;
    machine_.Loop();
    EXPECT_EQ(changes_.back().second, State::kIdle);
    EXPECT_TRUE(Host::Take().empty());
    machine_.TrimIdleStates();
    EXPECT_EQ(machine_.GetTransactionCount(), 0u);
    // What follows has no first segment any more.
    Receive(Segment(2, true, kPieces[2]));
    EXPECT_EQ(Host::Take(), Strings{Abort(4)});

    // A client's Abort ends a transaction silently; one for an invoke id
    // without a transaction is logged and ignored.
    Receive(Segment(0, true, kPieces[0]));
    Host::Take();
    Receive("70 07 00");
    EXPECT_EQ(changes_.back().second, State::kIdle);
    StackLogCapture log;
    Receive("70 08 00");
    EXPECT_TRUE(log.Contains("Abort-PDU from the client names no transaction this device holds - ignored"));
    EXPECT_TRUE(Host::Take().empty());
}

TEST_F(RespondingStateMachineTest, AnUnconfirmedRequestBelongsToNoTransaction) {
    Receive(Segment(0, true, kPieces[0]));
    Receive("10 08");  // Who-Is from the same peer, answered on its own
    Receive(Segment(1, true, kPieces[1]));
    Receive(Segment(2, false, kPieces[2]));
    const std::string iAm = "01 00 10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21";
    EXPECT_EQ(Host::Take(), (Strings{kNpdu + SegmentAck(0, 1), iAm, kNpdu + SegmentAck(1, 1), kNpdu + SegmentAck(2, 1),
                                     ObjectNameAck()}));
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
