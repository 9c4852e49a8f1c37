/*
 * Checks how a Confirmed-Request PDU is decoded, encoded, copied and rendered, both as a whole
 * request and as a single segment. Table rows pair a hex string with the octet count expected
 * back, where 0 stands for a refusal, then the log text and the recorded code. Outgoing PDUs
 * mostly come from one helper that hands a fake service request over to the PDU, which owns it
 * from then on. The unsegmented header takes 4 octets and the segmented one 6, and many of the
 * expected lengths and limits below follow from those two sizes.
 */
#include "stack/app/BACnetConfirmedRequestPDU.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FakeConfirmedRequest;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kNoRecord;
using ZyrTest::Octets;

// A valid outgoing request of `choice` whose parameters are `octets`.
std::unique_ptr<BACnetConfirmedRequestPDU> OutgoingRequest(std::uint32_t choice, const Octets& octets,
                                                           std::uint8_t invokeId = 1, std::int32_t maxApdu = 5) {
    // `maxApdu` is the code carried in the header, not a count of octets: the default 5 stands for
    // 1476 octets, as the CodeTables test shows.
    auto pdu = std::make_unique<BACnetConfirmedRequestPDU>();
    BACnetConfirmedServiceRequest* request = new FakeConfirmedRequest(choice, octets);
    // The setter gets the address of the pointer so that it can null it on success. A null pointer
    // afterwards is the sign that the PDU now owns the request; a refusal leaves the pointer as it
    // was.
    EXPECT_TRUE(pdu->SetConfirmedRequestAndTakeControl(maxApdu, invokeId, &request));
    EXPECT_EQ(request, nullptr);
    return pdu;
}

// In the four-octet header, octet 0 holds the PDU type in its high nibble and flags below, and
// octet 1 holds the segments code in bits 4 to 6 and the max-APDU code in bits 0 to 3. So 0x85 is
// the valid code 5 with the reserved top bit set. Only a wrong parameter or an unknown service
// leaves a Reject code here (4 or 9); a malformed header is refused with a log line and no record.
TEST(BACnetConfirmedRequestPDU, DecodeHeader) {
    ZyrTest::ExpectDecodes<BACnetConfirmedRequestPDU>({
        {"getAlarmSummary has no parameters", "00 05 01 03", 4, nullptr, kNoRecord},
        {"trailing zeros are consumed", "00 05 01 03 00 00", 6, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "00 05 01 03 09", 0, "Invalid Tag found", 4},
        {"reserved max-APDU code 6", "00 06 01 03", 0, "Reserved max-apdu-length-accepted code in Confirmed-Request",
         kNoRecord},
        {"reserved max-APDU code 15", "00 0F 01 03", 0, "Reserved max-apdu-length-accepted code in Confirmed-Request",
         kNoRecord},
        {"reserved bit of octet 0", "01 05 01 03", 0, "Reserved bit set in Confirmed-Request initial octet", kNoRecord},
        {"reserved bit of octet 1", "00 85 01 03", 0, "Reserved bit set in Confirmed-Request second octet", kNoRecord},
        {"another PDU type", "10 05 01 03", 0, "Invalid pdu type ", kNoRecord},
        {"three octets", "00 05 01", 0, "Not enough bytes to decode a confirmed request pdu", kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
        {"choice 35", "00 05 01 23", 0, "Unrecognized service=[35]", 9},
        {"vtOpen has no request class", "00 05 01 15", 0, "Unrecognized service=[vtOpen]", 9},
        {"lifeSafetyOperation has no request class", "00 05 01 1B", 0, "Unrecognized service=[lifeSafetyOperation]", 9},
    });
}

// Decode gets no error container here, so the PDU itself has to remember the Reject it owes. A
// reserved max-APDU code leaves nothing pending, and neither does a segment with window size 0,
// because that one is answered with an Abort instead of a Reject.
TEST(BACnetConfirmedRequestPDU, DecodeKeepsTheAnswerOwedToTheRequester) {
    struct Case {
        const char* hex;
        bool rejectPending;
        std::uint8_t reason;
    } cases[] = {
        {"00 05 01 23", true, 9},
        {"00 05 01 03 09", true, 4},
        {"00 06 01 03", false, 0},
        {"08 75 07 00 00 0F", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetConfirmedRequestPDU pdu;
        const Octets octets = FromHex(c.hex);
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(pdu.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), nullptr), 0);
        EXPECT_EQ(pdu.IsRejectPending(), c.rejectPending);
        EXPECT_EQ(pdu.GetPendingRejectReason(), c.reason);
        EXPECT_FALSE(pdu.IsErrorPending());
        // After a failed decode no request object may be left behind, not even for the choice that
        // was read from the header.
        EXPECT_EQ(pdu.GetServiceRequestForChoice(pdu.GetServiceChoice()), nullptr);
    }
}

// Guards the invoke id against being lost between two decodes that share one error container. If
// clearing the container also cleared the id, the answers would go out with the wrong id and the
// requester could not match them to its request.
TEST(BACnetConfirmedRequestPDU, AnswersBuiltAfterItsParametersCarryItsInvokeId) {
    // The request's decoder stores the invoke id in the container; its
    // parameters are decoded with the same container, and each optional
    // member clears the container before it is read.
    BACnetStackErrorContainer error;
    BACnetConfirmedRequestPDU request;
    // Octet 2 of this request is 0x2A, the invoke id that each of the three answers below has to
    // repeat.
    ZyrTest::ExpectDecode(request, {"readProperty", "00 05 2A 0C 0C 00 00 00 01 19 55", 11, nullptr, kNoRecord},
                             &error);
    BACnetPropertyReference parameters;
    // The octet 1A announces context tag 1 with two octets of content, but only 01 follows. The
    // property identifier before it, 09 55, is complete, so the failure comes in the optional
    // member.
    const Octets octets = FromHex("09 55 1A 01");  // the array index is cut short
    {
        ZyrTest::StackLogCapture log;
        ASSERT_EQ(parameters.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
    }
    ASSERT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
    ASSERT_EQ(error.GetCode(), BACnetRejectReasonCode::kInvalidTag);
    // All three answers are built from the same container. In the Abort, 71 is PDU type 7 with the
    // server bit set by the `true` argument. In the Error, 91 02 and 91 20 are the enumerated
    // class 2 and code 32 that follow service choice 12 (0C).
    const BACnetRejectPDU reject(error.GetCode(), error.GetInvokeId());
    const BACnetAbortPDU abort(error.GetCode(), true, error.GetInvokeId());
    const BACnetErrorPDU answer(BACnetErrorBase(12, 2, 32), error.GetInvokeId());
    EXPECT_EQ(ZyrTest::EncodeValue(reject).hex, "60 2A 04");
    EXPECT_EQ(ZyrTest::EncodeValue(abort).hex, "71 2A 04");
    EXPECT_EQ(ZyrTest::EncodeValue(answer).hex, "50 2A 0C 91 02 91 20");
}

// Octet 0 is 0E: 08 marks a segment, 04 says that more follow and 02 accepts a segmented response.
// Octet 1 is 75: segments code 7 and max-APDU code 5. The invoke id, sequence number, window size
// and service choice come next, which makes the 6-octet header.
TEST(BACnetConfirmedRequestPDU, DecodeSegment) {
    BACnetStackErrorContainer error;
    BACnetConfirmedRequestPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"segment 0 of a readProperty", "0E 75 07 00 01 0C AA BB 00", 9, nullptr, kNoRecord},
                          &error);
    EXPECT_EQ(error.GetInvokeId(), 7);
    EXPECT_TRUE(pdu.IsSegmentedMessage());
    EXPECT_TRUE(pdu.IsMoreFollows());
    EXPECT_TRUE(pdu.IsSegmentedResponseAccepted());
    EXPECT_EQ(pdu.GetMaxSegmentsAccepted(), 7u);
    EXPECT_EQ(pdu.GetMaxApduLengthAccepted(), 5u);
    EXPECT_EQ(pdu.GetInvokeId(), 7);
    EXPECT_EQ(pdu.GetSequenceNumber(), 0);
    EXPECT_EQ(pdu.GetProposedWindowSize(), 1);
    EXPECT_EQ(pdu.GetServiceChoice(), 12);
    ASSERT_NE(pdu.GetApduMemoryBuffer(), nullptr);
    // The service octets of a segment are kept raw, since a part of a request cannot be decoded
    // alone. The final 00 must survive here, unlike the trailing zeros that an unsegmented request
    // lets pass.
    EXPECT_EQ(Hex(pdu.GetApduMemoryBuffer()->GetData(), pdu.GetApduMemoryBuffer()->GetLength()), "AA BB 00");
    EXPECT_EQ(pdu.GetApduLength(), 9);

    // Four octets are enough for an unsegmented header but not for a segmented one, so the
    // cut-short row gets past the general length check and fails at the second one with code 5.
    // The service choice is checked even though the parameters of a segment are not decoded.
    ZyrTest::ExpectDecodes<BACnetConfirmedRequestPDU>({
        {"a segment with no octets", "08 75 07 00 01 0C", 6, nullptr, kNoRecord},
        {"window size 127", "08 75 07 FF 7F 0C 01", 7, nullptr, kNoRecord},
        {"header cut short", "08 75 07 00", 0, "Segmented Confirmed-Request PDU too short for its header", 5},
        {"choice 35", "08 75 07 00 01 23", 0, "Unrecognized service=[35]", 9},
    });
    // A window size out of range is recorded as the server's Abort that
    // answers it; the PDU keeps the header that Abort needs.
    for (const char* hex : {"08 75 07 00 00 0F", "08 75 07 00 80 0F"}) {
        SCOPED_TRACE(hex);
        BACnetConfirmedRequestPDU refused;
        ZyrTest::CodecResult result;
        const std::string log = ZyrTest::CaptureStackLog([&] { result = ZyrTest::DecodeValue(refused, hex); });
        EXPECT_EQ(result.octets, 0);
        ZyrTest::ExpectRecord(result.error, ZyrTest::kAbort, BACnetAbortReasonCode::kWindowSizeOutOfRange);
        EXPECT_TRUE(ZyrTest::Contains(log, "must be between 1 and 127 inclusive")) << log;
        EXPECT_TRUE(refused.IsSegmentedMessage());
        EXPECT_EQ(refused.GetInvokeId(), 7);
    }
}

// The length of 11 is the 4 header octets plus the 7 octets of parameters. A lookup by choice
// yields the request only when the choice matches, so 15 finds nothing in a PDU that holds choice
// 12.
TEST(BACnetConfirmedRequestPDU, EncodeRequestObject) {
    const auto pdu = OutgoingRequest(12, FromHex("0C 00 00 00 01 19 55"), 0x21);
    const ZyrTest::CodecResult result = ZyrTest::EncodeValue(*pdu);
    EXPECT_EQ(result.hex, "00 05 21 0C 0C 00 00 00 01 19 55");
    EXPECT_EQ(pdu->GetApduLength(), 11);
    EXPECT_EQ(pdu->GetServiceChoice(), 12);
    EXPECT_NE(pdu->GetServiceRequestForChoice(12), nullptr);
    EXPECT_EQ(pdu->GetServiceRequestForChoice(15), nullptr);
    EXPECT_FALSE(pdu->UsesMemoryBuffer());

    // Moving the request into the memory buffer changes nothing on the wire.
    ASSERT_TRUE(pdu->EncodeServiceRequestInMemoryBuffer());
    // The request object is gone once its octets are in the buffer, so code that needs the object
    // must fetch it before this step. Calling the step a second time succeeds and changes nothing.
    EXPECT_EQ(pdu->GetServiceRequestForChoice(12), nullptr);
    EXPECT_TRUE(pdu->EncodeServiceRequestInMemoryBuffer());
    EXPECT_EQ(ZyrTest::EncodeValue(*pdu).hex, result.hex);
    EXPECT_EQ(pdu->GetApduLength(), 11);

    // Exactly enough room, and one octet less.
    EXPECT_EQ(ZyrTest::EncodeValue(*pdu, 11).hex, result.hex);
    ZyrTest::CodecResult tight;
    // With 10 octets of room, the header leaves 10 - 4 = 6 for the 7 buffered octets. The PDU is
    // refused whole: 0 octets are returned and code 4 is recorded.
    const std::string log = ZyrTest::CaptureStackLog([&] { tight = ZyrTest::EncodeValue(*pdu, 10); });
    EXPECT_EQ(tight.octets, 0);
    EXPECT_EQ(tight.error.GetCode(), 4);
    EXPECT_TRUE(ZyrTest::Contains(log, "memoryBufferLength=[7], maxBufferLength-bufferOffset=[6]"));
}

// The octets 0E 34 09 02 10 0E are the flags with both booleans true, segments code 3 with
// max-APDU code 4, invoke id 9, sequence number 2, window size 16 and choice 14. With both
// booleans false, the flags octet drops to 08, which is the segment bit alone.
TEST(BACnetConfirmedRequestPDU, EncodeSegmentRoundTrip) {
    BACnetConfirmedRequestPDU segment;
    const Octets octets = FromHex("AA BB CC");
    ASSERT_TRUE(segment.SetConfirmedRequestAsSegment(9, 3, 4, true, 14, octets.data(), 3, true, 2, 16));
    ZyrTest::ExpectRoundTrip<BACnetConfirmedRequestPDU>(segment, "0E 34 09 02 10 0E AA BB CC");

    BACnetConfirmedRequestPDU last;
    // Sequence number 255 is the highest that fits its octet. The length of 1 takes only AA from
    // the three octets at hand.
    ASSERT_TRUE(last.SetConfirmedRequestAsSegment(9, 0, 0, false, 14, octets.data(), 1, false, 255, 1));
    ZyrTest::ExpectRoundTrip<BACnetConfirmedRequestPDU>(last, "08 00 09 FF 01 0E AA");
    // A segment that carries no service octets is written back as its header.
    BACnetConfirmedRequestPDU empty;
    ZyrTest::ExpectDecode(empty, {"a segment with no octets", "08 05 01 00 01 0C", 6, nullptr, kNoRecord});
    ZyrTest::ExpectRoundTrip<BACnetConfirmedRequestPDU>(empty, "08 05 01 00 01 0C");

    ZyrTest::StackLogCapture log;
    BACnetConfirmedRequestPDU refused;
    // One argument is out of range in each call: max-APDU code 6, window size 0, then segments
    // code 8. The PDU must not become valid through any of them.
    EXPECT_FALSE(refused.SetConfirmedRequestAsSegment(9, 0, 6, false, 14, octets.data(), 1, false, 0, 1));
    EXPECT_FALSE(refused.SetConfirmedRequestAsSegment(9, 0, 5, false, 14, octets.data(), 1, false, 0, 0));
    EXPECT_FALSE(refused.SetConfirmedRequestAsSegment(9, 8, 5, false, 14, octets.data(), 1, false, 0, 1));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set max apdu length accepted"));
    EXPECT_TRUE(log.Contains("Failed to set the proposed window size"));
}

TEST(BACnetConfirmedRequestPDU, EncodeRefusals) {
    const auto pdu = OutgoingRequest(12, FromHex("0C 00 00 00 01"));
    const BACnetConfirmedRequestPDU empty;
    BACnetConfirmedRequestPDU withoutRequest;
    // Setting the choice and the valid flag by hand gets this PDU past the validity check, so that
    // encoding reaches the point where the request object is needed and absent.
    withoutRequest.SetServiceChoice(12);
    withoutRequest.SetValid(true);
    const auto tooLong = OutgoingRequest(12, Octets(20, 0x55));
    const auto failing = OutgoingRequest(12, FromHex("0C"));
    auto* failingRequest = dynamic_cast<FakeConfirmedRequest*>(failing->GetServiceRequestForChoice(12));
    ASSERT_NE(failingRequest, nullptr);
    // This forces a failure that has nothing to do with room. It is recorded as Abort code 0,
    // while the 20 octets that do not fit the 10 - 4 = 6 left after the header give code 4.
    failingRequest->FailEncodingWith(0);

    // The rows go from the outermost check inwards: buffer, validity, room for the header, request
    // object, then the request's own encoding. The first two record nothing; from the header check
    // on, an Abort is recorded.
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", pdu.get(), false, 64, {kNoRecord, 0, "Invalid parameters"}},
        {"not valid", &empty, true, 64, {kNoRecord, 0, "Invalid confirmedRequest pdu object"}},
        {"room below the header", pdu.get(), true, 3,
         {kAbort, 0, "Not enough bytes to encode a confirmed request pdu"}},
        {"no request object", &withoutRequest, true, 64, {kAbort, 0, "ServiceRequest does not exist"}},
        {"request without room", tooLong.get(), true, 10,
         {kAbort, 4, "Error occurred while encoding the BACnetConfirmedRequest"}},
        {"request that fails", failing.get(), true, 64,
         {kAbort, 0, "Error occurred while encoding the BACnetConfirmedRequest"}},
    });
}

TEST(BACnetConfirmedRequestPDU, SettersRefuseWhatTheWireCannotCarry) {
    BACnetConfirmedRequestPDU pdu;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(pdu.SetMaxApduLengthAccepted(6));
    EXPECT_TRUE(pdu.SetMaxApduLengthAccepted(5));
    EXPECT_FALSE(pdu.SetMaxSegmentsAccepted(8));
    EXPECT_TRUE(pdu.SetMaxSegmentsAccepted(7));
    EXPECT_FALSE(pdu.SetProposedWindowSize(128));
    EXPECT_TRUE(pdu.SetProposedWindowSize(0));
    // The order matters: window size 0 is accepted while the PDU is unsegmented and refused as
    // soon as it is marked as a segment.
    pdu.SetSegmentedMessage(true);
    EXPECT_FALSE(pdu.SetProposedWindowSize(0));
    EXPECT_TRUE(pdu.SetProposedWindowSize(127));
    EXPECT_TRUE(log.Contains("Invalid proposedWindowSize=[128], must be between 0 and 127 inclusive"));
    EXPECT_TRUE(log.Contains("Invalid proposedWindowSize=[0] for a segmented message"));

    // A refused request stays with its caller.
    BACnetConfirmedServiceRequest* invalid = new FakeConfirmedRequest();
    EXPECT_FALSE(pdu.SetConfirmedRequestAndTakeControl(5, 1, &invalid));
    EXPECT_NE(invalid, nullptr);
    EXPECT_FALSE(pdu.SetConfirmedRequestAndTakeControl(6, 1, &invalid));
    EXPECT_FALSE(pdu.SetConfirmedRequestAndTakeControl(-1, 1, &invalid));
    EXPECT_FALSE(pdu.SetServiceRequestAndTakeControl(invalid));
    delete invalid;
    BACnetConfirmedServiceRequest* none = nullptr;
    EXPECT_FALSE(pdu.SetConfirmedRequestAndTakeControl(5, 1, &none));
    EXPECT_FALSE(pdu.SetConfirmedRequestAndTakeControl(5, 1, nullptr));
    EXPECT_FALSE(pdu.IsValid());
}

TEST(BACnetConfirmedRequestPDU, CodeTables) {
    struct ApduCase {
        std::uint32_t code;
        std::uint16_t octets;
    } apdu[] = {{0, 50}, {1, 128}, {2, 206}, {3, 480}, {4, 1024}, {5, 1476}, {6, 0}, {7, 0}, {255, 0}};
    // A reserved code gives 0 octets together with a log line, and the loop checks both ways that
    // a valid code logs nothing.
    for (const ApduCase& c : apdu) {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(c.code), c.octets) << c.code;
        EXPECT_EQ(log.Contains("Invalid apdu length"), c.octets == 0);
    }
    struct SegmentsCase {
        std::uint32_t code;
        std::uint32_t segments;
    } segments[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 255}, {8, 0}};
    for (const SegmentsCase& c : segments) {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(BACnetConfirmedRequestPDU::MaxSegmentsAcceptedEnumToValue(c.code), c.segments) << c.code;
        EXPECT_EQ(log.Contains("Invalid max segments accepted"), c.segments == 0);
    }
    // Values between two steps round down, so that a peer is never promised more than it can take:
    // 127 octets give code 0 (50) and 1023 give code 3 (480). Below 50 octets no code fits and 255
    // is returned. For segments, 0 and 1 both give code 0, and anything above 64 gives code 7.
    struct ToCode {
        std::uint32_t value;
        std::uint8_t code;
    } apduToCode[] = {{0, 255},  {49, 255},  {50, 0},    {51, 0},    {127, 0},   {128, 1},  {205, 1},
                      {206, 2},  {479, 2},   {480, 3},   {1023, 3},  {1024, 4},  {1475, 4}, {1476, 5},
                      {1477, 5}, {1500, 5},  {65535, 5}},
      segmentsToCode[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {15, 3}, {16, 4},
                          {31, 4}, {32, 5}, {63, 5}, {64, 6}, {65, 7}, {0xFFFFFFFF, 7}};
    for (const ToCode& c : apduToCode) {
        EXPECT_EQ(BACnetConfirmedRequestPDU::MaxApduLengthValueToEnum(static_cast<std::uint16_t>(c.value)), c.code)
            << c.value;
    }
    for (const ToCode& c : segmentsToCode) {
        EXPECT_EQ(BACnetConfirmedRequestPDU::MaxSegmentsAcceptedValueToEnum(c.value), c.code) << c.value;
    }
}

// A segment of 50 octets carries 50 - 6 = 44 octets of parameters. Two carry 88, short of the 100
// needed, and three carry 132. The small request needs 4 + 10 = 14 octets and is not segmented at
// all. With an APDU size of 6 the header fills each segment, so no number of them is enough. A
// limit of 0 means no limit, and a null PDU exceeds nothing.
TEST(BACnetConfirmedRequestPDU, WouldExceedMaxSegments) {
    // 4 header octets and 100 octets of parameters.
    const auto pdu = OutgoingRequest(12, Octets(100, 0x11));
    const auto small = OutgoingRequest(12, Octets(10, 0x11));
    struct Case {
        const char* what;
        const BACnetConfirmedRequestPDU* pdu;
        std::uint16_t maxApdu;
        bool allowed;
        std::uint8_t maxSegments;
        bool exceeds;
    } cases[] = {
        {"fits unsegmented", small.get(), 50, true, 1, false},
        {"segmentation not allowed", pdu.get(), 50, false, 2, false},
        {"no segment limit", pdu.get(), 50, true, 0, false},
        {"segments of 6 octets carry nothing", small.get(), 6, true, 1, true},
        {"two segments of 44 octets are too few", pdu.get(), 50, true, 2, true},
        {"three segments carry it", pdu.get(), 50, true, 3, false},
        {"no PDU", nullptr, 50, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(BACnetConfirmedRequestPDU::WouldExceedMaxSegments(c.pdu, c.maxApdu, c.allowed, c.maxSegments),
                  c.exceeds);
    }
}

TEST(BACnetConfirmedRequestPDU, CopiesKeepRequestOctetsAndPendingAnswer) {
    const auto withRequest = OutgoingRequest(15, FromHex("0C 02 00 00 01"), 3, 2);
    // These two values differ from what the helper sets, so a copy that forgot the flag or the
    // segments code would show up in the hex.
    withRequest->SetSegmentedResponseAccepted(true);
    withRequest->SetMaxSegmentsAccepted(4);
    const std::string hex = ZyrTest::EncodeValue(*withRequest).hex;

    const BACnetConfirmedRequestPDU copy(*withRequest);
    EXPECT_EQ(ZyrTest::EncodeValue(copy).hex, hex);
    // Equal hex alone could come from a shared request object. Different addresses prove that each
    // PDU has its own and that both can be destroyed.
    EXPECT_NE(copy.GetServiceRequestForChoice(15), withRequest->GetServiceRequestForChoice(15));
    BACnetConfirmedRequestPDU assigned;
    assigned = *withRequest;
    EXPECT_EQ(ZyrTest::EncodeValue(assigned).hex, hex);
    const std::unique_ptr<BACnetPDU> clone(withRequest->Clone());
    EXPECT_EQ(ZyrTest::EncodeValue(*clone).hex, hex);

    BACnetConfirmedRequestPDU rejected;
    const Octets octets = FromHex("00 05 01 23");
    {
        ZyrTest::StackLogCapture log;
        // The return value is not needed; the call is there to leave the PDU invalid with a
        // pending Reject for unknown service 35.
        rejected.Decode(octets.data(), 4, nullptr);
    }
    const std::unique_ptr<BACnetPDU> rejectedClone(rejected.Clone());
    const auto* typed = dynamic_cast<const BACnetConfirmedRequestPDU*>(rejectedClone.get());
    ASSERT_NE(typed, nullptr);
    // The clone of a PDU that failed to decode is still made, and it stays invalid while carrying
    // the answer that is owed.
    EXPECT_FALSE(typed->IsValid());
    EXPECT_TRUE(typed->IsRejectPending());
    EXPECT_EQ(typed->GetPendingRejectReason(), BACnetRejectReasonCode::kUnrecognizedService);

    // A request that cannot be copied makes the clone fail.
    const auto uncopyable = std::make_unique<BACnetConfirmedRequestPDU>();
    // The `false` makes the fake refuse to be copied. Clone then returns null instead of a PDU
    // that lacks its request, so callers have to check the result.
    ASSERT_TRUE(uncopyable->SetServiceRequestAndTakeControl(new FakeConfirmedRequest(13, {}, false)));
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(uncopyable->Clone(), nullptr);
    EXPECT_TRUE(log.Contains("Invalid confirmed service choice"));
}

TEST(BACnetConfirmedRequestPDU, Rendering) {
    const auto pdu = OutgoingRequest(12, FromHex("0C 00 00 00 01"), 4, 3);
    pdu->SetMaxSegmentsAccepted(7);
    RenderableAttributes attributes;
    EXPECT_TRUE(pdu->GetAttributes(attributes));
    EXPECT_EQ(attributes["serviceChoice"], "readProperty");
    EXPECT_EQ(attributes["invokeId"], "4");
    EXPECT_EQ(attributes["maxSegmentsAccepted"], "greaterThan64");
    EXPECT_EQ(attributes["maxApduLengthAccepted"], "480");
    EXPECT_EQ(attributes["segmentedMessage"], "false");
    // `count` looks for the key without adding it, which `operator[]` would do. The sequence
    // number is left out because this PDU is not a segment.
    EXPECT_EQ(attributes.count("sequenceNumber"), 0u);
    RenderableElementList elements;
    EXPECT_TRUE(pdu->GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 1u);

    BACnetConfirmedRequestPDU unnamed;
    unnamed.SetServiceChoice(13);
    // Without this, entries of the first PDU could pass for those of the second.
    attributes.clear();
    unnamed.GetAttributes(attributes);
    // A choice without a name is rendered with its number, and the untouched segments code 0 reads
    // as unspecified. With no request object there are no child elements to give.
    EXPECT_EQ(attributes["serviceChoice"], "Unknown Enumeration Value (13)");
    EXPECT_EQ(attributes["maxSegmentsAccepted"], "unspecified");
    RenderableElementList none;
    EXPECT_FALSE(unnamed.GetElements(none));
}

}  // namespace
}  // namespace ZyrBACnetStack
