/*
 * Checks the Complex-ACK PDU from octets to object and back, against exact hex, log lines and
 * recorded errors. The PDU carries its service body either as an ACK object or as octets already
 * encoded in a memory buffer, and the cases go through both forms and the step from the first to
 * the second. Bodies are mostly fakes with fixed octets, so a mismatch points at the PDU and not
 * at a service. Later cases hand over real ReadProperty ACKs, where the room left in the value's
 * buffer decides how the octets get into the PDU.
 */
#include "stack/app/BACnetComplexACKPDU.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FakeServiceAck;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kNoRecord;
using ZyrTest::kReject;
using ZyrTest::Octets;

// The first octet holds PDU type 3 in its upper half, then the segmented (08) and more-follows
// (04) bits; the two lowest are reserved, which is why 31 and 32 are refused while 30 and 38 go on
// to the next check.
TEST(BACnetComplexACKPDU, Decode) {
    // Each row gives the input, the octets consumed (0 for a refusal), the expected log text and
    // the recorded error. Only the segmented header that is cut short expects a record; the other
    // refusals are just logged.
    ZyrTest::ExpectDecodes<BACnetComplexACKPDU>({
        {"reserved bit 0", "31 05 0C", 0, "Reserved bits set in Complex-ACK initial octet", kNoRecord},
        {"reserved bit 1", "32 05 0C", 0, "Reserved bits set in Complex-ACK initial octet", kNoRecord},
        {"another PDU type", "20 05 0C", 0, "Invalid pdu type ", kNoRecord},
        {"two octets", "30 05", 0, "Not enough bytes to decode a complex ack pdu", kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
        {"choice 35", "30 05 23", 0, "Invalid confirmed service ack choice=[35]", kNoRecord},
        {"writeProperty has no ACK class", "30 05 0F", 0, "Invalid confirmed service ack choice", kNoRecord},
        {"segmented, header cut short", "38 05 00 01", 0, "Segmented Complex-ACK PDU too short for its header", 5},
        {"segmented, choice 35", "38 05 00 01 23", 0, "Invalid confirmed service ack choice=[35]", kNoRecord},
        {"a segment with no octets", "38 05 00 01 0C", 5, nullptr, kNoRecord},
    });

    // A window size out of range is recorded as the client's Abort that
    // answers it; the PDU keeps the invoke id that Abort needs.
    for (const char* hex : {"38 05 00 00 0C", "38 05 00 80 0C"}) {
        // The fourth octet is the proposed window: 00 and 80 (128) are the nearest values on
        // either side of the range 1 to 127.
        SCOPED_TRACE(hex);
        BACnetComplexACKPDU refused;
        ZyrTest::CodecResult result;
        const std::string log = ZyrTest::CaptureStackLog([&] { result = ZyrTest::DecodeValue(refused, hex); });
        EXPECT_EQ(result.octets, 0);
        ZyrTest::ExpectRecord(result.error, kAbort, BACnetAbortReasonCode::kWindowSizeOutOfRange);
        EXPECT_TRUE(ZyrTest::Contains(log, "must be between 1 and 127 inclusive")) << log;
        EXPECT_EQ(refused.GetInvokeId(), 5);
    }

    BACnetComplexACKPDU segment;
    // 3C is type 3 with both segment bits set. Then come invoke id 5, sequence number 2, window 3
    // and choice 0C (12): a header of five octets, which with the two of payload makes the 7
    // consumed.
    ZyrTest::ExpectDecode(segment, {"a segment", "3C 05 02 03 0C AA BB", 7, nullptr, kNoRecord});
    EXPECT_TRUE(segment.IsSegmentedMessage());
    EXPECT_TRUE(segment.IsMoreFollows());
    EXPECT_EQ(segment.GetInvokeId(), 5);
    EXPECT_EQ(segment.GetSequenceNumber(), 2);
    EXPECT_EQ(segment.GetProposedWindowSize(), 3);
    EXPECT_EQ(segment.GetServiceChoice(), 12u);
    ASSERT_NE(segment.GetApduMemoryBuffer(), nullptr);
    // The buffer holds only the payload behind the header, whereas the APDU length below counts
    // both.
    EXPECT_EQ(Hex(segment.GetApduMemoryBuffer()->GetData(), segment.GetApduMemoryBuffer()->GetLength()), "AA BB");
    EXPECT_EQ(segment.GetApduLength(), 7);
}

TEST(BACnetComplexACKPDU, EncodeSegmentsAndOctets) {
    BACnetComplexACKPDU segment;
    const Octets octets = FromHex("AA BB CC");
    // The arguments after the length 3 are segmented, more-follows, sequence number and window,
    // and they come out as 3C, 02 and 03.
    ASSERT_TRUE(segment.SetComplexAckAsSegment(5, 12, octets.data(), 3, true, true, 2, 3));
    ZyrTest::ExpectRoundTrip<BACnetComplexACKPDU>(segment, "3C 05 02 03 0C AA BB CC");
    // A segment that carries no service octets is written back as its header.
    BACnetComplexACKPDU empty;
    ZyrTest::ExpectDecode(empty, {"a segment with no octets", "38 05 00 01 0C", 5, nullptr, kNoRecord});
    ZyrTest::ExpectRoundTrip<BACnetComplexACKPDU>(empty, "38 05 00 01 0C");

    // More-follows goes out only with segmented-message.
    BACnetComplexACKPDU unsegmented;
    // Unsegmented, the header shrinks to three octets: the sequence number and window are left
    // out, and the first octet is 30, not 34.
    ASSERT_TRUE(unsegmented.SetComplexAckAsSegment(5, 12, octets.data(), 1, false, true, 0, 0));
    EXPECT_EQ(ZyrTest::EncodeValue(unsegmented).hex, "30 05 0C AA");

    BACnetComplexACKPDU built;
    const FakeServiceAck first(14, FromHex("0C 00 00 00 01"));
    const FakeServiceAck second(14, FromHex("1E 29 55 1F"));
    // Both bodies land behind a single header, in the order they were appended, and the choice 0E
    // comes from the ACKs themselves. The invoke id can be set afterwards because the header is
    // not part of the buffer. The length is 3 + 5 + 4 = 12.
    ASSERT_TRUE(built.AppendEncodedServiceAckToMemoryBuffer(&first));
    ASSERT_TRUE(built.AppendEncodedServiceAckToMemoryBuffer(&second));
    built.SetInvokeId(0x80);
    EXPECT_EQ(ZyrTest::EncodeValue(built).hex, "30 80 0E 0C 00 00 00 01 1E 29 55 1F");
    EXPECT_EQ(built.GetApduLength(), 12);

    BACnetComplexACKPDU inserted;
    // The PDU takes over the heap ACK, so the test does not delete it. No invoke id was set, hence
    // the 00 in the second octet.
    ASSERT_TRUE(inserted.InsertEncodedServiceAndCleanUpMemory(new FakeServiceAck(6, FromHex("31 01"))));
    EXPECT_EQ(ZyrTest::EncodeValue(inserted).hex, "30 00 06 31 01");
}

TEST(BACnetComplexACKPDU, AckObject) {
    const FakeServiceAck body(12, FromHex("0C 00 00 00 01 19 55 3E 44 41 20 00 00 3F"));
    const BACnetComplexACKPDU pdu(7, &body, false, false, 0, 0);
    ASSERT_TRUE(pdu.IsValid());
    EXPECT_EQ(pdu.GetServiceChoice(), 12u);
    // The PDU works on its own copy of the body, so the caller's object can live on the stack.
    // Asking for a choice other than the one held gives null.
    EXPECT_NE(pdu.GetServiceAckForChoice(12), &body);
    EXPECT_EQ(pdu.GetServiceAckForChoice(14), nullptr);
    const std::string hex = ZyrTest::EncodeValue(pdu).hex;
    EXPECT_EQ(hex, "30 07 0C 0C 00 00 00 01 19 55 3E 44 41 20 00 00 3F");
    // Three header octets and the 14 of the body.
    EXPECT_EQ(pdu.GetApduLength(), 17);
    const std::unique_ptr<BACnetPDU> clone(pdu.Clone());
    EXPECT_EQ(ZyrTest::EncodeValue(*clone).hex, hex);

    BACnetComplexACKPDU moved(7, &body, false, false, 0, 0);
    // This turns the ACK object into octets in the buffer. The object is gone afterwards, so code
    // that needs its fields must read them first; what the PDU encodes to stays the same.
    ASSERT_TRUE(moved.EncodeServiceAckInMemoryBuffer());
    EXPECT_EQ(moved.GetServiceAckForChoice(12), nullptr);
    EXPECT_EQ(ZyrTest::EncodeValue(moved).hex, hex);

    // No copy for a choice without an ACK class, nor for an ACK that is not valid.
    ZyrTest::StackLogCapture log;
    const FakeServiceAck writeProperty(15, FromHex("01"));
    const BACnetComplexACKPDU refused(7, &writeProperty, false, false, 0, 0);
    EXPECT_FALSE(refused.IsValid());
    const FakeServiceAck notValid;
    BACnetComplexACKPDU empty;
    EXPECT_FALSE(empty.SetServiceAck(&notValid));
    EXPECT_FALSE(empty.SetServiceAckAndTakeControl(nullptr));
    EXPECT_FALSE(empty.EncodeServiceAckInMemoryBuffer());
    EXPECT_FALSE(empty.InsertEncodedServiceAndCleanUpMemory(nullptr));
    // One capture spans all the refusals above, so this checks that each line was logged, not
    // which call logged it.
    for (const char* line : {"Invalid confirmed service ack choice", "Failed to set the complex ack",
                             "Service ack is invalid", "serviceAck does not exist",
                             "ServiceAck is NULL, cannot encode into memory buffer", "ServiceAck does not exist"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST(BACnetComplexACKPDU, EncodeRefusals) {
    BACnetComplexACKPDU tooLong;
    // 40 octets of body and 3 of header need 43, so a buffer of 42 is one too small. The row for
    // ready-made octets has the same sizes: 42 less the header leaves 39 for 40.
    ASSERT_TRUE(tooLong.SetServiceAckAndTakeControl(new FakeServiceAck(12, Octets(40, 0x11))));
    BACnetComplexACKPDU failing;
    auto* failingAck = new FakeServiceAck(12, FromHex("01"));
    failingAck->FailEncodingWith(0);
    ASSERT_TRUE(failing.SetServiceAckAndTakeControl(failingAck));
    BACnetComplexACKPDU octets;
    const Octets payload(40, 0x22);
    ASSERT_TRUE(octets.SetComplexAckAsSegment(1, 12, payload.data(), 40, false, false, 0, 0));
    BACnetComplexACKPDU withoutAck;
    // Marking the PDU valid by hand gets it past the validity check that stops the empty one, so
    // that encoding reaches the check for a missing ACK.
    withoutAck.SetValid(true);
    const BACnetComplexACKPDU empty;

    // Each row names the PDU, whether a buffer is passed, its size, and the expected error kind,
    // code and log line. A size of 2 cannot even hold the three header octets, which gives a
    // reject; the other rows give an abort.
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &tooLong, false, 64, {kAbort, 0, "Invalid parameters"}},
        {"room below the header", &tooLong, true, 2, {kReject, 0, "Not enough bytes to encode a complex ack pdu"}},
        {"not valid", &empty, true, 64, {kAbort, 0, "Invalid complexAck pdu object"}},
        {"no ACK", &withoutAck, true, 64, {kAbort, 0, "ServiceAck does not exist"}},
        {"octets without room", &octets, true, 42,
         {kAbort, 4, "memoryBufferLength=[40], maxBufferLength-bufferOffset=[39]"}},
        {"ACK that fails", &failing, true, 64, {kAbort, 0, "Error occurred while encoding the BACnetComplexAPDU"}},
    });

    // An ACK without room leaves abort 4 for the packet to answer with, silently.
    ZyrTest::CodecResult result;
    const std::string log = ZyrTest::CaptureStackLog([&] { result = ZyrTest::EncodeValue(tooLong, 42); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), kAbort);
    EXPECT_EQ(result.error.GetCode(), 4);
    EXPECT_EQ(log, "");
    // One octet more is an exact fit, and the same PDU still encodes after its refusal.
    EXPECT_EQ(ZyrTest::EncodeValue(tooLong, 43).octets, 43);
}

TEST(BACnetComplexACKPDU, ResetAndRendering) {
    const FakeServiceAck body(29, FromHex("0E 0F"));
    BACnetComplexACKPDU pdu(9, &body, false, false, 0, 0);
    RenderableAttributes attributes;
    EXPECT_TRUE(pdu.GetAttributes(attributes));
    EXPECT_EQ(attributes["originalInvokeId"], "9");
    EXPECT_EQ(attributes["serviceChoice"], "getEventInformation");
    // An unsegmented PDU has no sequence number to show, so the attribute is absent rather than 0.
    EXPECT_EQ(attributes.count("sequenceNumber"), 0u);
    RenderableElementList elements;
    EXPECT_TRUE(pdu.GetElements(elements));

    // Reset drops the ACK as well as the validity. What remains counts as the bare three-octet
    // header, and there are no elements left to render.
    pdu.Reset();
    EXPECT_FALSE(pdu.IsValid());
    EXPECT_EQ(pdu.GetServiceAckForChoice(0), nullptr);
    EXPECT_EQ(pdu.GetApduLength(), 3);
    RenderableElementList none;
    EXPECT_FALSE(pdu.GetElements(none));
}

// A ReadProperty ACK whose value holds its encoded octets ("ABC") goes into
// the PDU without being encoded again, and comes out as the generic encoding
// of the same ACK does.
TEST(BACnetComplexACKPDU, ReadPropertyAckWithAnEncodedValue) {
    // After the header 30 07 0C: object type 8, instance 1 (8 shifted left by 22 bits is 02 00 00
    // 00), property 4D (77), and the value between the tags 3E and 3F. In the value, 74 announces
    // four octets of character string: character set 00 and "ABC".
    const char* expected = "30 07 0C 0C 02 00 00 01 19 4D 3E 74 00 41 42 43 3F";
    const Octets text = FromHex("74 00 41 42 43");
    // The room is the buffer's capacity, not its length: the five octets of text go in either way,
    // and only the space left over differs. The returned value belongs to the ACK it is given to.
    const auto encodedValue = [&](std::uint16_t room) {
        auto* value = new BACnetAbstractSyntaxType();
        EXPECT_TRUE(value->GetEncodedBuffer().Resize(room));
        EXPECT_TRUE(value->GetEncodedBuffer().Insert(text.data(), static_cast<std::uint16_t>(text.size()), false));
        value->SetValid(true);
        return value;
    };

    // With room for the prologue and the closing tag the value's block moves
    // into the PDU.
    BACnetAbstractSyntaxType* roomy = encodedValue(64);
    // The address is noted before the insert, which consumes the ACK and its value; roomy must not
    // be used after that.
    const std::uint8_t* block = roomy->GetEncodedBuffer().GetData();
    BACnetComplexACKPDU adopted;
    adopted.SetInvokeId(7);
    ASSERT_TRUE(adopted.InsertReadPropertyACKAndCleanUpMemory(new BACnetReadPropertyACK(8, 1, 77, roomy, false, 0)));
    EXPECT_EQ(ZyrTest::EncodeValue(adopted).hex, expected);
    const BACnetStackMemoryBuffer* moved = adopted.GetApduMemoryBuffer();
    ASSERT_NE(moved, nullptr);
    // The same address shows that the block itself moved. Equal hex alone could not tell a move
    // from a copy.
    EXPECT_EQ(moved->GetData(), block);

    // Without room the octets are copied once; the octets are the same.
    BACnetComplexACKPDU copied;
    // A capacity of exactly five octets leaves no space for the prologue or the closing tag.
    copied.SetInvokeId(7);
    ASSERT_TRUE(copied.InsertReadPropertyACKAndCleanUpMemory(
        new BACnetReadPropertyACK(8, 1, 77, encodedValue(static_cast<std::uint16_t>(text.size())), false, 0)));
    EXPECT_EQ(ZyrTest::EncodeValue(copied).hex, expected);

    // A value held as objects takes the generic path.
    auto* name = new BACnetPrimitiveCharSTRING();
    // Character set 0 and "ABC" encode to the same five octets as the text above, so all three
    // paths can share one expected string.
    name->SetValue("ABC", 0);
    BACnetComplexACKPDU generic;
    generic.SetInvokeId(7);
    ASSERT_TRUE(generic.InsertReadPropertyACKAndCleanUpMemory(
        new BACnetReadPropertyACK(8, 1, 77, new BACnetAbstractSyntaxType(name), false, 0)));
    EXPECT_EQ(ZyrTest::EncodeValue(generic).hex, expected);

    // An ACK whose prologue cannot be encoded falls back, and fails there.
    ZyrTest::StackLogCapture log;
    BACnetComplexACKPDU refused;
    // The object type has ten bits in an object identifier, so 1024 is the first value that does
    // not fit. The ACK is handed over even though the call fails, and the test does not delete it.
    auto* invalid = new BACnetReadPropertyACK(1024, 1, 77, encodedValue(64), false, 0);
    EXPECT_FALSE(refused.InsertReadPropertyACKAndCleanUpMemory(invalid));
    EXPECT_FALSE(refused.InsertReadPropertyACKAndCleanUpMemory(nullptr));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("Failed to encode the ReadPropertyACK's fixed prologue - falling back to the generic "
                             "encode path"));
    EXPECT_TRUE(log.Contains("ack does not exist"));
}

// The length an answer tells before it is encoded, which decides whether it
// is segmented, is what it writes also for values that hold one of several
// arms of different lengths.
TEST(BACnetComplexACKPDU, TheApduLengthOfChoiceValuesIsWhatTheyWrite) {
    auto* values = new BACnetAbstractSyntaxType();
    // The chosen arms are short ones of one or two octets. The optional real holds a null (00),
    // for instance, where a real would take five octets.
    for (const auto& [datatype, hex] : {std::pair<std::uint8_t, const char*>{BACnetStackDatatype::kOptionalReal, "00"},
                                        {BACnetStackDatatype::kShedLevel, "19 03"},
                                        {BACnetStackDatatype::kValueSource, "08"},
                                        {BACnetStackDatatype::kScale, "19 05"}}) {
        BACnetObjectBase* value = BACnetAbstractSyntaxType::ObjectFactory(datatype);
        const Octets octets = FromHex(hex);
        // The decode must consume all the octets given, or the value would not hold the arm meant
        // here.
        ASSERT_EQ(value->Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), nullptr), octets.size());
        // The list takes over each value, and the ACK below takes over the list, so nothing is
        // deleted here.
        ASSERT_TRUE(values->InsertObjectAndTakeOwnership(value));
    }
    const BACnetReadPropertyACK body(8, 1, 77, values, false, 0);
    const BACnetComplexACKPDU pdu(7, &body, false, false, 0, 0);
    const ZyrTest::CodecResult encoded = ZyrTest::EncodeValue(pdu);
    EXPECT_EQ(encoded.hex, "30 07 0C 0C 02 00 00 01 19 4D 3E 00 19 03 08 19 05 3F");
    // Both sides are 18: 3 for the header, 5 for the object, 2 for the property, 2 for the tags
    // around the value and 6 for the four values. Counting the optional real as a real would tell
    // 22, and an answer near the size limit could then be segmented without need.
    EXPECT_EQ(pdu.GetApduLength(), encoded.octets);
}

}  // namespace
}  // namespace ZyrBACnetStack
