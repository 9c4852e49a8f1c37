/*
 * Checks ReadRange from its octets up to the answer sent on the network. The request codec is
 * tested alone first: decoding, encoding back, refused octets and refused settings. A fixture then
 * holds a list of known values in a fake host, runs the processor on a request built in code, and
 * copies error, items and flags out of the acknowledgement for comparison. Later tests narrow what
 * the requester accepts to see the answer cut, and the last test sends raw octets through the
 * dispatcher, which needs the service enabled in the device first.
 */
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "stack/services/BACnetReadRangeProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RecordingDataLink.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// Alarm_Values of Life Safety Point 1.
const std::string kAddress = "0C 05 40 00 01 19 07 ";

// The address is 7 octets: context tag 0 with the object identifier 05400001 (type 21, instance 1)
// and context tag 1 with property 7. The range follows between an opening and a closing tag whose
// number gives its type: 3E to 3F by position, 6E to 6F by sequence number, 7E to 7F by time.
// Inside, 21 is an Unsigned reference, A4 and B4 are the Date and Time, and 31 or 32 is the signed
// count, so 31 FD reads as -3 and 32 80 00 as -32768, the lowest count that fits.
TEST(BACnetReadRangeRequest, Codec) {
    const struct {
        const char* what;
        std::string hex;
        std::uint8_t rangeType;
        std::int16_t count;
    } forms[] = {
        {"no range", kAddress, BACnetReadRangeRequest::kNoRange, 0},
        {"an array index, no range", kAddress + "29 02", BACnetReadRangeRequest::kNoRange, 0},
        {"by position", kAddress + "3E 21 01 31 0A 3F", BACnetReadRangeRequest::kByPosition, 10},
        {"by sequence number, backward", kAddress + "6E 22 01 00 31 FD 6F", BACnetReadRangeRequest::kBySequenceNumber,
         -3},
        {"by time", kAddress + "7E A4 7C 03 0A 07 B4 07 1E 0F 32 32 80 00 7F", BACnetReadRangeRequest::kByTime, -32768},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        const auto request = DecodedWhole<BACnetReadRangeRequest>(form.hex);
        ExpectRoundTrip(request, form.hex);
        EXPECT_EQ(request.GetRangeType(), form.rangeType);
        // Without a range there is no count to compare, so the 0 in those rows is only a filler.
        if (form.rangeType != BACnetReadRangeRequest::kNoRange) {
            EXPECT_EQ(request.GetCount(), form.count);
        }
    }
    // Two range tags, the reference and the count.
    const auto byPosition = DecodedWhole<BACnetReadRangeRequest>(kAddress + "3E 21 01 31 0A 3F");
    // 7 octets of address, 2 for the opening and closing tags, 2 for 21 01 and 2 for 31 0A make
    // 13.
    EXPECT_EQ(byPosition.GetEncodedLength(), 7 + 2 + 2 + 2);
    EXPECT_EQ(byPosition.GetReferenceIndex(), 1u);
    // The address alone is a whole request; a range cut short is not.
    for (const char* cut : {"3E", "3E 21 01", "3E 21 01 31 0A", "7E A4 7C 03 0A 07"}) {
        SCOPED_TRACE(cut);
        BACnetReadRangeRequest request;
        CodecResult result;
        // Each cut stops at a different depth: after the opening tag, after the reference, before
        // the closing tag, and between the date and the time. A failed decode has to report 0
        // octets, not the part it managed to read, and must leave the request not valid.
        CaptureStackLog([&] { result = DecodeValue(request, kAddress + cut); });
        EXPECT_EQ(result.octets, 0);
        EXPECT_TRUE(result.error.IsSet());
        EXPECT_FALSE(request.IsValid());
    }

    // The last column is the recorded code: 4 where a tag is wrong, 6 where the tags are right but
    // the count is not usable. The count 40000 needs three octets, 00 9C 40, because 9C 40 alone
    // is negative as a signed number (-25536). The check against 16 bits therefore has to come
    // before the value is narrowed to the count's type.
    ExpectDecodes<BACnetReadRangeRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"the withdrawn range [4]", "0C 05 40 00 01 19 07 4E 21 01 31 0A 4F", 0, "Invalid range type", 4},
        {"the withdrawn range [5]", "0C 05 40 00 01 19 07 5E 21 01 31 0A 5F", 0, "Invalid range type", 4},
        {"a primitive tag for the range", "0C 05 40 00 01 19 07 39 01", 0, "Not an opening tag", 4},
        {"count 0", "0C 05 40 00 01 19 07 3E 21 01 31 00 3F", 0, "count=[0] - a ReadRange count may not be zero", 6},
        {"count 40000", "0C 05 40 00 01 19 07 3E 21 01 33 00 9C 40 3F", 0,
         "count=[40000] is out of INTEGER16 range [-32768, 32767]", 6},
        {"closed by [6]", "0C 05 40 00 01 19 07 3E 21 01 31 0A 6F", 0,
         "Closing tag number does not match opening tag number", 4},
        {"not closed", "0C 05 40 00 01 19 07 3E 21 01 31 0A 21 01", 0, "Not an closing tag", 4},
    });

    BACnetReadRangeRequest built;
    ASSERT_TRUE(built.SetReadRangeRequest(BACnetObjectType::kLifeSafetyPoint, 1, Property::kAlarmValues, false, 0));
    // A null time is accepted here because a range by position carries an index instead. The
    // result must equal the request decoded from octets, so both ways of filling the object have
    // to set the same fields.
    ASSERT_TRUE(built.SetRange(BACnetReadRangeRequest::kByPosition, 1, nullptr, 10));
    EXPECT_TRUE(built.IsEqual(&byPosition));
    // The setter keeps the same rules as the decoder: no count of 0, and no range type 4.
    EXPECT_FALSE(built.SetRange(BACnetReadRangeRequest::kByPosition, 1, nullptr, 0));
    EXPECT_FALSE(built.SetRange(4, 1, nullptr, 1));
    // Default constructed and never filled, so the encoder has to turn it down on its validity
    // although buffer and room are sufficient.
    const BACnetReadRangeRequest invalid;
    ExpectEncodeRefusals({
        {"no buffer", &byPosition, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &byPosition, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetReadRangeRequest object"}},
    });
}

// Fault_Signals of Escalator 1, which the host holds as a list of
// Enumerated values 1 to `size`.
class ReadRangeProcessor : public ServiceTestBed {
protected:
    // The object has to exist and the property be enabled on it before the processor can read the
    // list. Tests that need another length call HoldList again, which replaces these five values.
    ReadRangeProcessor() {
        EXPECT_TRUE(database_.AddObject(kDevice, Id(ObjectType::kEscalator, 1)));
        EXPECT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kEscalator, 1), Property::kFaultSignals, true));
        HoldList(5);
    }

    // Each value equals its position counted from 1, so the items of an answer show directly which
    // slice of the list was taken.
    void HoldList(std::uint32_t size) {
        std::vector<std::uint32_t> values(size);
        std::iota(values.begin(), values.end(), 1u);
        host_.Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, FakePropertyHost::EnumList{values});
    }

    // A copy of what one request led to. If the processor made no acknowledgement, the items stay
    // empty, the flags false and the length 0, and only error and log say anything.
    struct Answer {
        BACnetStackErrorContainer error;
        std::vector<std::uint32_t> items;
        bool first = false, last = false, more = false;
        std::string log;
        std::uint16_t encodedLength = 0;
    };

    // Builds a request for instance 1 of the object type, runs the processor on it and unpacks the
    // acknowledgement. The values are copied because the outgoing PDU ends with this call. Without
    // a data link the answer is not cut to the requester's APDU size; the tests on slicing rely on
    // that.
    Answer Read(std::uint16_t type, std::uint32_t property, std::uint8_t rangeType, std::uint32_t reference,
                std::int16_t count, BACnetDataLink* dataLink = nullptr) {
        BACnetReadRangeRequest request;
        EXPECT_TRUE(request.SetReadRangeRequest(type, 1, property, false, 0));
        BACnetDateTime time;
        // Only a range by time needs a usable time; for the other types the unset one is passed
        // along.
        if (rangeType == BACnetReadRangeRequest::kByTime) {
            EXPECT_TRUE(time.DateTimeFromTimeT(1700000000, 0));
        }
        if (rangeType != BACnetReadRangeRequest::kNoRange) {
            EXPECT_TRUE(request.SetRange(rangeType, reference, &time, count));
        }
        BACnetComplexACKPDU outgoing;
        Answer answer;
        answer.log = CaptureStackLog([&] {
            BACnetReadRangeProcessor::Process(Callbacks(), Device(), &request, &answer.error, &outgoing, dataLink,
                                              &request_);
        });
        const auto* ack = dynamic_cast<const BACnetReadRangeACK*>(
            outgoing.GetServiceAckForChoice(BACnetConfirmedServiceChoice::kReadRange));
        // No acknowledgement is a normal outcome for a refused request, so it is not a failure
        // here; the caller judges the error.
        if (ack == nullptr) {
            return answer;
        }
        // The count sent beside the items must agree with the items really carried, also after the
        // answer was cut.
        EXPECT_EQ(ack->GetItemCount().GetValue(), ack->GetItemData().GetNumberOfObjects());
        for (std::size_t i = 0; i < ack->GetItemData().GetNumberOfObjects(); ++i) {
            const auto* item = dynamic_cast<const BACnetPrimitiveENUM*>(ack->GetItemData().GetObjectAtOffset(i));
            // An item of another type becomes 0, a value HoldList never stores, so it shows up as
            // a mismatch.
            answer.items.push_back(item != nullptr ? item->GetValue() : 0);
        }
        answer.first = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kFirstItem);
        answer.last = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kLastItem);
        answer.more = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kMoreItems);
        answer.encodedLength = ack->GetEncodedLength();
        return answer;
    }
    Answer ReadList(std::uint8_t rangeType, std::uint32_t reference, std::int16_t count) {
        return Read(ObjectType::kEscalator, Property::kFaultSignals, rangeType, reference, count);
    }

    // Both ends are included: Items(2, 3) is {2, 3}. With `to` more than one below `from` the
    // unsigned size would wrap to a huge number.
    static std::vector<std::uint32_t> Items(std::uint32_t from, std::uint32_t to) {
        std::vector<std::uint32_t> items(to - from + 1);
        std::iota(items.begin(), items.end(), from);
        return items;
    }
};

TEST_F(ReadRangeProcessor, SlicesAListByPosition) {
    using Request = BACnetReadRangeRequest;
    // A negative count ends at the reference: from 5 with -3 gives 5 - 3 + 1 = 3 up to 5, and from
    // 2 with -3 is clipped at the start to 1 and 2. At most 50 items are given, those nearest the
    // reference, so 100 with -80 asks for 21 to 100 and gets 51 to 100. The third flag tells that
    // requested items were left out, not that the list goes on: items 2 and 3 of 5 leave it false.
    // A reference past the end is an empty answer without error.
    const struct {
        const char* what;
        std::uint32_t size;
        std::uint8_t rangeType;
        std::uint32_t reference;
        std::int16_t count;
        std::vector<std::uint32_t> items;
        bool first, last, more;
    } cases[] = {
        {"the whole list, cut to 50", 120, Request::kNoRange, 0, 0, Items(1, 50), true, false, true},
        {"the whole of a short list", 5, Request::kNoRange, 0, 0, Items(1, 5), true, true, false},
        {"more asked than there are", 5, Request::kByPosition, 1, 10, Items(1, 5), true, true, false},
        {"forward from the middle", 5, Request::kByPosition, 2, 2, Items(2, 3), false, false, false},
        {"backward to the end", 5, Request::kByPosition, 5, -3, Items(3, 5), false, true, false},
        {"backward past the start", 5, Request::kByPosition, 2, -3, Items(1, 2), true, false, false},
        {"backward, cut to 50", 120, Request::kByPosition, 100, -80, Items(51, 100), false, false, true},
        {"a reference past the end", 5, Request::kByPosition, 6, 1, {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoldList(c.size);
        const Answer answer = ReadList(c.rangeType, c.reference, c.count);
        ExpectRecord(answer.error, kNoRecord, 0);
        EXPECT_EQ(answer.items, c.items);
        EXPECT_EQ(answer.first, c.first);
        EXPECT_EQ(answer.last, c.last);
        EXPECT_EQ(answer.more, c.more);
    }
}

TEST_F(ReadRangeProcessor, RefusesWhatIsNoPlainList) {
    using Request = BACnetReadRangeRequest;
    static constexpr int kError = BACnetStackErrorContainer::kError;
    const auto expectError = [](const Answer& answer, int errorClass, int code) {
        // The ASSERT leaves only this lambda, so the later checks of the test still run.
        ASSERT_TRUE(answer.error.IsSet());
        EXPECT_EQ(answer.error.GetKind(), kError);
        EXPECT_EQ(answer.error.GetErrorClass(), errorClass);
        EXPECT_EQ(answer.error.GetCode(), code);
    };
    // The list exists and can be read by position; the refusal is about its items, which have
    // neither sequence numbers nor timestamps.
    expectError(ReadList(Request::kBySequenceNumber, 1, 1), BACnetErrorClass::kProperty,
                BACnetErrorCode::kListItemNotNumbered);
    expectError(ReadList(Request::kByTime, 0, 1), BACnetErrorClass::kProperty,
                BACnetErrorCode::kListItemNotTimestamped);
    // Present_Value is there but holds a single value, while the binary input below is not in the
    // device at all, which is reported before any question of lists.
    expectError(Read(ObjectType::kAnalogInput, Property::kPresentValue, Request::kByPosition, 1, 1),
                BACnetErrorClass::kServices, BACnetErrorCode::kPropertyIsNotAList);
    expectError(Read(ObjectType::kBinaryInput, Property::kPresentValue, Request::kNoRange, 0, 0),
                BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);

    // Log_Buffer is the log's own, numbered and timestamped: an empty log
    // gives the empty answer however it is read.
    for (const std::uint8_t rangeType : {Request::kByPosition, Request::kByTime, Request::kBySequenceNumber}) {
        const Answer empty = Read(ObjectType::kTrendLog, Property::kLogBuffer, rangeType, 1, 5);
        ExpectRecord(empty.error, kNoRecord, 0);
        EXPECT_TRUE(empty.items.empty());
        EXPECT_FALSE(empty.first || empty.last || empty.more);
    }
}

TEST_F(ReadRangeProcessor, CutsTheAnswerToTheRequester) {
    RecordingDataLink link;
    // 50 octets: what is left after the header takes only the first items.
    HoldList(40);
    request_.SetMaxApduLengthAccepted(0);
    request_.SetSegmentedResponseAccepted(false);
    const Answer cut =
        Read(ObjectType::kEscalator, Property::kFaultSignals, BACnetReadRangeRequest::kByPosition, 1, 40, &link);
    ExpectRecord(cut.error, kNoRecord, 0);
    ASSERT_FALSE(cut.items.empty());
    EXPECT_LT(cut.items.size(), 40u);
    // 50 octets less 3 for the header of an unsegmented Complex-ACK leave 47 for the service data.
    EXPECT_LE(cut.encodedLength, 47);
    // Items(1, n) shows that the cut takes from the far end only and leaves no gap. The size is
    // known not to be 0 here.
    EXPECT_EQ(cut.items, Items(1, static_cast<std::uint32_t>(cut.items.size())));
    EXPECT_TRUE(cut.first);
    EXPECT_TRUE(cut.more);
    // Backward, the last items stay.
    const Answer back =
        Read(ObjectType::kEscalator, Property::kFaultSignals, BACnetReadRangeRequest::kByPosition, 40, -40, &link);
    // Position 40 with -40 asks for the whole list again, but now the items at the front are
    // dropped, so the flag for the first item goes and the one for the last stays.
    ASSERT_FALSE(back.items.empty());
    EXPECT_EQ(back.items.back(), 40u);
    EXPECT_TRUE(back.last);
    EXPECT_FALSE(back.first);

    // 480 octets unsegmented; four segments of a device that may send them.
    request_.SetMaxApduLengthAccepted(3);
    // Unsegmented, 480 - 3 = 477. In segments the header takes 5 octets of each, which gives 4 *
    // (480 - 5) = 1900; the 2 set as maximum segments is the encoded form of four.
    EXPECT_EQ(BACnetReadRangeProcessor::GetAckLimit(Callbacks(), Device(), &link, &request_), 477u);
    request_.SetSegmentedResponseAccepted(true);
    ASSERT_TRUE(request_.SetMaxSegmentsAccepted(2));
    Callbacks()->CallbackGetSystemTime = [] { return std::uint64_t{1000}; };
    EXPECT_EQ(BACnetReadRangeProcessor::GetAckLimit(Callbacks(), Device(), &link, &request_), 4u * 475u);
    // Without a data link the result is 0, which stands for no limit rather than no room: the
    // slicing tests get up to 50 items that way.
    EXPECT_EQ(BACnetReadRangeProcessor::GetAckLimit(Callbacks(), Device(), nullptr, &request_), 0u);
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, ReadRangeIsAnsweredThroughTheDispatch) {
    // The dispatcher rejects a service whose bit is clear before its processor is reached.
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kReadRange, true));
    // The Device object's Device_Address_Binding, empty: by position from 1
    // is the empty answer; Present_Value of the Device is no property of it.
    Receive("00 05 01 1A 0C 02 00 00 01 19 1E 3E 21 01 31 05 3F");
    // After the echoed address, 3A 05 00 is the bit string of three flags, all clear, with 5
    // unused bits; 49 00 is the item count 0, and 5E 5F encloses no items.
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "30 01 1A 0C 02 00 00 01 19 1E 3A 05 00 49 00 5E 5F"});
    Receive("00 05 02 1A 0C 02 00 00 01 19 55");
    // An Error PDU for invoke id 2: class 2 (property), code 32 (unknown property).
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 02 1A 91 02 91 20"});
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
