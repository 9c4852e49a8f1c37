/*
 * Follows the answers handed to the responding state machine out to the frames it sends. A test
 * opens a transaction with Await, hands in a PDU with Answer, then compares the frames that
 * Host::Take returns and the last state change. Short answers go out whole and end the
 * transaction; a Complex-ACK too long for the client is cut into segments, whose progress depends
 * on the client's Segment-ACKs and on the fake clock. The cases of a loop share one machine and
 * invoke id 7, so each has to leave its transaction idle for the next.
 */
#include "stack/app/BACnetRespondingStateMachine.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using State = BACnetStackRespondingStateMachineCurrentState;
using ZyrTest::StackLogCapture;

// A ReadProperty Complex-ACK of `length` octets in all (3 of them header)
// for invoke id 7.
BACnetPDU* ComplexAck(std::size_t length) {
    // The length must be at least the 3 octets of header, as the subtraction is unsigned. The
    // service octets count up from 0 and wrap after 255.
    Octets octets(length - BACnetComplexACKPDU::kHeaderLength);
    for (std::size_t i = 0; i < octets.size(); ++i) {
        octets[i] = static_cast<std::uint8_t>(i);
    }
    auto* ack = new BACnetComplexACKPDU();
    EXPECT_TRUE(ack->SetComplexAckAsSegment(7, BACnetConfirmedServiceChoice::kReadProperty, octets.data(),
                                            static_cast<std::uint16_t>(octets.size()), false, false, 0, 0));
    // The caller takes over the raw pointer; the tests pass it straight to Answer and do not
    // delete it.
    return ack;
}

// The first four APDU octets of each frame (type and flags, invoke id, and
// of a segment its sequence number and window) and its APDU length.
struct Sent {
    std::string header;
    std::size_t apduLength;
    bool operator==(const Sent&) const = default;
};
std::vector<Sent> Summary(const Strings& frames) {
    std::vector<Sent> summary;
    for (const std::string& frame : frames) {
        const Octets octets = FromHex(frame);
        const std::size_t apdu = 2;  // behind the NPDU
        // An Abort has three octets, so the header shown can be shorter than four.
        const std::size_t shown = std::min<std::size_t>(4, octets.size() - apdu);
        summary.push_back({ZyrTest::Hex(octets.data() + apdu, shown), octets.size() - apdu});
    }
    return summary;
}
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the header and
// length instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << "{" << sent.header << ", " << sent.apduLength << "}";
}

std::string Abort(std::uint8_t reason) {
    return kNpdu + ZyrTest::Hex({0x71, 7, reason});
}

class AnswersTest : public ResponderTestBed {
protected:
    // The client acknowledges segment `sequence` and asks for `window`.
    void Acknowledge(std::uint8_t sequence, std::uint8_t window) {
        // 40 is a positive Segment-ACK with the server bit clear, as a client sends it; 07 is the
        // invoke id.
        Receive("40 07 " + ZyrTest::Hex({sequence, window}));
    }
    std::uint8_t LastState() const { return changes_.empty() ? std::uint8_t{State::kIdle} : changes_.back().second; }
};

TEST_F(AnswersTest, ShortAnswersAreSentAndEndTheTransaction) {
    struct Case {
        const char* what;
        // A function, so that the PDU is built when its case runs. The casts give each lambda the
        // exact return type this pointer needs.
        BACnetPDU* (*answer)();
        std::string frame;
    } cases[] = {
        {"Simple-ACK", [] { return static_cast<BACnetPDU*>(new BACnetSimpleACKPDU(15, 7)); }, "20 07 0F"},
        {"Error",
         [] {
             return static_cast<BACnetPDU*>(new BACnetErrorPDU(
                 BACnetErrorBase(12, BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject), 7));
         },
         "50 07 0C 91 01 91 1F"},
        {"Reject", [] { return static_cast<BACnetPDU*>(new BACnetRejectPDU(4, 7)); }, "60 07 04"},
        {"Abort", [] { return static_cast<BACnetPDU*>(new BACnetAbortPDU(0, true, 7)); }, "71 07 00"},
        {"a Complex-ACK that fits", [] { return ComplexAck(1476); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Await(7), nullptr);
        Answer(c.answer());
        const Strings sent = Host::Take();
        ASSERT_EQ(sent.size(), 1u);
        if (!c.frame.empty()) {
            EXPECT_EQ(sent[0], kNpdu + c.frame);
        } else {
            // 30 has no segment flags, so 0C is the service choice and 00 the first service octet,
            // not a sequence number.
            EXPECT_EQ(Summary(sent)[0], (Sent{"30 07 0C 00", 1476}));
        }
        EXPECT_EQ(LastState(), State::kIdle);
    }
}

// Max-APDU code 3 allows 480 octets. A segment spends 5 on its header, leaving 475 for data, so a
// length of 3 + 19 * 475 + 1 needs 19 full segments and one of a single octet, 20 in all: too many
// for the 16 of max-segments code 4, within the 32 of code 5. A segmented case expects just
// segment 0, since the rest wait for the client's Segment-ACK.
TEST_F(AnswersTest, SegmentationDecision) {
    using Settings = BACnetDBDevice::SegmentationSettings;
    struct Case {
        const char* what;
        std::size_t length;
        std::uint8_t maxApduCode;
        std::uint8_t maxSegmentsCode;
        bool segmentedResponseAccepted;
        Settings settings;
        bool clock;
        std::vector<Sent> sent;
    } cases[] = {
        {"480 octets for a client of 480: whole", 480, 3, 4, true, {}, true, {{"30 07 0C 00", 480}}},
        {"481 octets: segment 0 of two", 481, 3, 4, true, {}, true, {{"3C 07 00 01", 480}}},
        {"a reserved max-APDU code: within 50 octets", 51, 6, 4, true, {}, true, {{"3C 07 00 01", 50}}},
        {"20 segments for a client of 16", 3 + 19 * 475 + 1, 3, 4, true, {}, true, {{"71 07 01", 3}}},
        {"20 segments for a client of 32", 3 + 19 * 475 + 1, 3, 5, true, {}, true, {{"3C 07 00 01", 480}}},
        {"more segments than the device sends",
         3 + 19 * 475 + 1,
         3,
         5,
         true,
         {.maxSegmentsToSend = 10},
         true,
         {{"71 07 01", 3}}},
        // An unspecified number of segments (clause 20.1.2.4) is as many as
        // the device sends.
        {"20 segments for a client of unspecified segments",
         3 + 19 * 475 + 1,
         3,
         0,
         true,
         {},
         true,
         {{"3C 07 00 01", 480}}},
        {"20 segments of a device that sends 20, unspecified",
         3 + 19 * 475 + 1,
         3,
         0,
         true,
         {.maxSegmentsToSend = 20},
         true,
         {{"3C 07 00 01", 480}}},
        {"more segments than the device sends, unspecified",
         3 + 19 * 475 + 1,
         3,
         0,
         true,
         {.maxSegmentsToSend = 10},
         true,
         {{"71 07 01", 3}}},
        {"a client that takes no segmented answer", 481, 3, 4, false, {}, true, {{"71 07 04", 3}}},
        {"a device that does not send segments",
         481,
         3,
         4,
         true,
         {.segmentationSupported = BACnetSegmentation::kSegmentedReceive},
         true,
         {{"71 07 04", 3}}},
        {"no clock to time the segments", 481, 3, 4, true, {}, false, {{"71 07 04", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        Device()->SetSegmentationSettings(c.settings);
        callbacks_.CallbackGetSystemTime = c.clock ? &Host::Now : nullptr;
        ASSERT_NE(Await(7, c.maxApduCode, c.maxSegmentsCode, c.segmentedResponseAccepted), nullptr);
        Answer(ComplexAck(c.length));
        EXPECT_EQ(Summary(Host::Take()), c.sent);
        // 3C is a Complex-ACK with the segmented and more-follows bits; the other cases end at
        // once, with the whole answer or an Abort.
        const bool segmenting = c.sent[0].header.starts_with("3C");
        EXPECT_EQ(LastState(), segmenting ? State::kSegmentedResponse : State::kIdle);
        // Abort reason 4 has three causes in the table; this log line tells the missing clock from
        // the other two.
        EXPECT_EQ(log.Contains("CallbackGetSystemTime is not registered"), !c.clock);
        // A segmented answer is still open here and would hold invoke id 7 into the next case.
        if (segmenting) {
            Receive("70 07 00");  // the client ends it
        }
    }
}

TEST_F(AnswersTest, SegmentsGoWindowByWindow) {
    // Ten segments of 475 octets of service data, the last of 100.
    ASSERT_NE(Await(7, 3), nullptr);
    Answer(ComplexAck(3 + 9 * 475 + 100));
    EXPECT_EQ(Summary(Host::Take()), (std::vector<Sent>{{"3C 07 00 01", 480}}));
    // The client's first Segment-ACK sets the window.
    Acknowledge(0, 3);
    // The window octet of the segments stays 01 although the client's window of 3 now lets three
    // go out at a time.
    EXPECT_EQ(Summary(Host::Take()),
              (std::vector<Sent>{{"3C 07 01 01", 480}, {"3C 07 02 01", 480}, {"3C 07 03 01", 480}}));
    // An acknowledgement of a segment outside the window only restarts the timer.
    Acknowledge(0, 3);
    EXPECT_TRUE(Host::Take().empty());
    Acknowledge(3, 3);
    EXPECT_EQ(Summary(Host::Take()),
              (std::vector<Sent>{{"3C 07 04 01", 480}, {"3C 07 05 01", 480}, {"3C 07 06 01", 480}}));
    // A window acknowledged in part goes on from there.
    Acknowledge(4, 3);
    // Segments 4 to 6 were out; with 4 acknowledged, 5 and 6 are sent again and 7 fills the window
    // of three.
    EXPECT_EQ(Summary(Host::Take()),
              (std::vector<Sent>{{"3C 07 05 01", 480}, {"3C 07 06 01", 480}, {"3C 07 07 01", 480}}));
    Acknowledge(7, 3);
    // Two segments are left for a window of three. 38 drops the more-follows bit, and the last
    // segment is 100 octets of data plus 5 of header.
    EXPECT_EQ(Summary(Host::Take()), (std::vector<Sent>{{"3C 07 08 01", 480}, {"38 07 09 01", 105}}));
    // Sending the last segment does not end the transaction; its acknowledgement does.
    EXPECT_EQ(LastState(), State::kSegmentedResponse);
    Acknowledge(9, 3);
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(LastState(), State::kIdle);
}

TEST_F(AnswersTest, UnacknowledgedSegmentsAreSentAgainUntilTheRetriesAreUsedUp) {
    for (std::uint32_t retries : {0u, 3u}) {
        SCOPED_TRACE(retries);
        Host::apduRetries = retries;
        ASSERT_NE(Await(7, 3), nullptr);
        Answer(ComplexAck(481));
        std::size_t sent = Host::Take().size();
        // APDU_Segment_Timeout 5000 ms: the timer expires after 5 s.
        for (int expiry = 0; expiry < 6; ++expiry) {
            // Each round steps past the 5 s timeout. With 3 retries, three rounds send the segment
            // again and the remaining ones must stay silent, which makes 4 frames in all.
            Host::now += 6;
            machine_.Loop();
            for (const Sent& frame : Summary(Host::Take())) {
                // An Abort would fail this comparison, so giving up is also checked to be silent.
                EXPECT_EQ(frame, (Sent{"3C 07 00 01", 480}));
                ++sent;
            }
        }
        EXPECT_EQ(sent, retries + 1);
        EXPECT_EQ(LastState(), State::kIdle);
    }
}

TEST_F(AnswersTest, ReplyTimer) {
    // APDU_Timeout 10000 ms: the deadline is 10 s on, expired once passed.
    ASSERT_NE(Await(7), nullptr);
    Host::now += 10;
    machine_.Loop();
    EXPECT_TRUE(Host::Take().empty());
    Host::now += 1;
    machine_.Loop();
    EXPECT_EQ(Host::Take(), Strings{Abort(8)});
    EXPECT_EQ(LastState(), State::kIdle);

    // APDU_Timeout 0: no reply timer.
    Host::apduTimeout = 0;
    ASSERT_NE(Await(7), nullptr);
    Host::now += 1000;
    machine_.Loop();
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(LastState(), State::kAwaitResponse);
}

TEST_F(AnswersTest, WhatThePeerSendsMeanwhile) {
    // While the answer is pending, a retransmitted request is ignored and
    // the client's Abort ends the transaction.
    ASSERT_NE(Await(7), nullptr);
    // The same request is sent again further down while segments are going out, where it draws an
    // Abort instead.
    Receive("00 05 07 0C 0C 02 00 00 01 19 4D");
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(LastState(), State::kAwaitResponse);
    Receive("70 07 00");
    EXPECT_EQ(LastState(), State::kIdle);
    EXPECT_TRUE(Host::Take().empty());

    // While segments are sent: a request under the same invoke id is
    // aborted, and so is the transaction.
    ASSERT_NE(Await(7, 3), nullptr);
    Answer(ComplexAck(481));
    // Takes segment 0 away, so that the next Take returns just what the request causes.
    Host::Take();
    Receive("00 05 07 0C 0C 02 00 00 01 19 4D");
    EXPECT_EQ(Host::Take(), Strings{Abort(0)});
    EXPECT_EQ(LastState(), State::kIdle);
    // An Abort the application hands in is sent.
    ASSERT_NE(Await(7, 3), nullptr);
    Answer(ComplexAck(481));
    Host::Take();
    // Reason 9 comes through unchanged, which tells the application's Abort from the reason 0 the
    // machine chose above.
    Answer(new BACnetAbortPDU(9, true, 7));
    EXPECT_EQ(Host::Take(), Strings{Abort(9)});
    EXPECT_EQ(LastState(), State::kIdle);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
