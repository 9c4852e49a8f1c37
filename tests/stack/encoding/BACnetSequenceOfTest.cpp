/*
 * Checks the list that owns elements of one class and is read and written as their encodings back
 * to back. On the wire a list has no count: decoding runs until a closing tag or the end of the
 * input, and the context wrapper adds and checks the opening and closing tags around it. The tests
 * pin down what stays in a list after each kind of failure, which error goes to the caller, and
 * how copies are made element by element through Clone. FaultyElement stands in for a broken
 * element class, so that the list's own checks can be reached.
 */
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetSequenceOfEnumerations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

// An element whose Encode fails the way a test asks, and whose Decode is
// broken: it claims one octet more than it was given.
class FaultyElement : public BACnetObjectBase {
public:
    // Apart from kOneOctet and kOverclaims, the modes return 0, which tells the list that the
    // element failed. They differ in what the error container holds by then, since the list treats
    // an abort differently from a reject, an error or nothing at all.
    enum class Encoding { kOneOctet, kRecordsReject, kRecordsError, kRecordsAbort, kRecordsNothing, kOverclaims };

    // The element has to be valid, because a list with an invalid element is refused before the
    // element's Encode could show its fault.
    explicit FaultyElement(Encoding encoding = Encoding::kOneOctet) : encoding_(encoding) { SetValid(true); }

    std::uint16_t Decode(const std::uint8_t* /*buffer*/, std::uint16_t length,
                         BACnetStackErrorContainer* /*errorContainer*/) override {
        return static_cast<std::uint16_t>(length + 1);
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        switch (encoding_) {
            case Encoding::kOneOctet:
                buffer[0] = 0x00;
                return 1;
            case Encoding::kRecordsReject:
                errorContainer->SetReject(4);
                return 0;
            case Encoding::kRecordsError:
                errorContainer->SetError(2, 37);
                return 0;
            case Encoding::kRecordsAbort:
                errorContainer->SetAbort(9);
                return 0;
            case Encoding::kRecordsNothing:
                return 0;
            case Encoding::kOverclaims:
                return static_cast<std::uint16_t>(capacity + 1);
        }
        // Each enumerator returns inside the switch; this return covers a value outside them, so
        // that the function has a result on every path.
        return 0;
    }
    // The nothrow form gives null when memory runs out instead of throwing, and a list that is
    // being copied treats null as a failed clone.
    BACnetObjectBase* Clone() const override { return new (std::nothrow) FaultyElement(*this); }
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kNone; }
    std::uint16_t GetEncodedLength() const override { return 1; }
    // Only the class is compared; two elements with different encoding modes count as equal.
    bool IsEqual(const BACnetObjectBase* other) const override {
        return dynamic_cast<const FaultyElement*>(other) != nullptr;
    }

private:
    Encoding encoding_;
};

}  // namespace

// Lists that only these tests hold.
BACNET_DECLARE_SEQUENCE_OF(FaultyElement);
BACNET_DEFINE_SEQUENCE_OF(FaultyElement);
// The list of enumerations and the list of status flags serve the test on the class of copied
// entries; the list of object identifiers serves the round trips.
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveENUM);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveENUM);
BACNET_DECLARE_SEQUENCE_OF(BACnetPrimitiveObjectIdentifier);
BACNET_DEFINE_SEQUENCE_OF(BACnetPrimitiveObjectIdentifier);
BACNET_DECLARE_SEQUENCE_OF(BACnetStatusFlags);
BACNET_DEFINE_SEQUENCE_OF(BACnetStatusFlags);

namespace {

using namespace ZyrTest;

using UintList = BACnetSequenceOf<BACnetPrimitiveUINT>;

// The list owns each element from the insertion on, so nothing is deleted here. With no numbers
// the result is an empty list, which is valid.
UintList MakeUintList(std::initializer_list<std::uint32_t> numbers) {
    UintList list;
    for (const std::uint32_t number : numbers) {
        EXPECT_TRUE(list.InsertAndTakeControl(new BACnetPrimitiveUINT(number)));
    }
    return list;
}

std::vector<std::uint32_t> Numbers(const UintList& list) {
    std::vector<std::uint32_t> numbers;
    // The bound matters, because GetElementAtOffset returns null past the last element and the
    // result is dereferenced unchecked.
    for (std::size_t i = 0; i < list.GetNumberOfElements(); ++i) {
        numbers.push_back(list.GetElementAtOffset(i)->GetValue());
    }
    return numbers;
}

// Decodes `input` from a heap block of exactly its size, so that a read past
// it is caught.
std::uint16_t DecodeExactly(BACnetObjectBase& value, const Octets& input, BACnetStackErrorContainer& error) {
    const auto block = std::make_unique<std::uint8_t[]>(input.size());
    std::copy(input.begin(), input.end(), block.get());
    // The length travels in 16 bits, so the input may have at most 65535 octets; the largest one
    // used here has exactly that many.
    return value.Decode(block.get(), static_cast<std::uint16_t>(input.size()), &error);
}

// `count` application-tagged unsigned values 5, then `tail`.
Octets RepeatedUnsigned(std::size_t count, const Octets& tail) {
    Octets octets;
    // Each value takes two octets, 21 for an unsigned of length 1 and 05 for the number, so the
    // result has count * 2 octets plus the tail.
    octets.reserve(count * 2 + tail.size());
    for (std::size_t i = 0; i < count; ++i) {
        octets.push_back(0x21);
        octets.push_back(0x05);
    }
    octets.insert(octets.end(), tail.begin(), tail.end());
    return octets;
}

TEST(BACnetSequenceOf, DecodesUntilAClosingTagOrTheEnd) {
    struct Case {
        const char* input;
        std::uint16_t consumed;
        std::vector<std::uint32_t> numbers;
    };
    // The closing tag is left for the caller and is not part of the consumed count: 21 05 21 07 3F
    // is five octets long, and four are consumed. What follows a closing tag is not looked at, as
    // the row with 21 07 behind the 3F shows.
    const Case cases[] = {
        {"3F", 0, {}},
        {"21 05 21 07 3F", 4, {5, 7}},
        {"21 05 21 07", 4, {5, 7}},
        {"21 05 3F 21 07", 2, {5}},
        {"21 05 4F", 2, {5}},     // a closing tag of any number ends the list
        {"21 05 FF 14", 2, {5}},  // also with an extended tag number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The list starts with three elements, so that a decode which added to them instead of
        // replacing them would be noticed.
        UintList list = MakeUintList({1, 2, 3});
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(DecodeExactly(list, FromHex(c.input), error), c.consumed);
        EXPECT_EQ(log.Text(), "");
        EXPECT_FALSE(error.IsSet());
        EXPECT_TRUE(list.IsValid());
        EXPECT_EQ(Numbers(list), c.numbers);
        // What was consumed encodes back byte for byte.
        EXPECT_EQ(EncodeValue(list).hex, Hex(FromHex(c.input).data(), c.consumed));
        // The computed length must agree with what Encode writes, here also for the empty list
        // with 0.
        EXPECT_EQ(list.GetEncodedLength(), c.consumed);
    }
}

TEST(BACnetSequenceOf, RoundTripsUnderAContextTag) {
    const UintList empty;
    // 3E is tag number 3 with the context bit and the opening mark 6 in the low bits; 3F has the
    // closing mark 7. An empty list still gets both tags, so it differs from a list that is
    // absent.
    EXPECT_EQ(EncodeValueWithContext(empty, 3).hex, "3E 3F");
    // Tag numbers above 14 do not fit into four bits: the upper half becomes F and the number
    // follows in an octet of its own, 14 in hex for 20.
    EXPECT_EQ(EncodeValueWithContext(empty, 20).hex, "FE 14 FF 14");
    const UintList two = MakeUintList({5, 7});
    EXPECT_EQ(EncodeValueWithContext(two, 3).hex, "3E 21 05 21 07 3F");
    EXPECT_EQ(EncodeValueWithContext(two, 20).hex, "FE 14 21 05 21 07 FF 14");

    struct Case {
        const char* input;
        std::uint8_t tagNumber;
        std::vector<std::uint32_t> numbers;
    };
    for (const Case& c : {Case{"3E 3F", 3, {}}, Case{"3E 21 05 21 07 3F", 3, {5, 7}},
                          Case{"FE 14 21 05 FF 14", 20, {5}}}) {
        SCOPED_TRACE(c.input);
        UintList decoded = MakeUintList({9});
        const CodecResult result = DecodeValueWithContext(decoded, c.input, c.tagNumber);
        // Unlike the bare decode, the wrapper counts both tags, so the whole input is consumed: 3E
        // 21 05 21 07 3F gives 6.
        EXPECT_EQ(result.octets, FromHex(c.input).size());
        EXPECT_FALSE(result.error.IsSet());
        EXPECT_TRUE(decoded.IsValid());
        EXPECT_EQ(Numbers(decoded), c.numbers);
    }

    // A closing tag of another number ends the list, and the wrapper then
    // refuses it as its own closing tag.
    UintList decoded;
    CodecResult result;
    // The list reads 21 05 and stops at 4F without an error. Only the wrapper knows that number 3
    // is due, which is why the refusal comes from there and the list ends up invalid although its
    // own decode succeeded.
    const std::string log = CaptureStackLog([&] { result = DecodeValueWithContext(decoded, "3E 21 05 4F", 3); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(decoded.IsValid());
    EXPECT_TRUE(Contains(log, "Not a closing tag with the correct tag number=[3]")) << log;
    EXPECT_TRUE(Contains(log, "Error Decoding closing tag ")) << log;

    // The opening tag alone: the list is given no octets.
    const std::string cut = CaptureStackLog([&] { result = DecodeValueWithContext(decoded, "3E", 3); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(decoded.IsValid());
    // The list's refusal of an input without octets is a reject, and it reaches the caller through
    // the wrapper.
    EXPECT_EQ(result.error.GetKind(), BACnetStackErrorContainer::kReject);
}

// One round trip per list instance: the names of the log lines and the
// element class in every entry.
template <typename T>
void ExpectListOf(const char* hex, const char* className) {
    SCOPED_TRACE(className);
    BACnetSequenceOf<T> list;
    // The remaining checks need a decoded list, so a failure here ends this helper; the caller
    // goes on with its next list class.
    ASSERT_GT(DecodeValue(list, hex).octets, 0);
    EXPECT_EQ(list.GetNumberOfElements(), 2u);
    ExpectRoundTrip(list, hex);
    // This has to come after the round trip, because an input without octets is refused and leaves
    // the list invalid.
    const std::string log = CaptureStackLog([&] { DecodeValue(list, ""); });
    EXPECT_TRUE(Contains(log, std::string("::ZyrBACnetStack::BACnetSequenceOf<class ZyrBACnetStack::") + className +
                                  ">::Decode() in file: "))
        << log;
    // The list is invalid by now and the buffer has no room either, so Encode must refuse and name
    // its class in the log.
    const std::string encodeLog = CaptureStackLog([&] { EncodeValue(list, 0); });
    EXPECT_TRUE(Contains(encodeLog, std::string("BACnetSequenceOf<class ZyrBACnetStack::") + className + ">::Encode()"))
        << encodeLog;
}

// The pairs mix lengths where the class allows it, so that a wrong step from one element to the
// next shows up. 62 01 02 60 is an octet string of two octets and then an empty one, which is a
// lone tag octet; 73 00 41 42 71 00 is the text AB and then an empty text, each after its
// character set octet.
TEST(BACnetSequenceOf, EveryInstanceRoundTrips) {
    ExpectListOf<BACnetPrimitiveUINT>("21 05 22 01 00", "BACnetPrimitiveUINT");
    ExpectListOf<BACnetPrimitiveINT>("31 FF 32 01 00", "BACnetPrimitiveINT");
    ExpectListOf<BACnetPrimitiveOctSTRING>("62 01 02 60", "BACnetPrimitiveOctSTRING");
    ExpectListOf<BACnetPrimitiveCharSTRING>("73 00 41 42 71 00", "BACnetPrimitiveCharSTRING");
    ExpectListOf<BACnetPrimitiveBitSTRING>("82 07 80 82 06 40", "BACnetPrimitiveBitSTRING");
    ExpectListOf<BACnetAccessEvent>("91 01 91 02", "BACnetAccessEvent");
    ExpectListOf<BACnetLifeSafetyState>("91 00 91 03", "BACnetLifeSafetyState");
    ExpectListOf<BACnetTimerState>("91 01 91 02", "BACnetTimerState");
    ExpectListOf<BACnetPrimitiveObjectIdentifier>("C4 02 00 00 01 C4 00 00 00 05", "BACnetPrimitiveObjectIdentifier");

    // The elements a list decodes are of its element class.
    BACnetSequenceOf<BACnetAccessEvent> events;
    DecodeValue(events, "91 01");
    // The name comes from the derived class, so the decoder must have built a BACnetAccessEvent
    // and not a plain enumeration.
    EXPECT_EQ(events.GetElementAtOffset(0)->GetName(), "AccessEvent");
}

TEST(BACnetSequenceOf, DecodeRefusals) {
    struct Case {
        const char* what;
        const char* input;
        Refusal refusal;
        std::size_t countAfter;
    };
    // The last column tells the failures apart. Input without octets is turned away before the old
    // three elements are touched, an unreadable tag header keeps the elements decoded before it,
    // and a bad element empties the list. The list is invalid in each case, so the count alone
    // says nothing about whether it may be used.
    const Case cases[] = {
        {"no octets", "", {kReject, 0, "Error: Invalid parameters"}, 3},
        // A tag header that does not decode: what was decoded so far stays.
        {"reserved tag number", "21 05 F9 FF", {kReject, 4, "Error: decoding tag"}, 1},
        {"length octets cut short", "21 05 75 FE 01", {kReject, 4, "Error: decoding tag"}, 1},
        {"extended tag number cut short", "21 05 F9", {kReject, 4, "Error: decoding tag"}, 1},
        // A malformed element empties the list and its refusal stands.
        {"third element cut short", "21 05 21 07 24 01", {kReject, 4, "Message is too short. "}, 0},
        {"element of another type", "21 05 91 05", {kReject, 4, "Invalid application tag"}, 0},
        // A primitive element stands under its application tag.
        {"context-tagged element",
         "21 05 19 05",
         {kReject, 4, "Error: a context-tagged entry where a list holds application-tagged values"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UintList list = MakeUintList({1, 2, 3});
        ExpectDecodeRefused(list, FromHex(c.input), c.refusal);
        EXPECT_FALSE(list.IsValid());
        EXPECT_EQ(list.GetNumberOfElements(), c.countAfter);
    }

    // An element that claims more octets than it was given: nothing past the
    // input is read.
    BACnetSequenceOf<FaultyElement> faulty;
    // The first element is given two octets and claims three. If the list trusted that count, its
    // position would pass the end of the input.
    ExpectDecodeRefused(faulty, FromHex("00 00"), {kReject, 0, nullptr});
    EXPECT_FALSE(faulty.IsValid());
    EXPECT_EQ(faulty.GetNumberOfElements(), 0u);
}

TEST(BACnetSequenceOf, DecodeAcceptsAtMost4096Elements) {
    // 4096 values of two octets and a closing tag make 8193 octets, of which the list consumes
    // 8192.
    const Octets most = RepeatedUnsigned(4096, {0x3F});
    UintList list;
    BACnetStackErrorContainer error;
    EXPECT_EQ(DecodeExactly(list, most, error), 8192);
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetNumberOfElements(), 4096u);
    Octets out(8192);
    EXPECT_EQ(list.Encode(out.data(), 8192, &error), 8192);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), most.begin()));

    // The 4097th element, and a 64 KB input of small items, are refused as
    // soon as the limit is passed.
    for (const std::size_t count : {std::size_t{4097}, std::size_t{32767}}) {
        SCOPED_TRACE(count);
        const Octets input = RepeatedUnsigned(count, {0x3F});
        UintList many = MakeUintList({1});
        BACnetStackErrorContainer refused;
        StackLogCapture log;
        // The count of 32767 gives 65534 octets plus the closing tag, the most a 16-bit length can
        // express.
        EXPECT_EQ(DecodeExactly(many, input, refused), 0);
        EXPECT_EQ(refused.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(refused.GetCode(), 1);
        EXPECT_TRUE(log.Contains("Error: element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[4096]\n"));
        // One newline means one log line: the refusal is reported once and not again for each
        // element beyond the limit.
        EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text().substr(0, 500);
        EXPECT_FALSE(many.IsValid());
        // The 4096 elements that were within the limit are dropped too, as is the one the list
        // held before.
        EXPECT_EQ(many.GetNumberOfElements(), 0u);
    }
    EXPECT_EQ(RepeatedUnsigned(32767, {0x3F}).size(), 65535u);
}

TEST(BACnetSequenceOf, EncodeRefusals) {
    // An empty list writes nothing and records nothing, unless it has no room at all.
    const UintList empty;
    const CodecResult nothing = EncodeValue(empty, 10);
    EXPECT_EQ(nothing.octets, 0);
    EXPECT_FALSE(nothing.error.IsSet());

    UintList invalid;
    // A refused decode is used to get an invalid list; the log is captured only to keep it out of
    // the test output.
    CaptureStackLog([&] { DecodeValue(invalid, ""); });
    UintList withInvalidElement;
    // A default-constructed number is not valid, and the list takes it all the same; the refusal
    // comes only when the list is encoded.
    withInvalidElement.InsertAndTakeControl(new BACnetPrimitiveUINT());
    const UintList two = MakeUintList({5, 7});

    // The good element comes first, so the failure is met in the middle of the list, after an
    // octet has been written.
    const auto faulty = [](FaultyElement::Encoding second) {
        BACnetSequenceOf<FaultyElement> list;
        list.InsertAndTakeControl(new FaultyElement());
        list.InsertAndTakeControl(new FaultyElement(second));
        return list;
    };
    const auto reject = faulty(FaultyElement::Encoding::kRecordsReject);
    const auto error = faulty(FaultyElement::Encoding::kRecordsError);
    const auto silent = faulty(FaultyElement::Encoding::kRecordsNothing);
    const auto abort = faulty(FaultyElement::Encoding::kRecordsAbort);
    const auto overclaims = faulty(FaultyElement::Encoding::kOverclaims);

    // An abort that an element records is kept, so code 9 reaches the caller. A reject, an error
    // or no record at all becomes abort code 0. The claim of more octets than there is room for
    // ends the same way, since adding it up would move the write position past the buffer.
    ExpectEncodeRefusals({
        {"empty list, no room", &empty, true, 0, {kAbort, 4, "Error: Out of buffer space, segmentation not supported"}},
        {"no buffer", &two, false, 8, {kAbort, 0, "Error: Invalid parameters"}},
        {"invalid list", &invalid, true, 8, {kAbort, 0, "Error: Invalid BACnetListOfValues object"}},
        {"invalid element", &withInvalidElement, true, 8, {kAbort, 0, "Error: Invalid BACnetListOfValues object"}},
        {"element rejects", &reject, true, 8, {kAbort, 0, "Error: Error encoding a list item"}},
        {"element errs", &error, true, 8, {kAbort, 0, "Error: Error encoding a list item"}},
        {"element records nothing", &silent, true, 8, {kAbort, 0, "Error: Error encoding a list item"}},
        {"element aborts", &abort, true, 8, {kAbort, 9, "Error: Error encoding a list item"}},
        {"element claims more than its room", &overclaims, true, 8, {kAbort, 0, "Error: Error encoding a list item"}},
    });

    // Out of room at the second element: abort reason 4 for a retry, and no
    // line of the list's own; the first element's octets are written.
    Octets out(3, 0xEE);
    BACnetStackErrorContainer outOfRoom;
    StackLogCapture log;
    // The 5 takes two of the three octets; 70000 needs four and finds one.
    EXPECT_EQ(MakeUintList({5, 70000}).Encode(out.data(), 3, &outOfRoom), 0);
    EXPECT_EQ(outOfRoom.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(outOfRoom.GetCode(), 4);
    EXPECT_FALSE(log.Contains("Error encoding a list item")) << log.Text();
    // The last octet keeps its fill value, so nothing was written for the element that did not
    // fit. The result of 0, not the buffer, tells that the encoding failed.
    EXPECT_EQ(Hex(out), "21 05 EE");
}

TEST(BACnetSequenceOf, EncodedLengthSaturatesAt65535) {
    const auto octetStrings = [](std::initializer_list<std::uint16_t> lengths) {
        BACnetSequenceOf<BACnetPrimitiveOctSTRING> list;
        for (const std::uint16_t length : lengths) {
            const Octets content(length, 0xAB);
            list.InsertAndTakeControl(new BACnetPrimitiveOctSTRING(content.data(), length));
        }
        return list;
    };
    // An octet string of 254 or more octets takes 4 octets of tag.
    struct Case {
        std::uint16_t second;
        std::uint16_t expected;
    };
    // The first string takes 40000 + 4 octets. With 25526 + 4 the sum is 65534, and with one octet
    // more exactly 65535. One more again makes 65536, which would wrap to 0 in 16 bits and look
    // like an empty list.
    for (const Case& c : {Case{25526, 65534}, Case{25527, 65535}, Case{25528, 65535}, Case{40000, 65535}}) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(octetStrings({40000, c.second}).GetEncodedLength(), c.expected);
    }

    UintList many;
    // Insertion is not held to the limit of 4096 elements that decoding has. The true length is
    // 80000 octets, which would wrap to 14464 without the cap.
    for (int i = 0; i < 20000; ++i) {
        many.InsertAndTakeControl(new BACnetPrimitiveUINT(70000));  // 4 octets each
    }
    EXPECT_EQ(many.GetEncodedLength(), 65535);

    // A list longer than any buffer asks for more room, which the caller
    // cannot give: abort reason 4 from the element that no longer fits.
    const auto tooLong = octetStrings({40000, 40000});
    Octets out(65535);
    BACnetStackErrorContainer error;
    StackLogCapture log;
    // The first string takes 40004 octets and leaves 25531, too few for the second. A length of
    // 65535 can therefore mean that a list does not fit into a buffer of that size.
    EXPECT_EQ(tooLong.Encode(out.data(), 65535, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(error.GetCode(), 4);
}

TEST(BACnetSequenceOf, CopyAndClone) {
    // The copy holds equal elements; the context tag is not copied.
    UintList tagged;
    DecodeValueWithContext(tagged, "3E 21 05 21 07 3F", 3);
    tagged.SetContextTag(3);
    UintList copy(tagged);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.IsEqual(&tagged));
    EXPECT_EQ(copy.GetContextTag(), BACnetObjectBase::kNoContextTag);
    // The copy has elements of its own at other addresses, so either list can be destroyed or
    // changed without touching the other.
    EXPECT_NE(copy.GetElementAtOffset(0), tagged.GetElementAtOffset(0));
    const std::unique_ptr<BACnetObjectBase> clone(tagged.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&tagged));
    EXPECT_EQ(clone->GetContextTag(), BACnetObjectBase::kNoContextTag);

    // Assignment replaces what the list held; assignment to itself changes nothing.
    copy = MakeUintList({9});
    EXPECT_EQ(Numbers(copy), std::vector<std::uint32_t>{9});
    UintList& same = copy;
    // Emptying the target before reading the source would lose the elements here, as both are the
    // same list.
    copy = same;
    EXPECT_EQ(Numbers(copy), std::vector<std::uint32_t>{9});

    // A copy of an invalid list is invalid.
    UintList withInvalidElement = MakeUintList({1});
    withInvalidElement.InsertAndTakeControl(new BACnetPrimitiveUINT());
    // Being invalid does not stop the copy: both elements are cloned, and the invalid one makes
    // the new list invalid as it did the old.
    EXPECT_FALSE(UintList(withInvalidElement).IsValid());
    EXPECT_EQ(UintList(withInvalidElement).GetNumberOfElements(), 2u);

    // An element that cannot be cloned leaves the copy empty and invalid.
    const UintList four = MakeUintList({1, 2, 3, 4});
    {
        StackLogCapture log;
        // Two clones succeed and the third fails, hence index 2 in the log. The two that were made
        // are dropped again, so a short list never passes for the whole.
        const FailNothrowAllocations failAfter(2);
        const UintList failed(four);
        // The copy constructor has no result to return, so validity is the only sign of the
        // failure.
        EXPECT_FALSE(failed.IsValid());
        EXPECT_EQ(failed.GetNumberOfElements(), 0u);
        EXPECT_TRUE(log.Contains("::ZyrBACnetStack::BACnetSequenceOf<class ZyrBACnetStack::BACnetPrimitiveUINT>::"
                                 "operator =() in file: "))
            << log.Text();
        EXPECT_TRUE(log.Contains("Error: failed to clone/insert list entry index=[2]\n")) << log.Text();
    }
    {
        const FailNothrowAllocations failAll;
        // Here the list object itself cannot be allocated, so there is nothing to mark invalid and
        // the result is null.
        EXPECT_EQ(four.Clone(), nullptr);
    }
    {
        StackLogCapture log;
        // One allocation succeeds, the list object's, and the first element's clone fails. A
        // caller of Clone therefore has to check for null and for validity.
        const FailNothrowAllocations failAfterList(1);
        const std::unique_ptr<BACnetObjectBase> emptied(four.Clone());
        ASSERT_NE(emptied, nullptr);
        EXPECT_FALSE(emptied->IsValid());
        EXPECT_EQ(emptied->GetEncodedLength(), 0);
    }
}

TEST(BACnetSequenceOf, CopiesKeepTheClassOfEachEntry) {
    // An entry of a class derived from the element class stays of it.
    BACnetSequenceOf<BACnetPrimitiveENUM> enumerated;
    enumerated.InsertAndTakeControl(new BACnetAccessEvent(1));
    enumerated.InsertAndTakeControl(new BACnetPrimitiveENUM(2));
    const BACnetSequenceOf<BACnetPrimitiveENUM> copy(enumerated);
    ASSERT_EQ(copy.GetNumberOfElements(), 2u);
    // The entry was copied through its own Clone; building a new element from the element class
    // would have turned it into a plain enumeration.
    EXPECT_NE(dynamic_cast<const BACnetAccessEvent*>(copy.GetElementAtOffset(0)), nullptr);
    EXPECT_EQ(dynamic_cast<const BACnetAccessEvent*>(copy.GetElementAtOffset(1)), nullptr);
    EXPECT_TRUE(copy.IsEqual(&enumerated));

    // A named bit string clones as a plain bit string, which is not an
    // element of a list of that named bit string: the copy is refused rather
    // than holding an entry of the wrong class.
    BACnetSequenceOf<BACnetStatusFlags> flags;
    const bool bits[] = {true, false, false, false};
    flags.InsertAndTakeControl(new BACnetStatusFlags(bits, 4));
    StackLogCapture log;
    const BACnetSequenceOf<BACnetStatusFlags> flagsCopy(flags);
    EXPECT_FALSE(flagsCopy.IsValid());
    EXPECT_EQ(flagsCopy.GetNumberOfElements(), 0u);
    // The clone of the first entry exists but has the wrong class, and it is reported like a clone
    // that could not be allocated.
    EXPECT_TRUE(log.Contains("Error: failed to clone/insert list entry index=[0]")) << log.Text();
}

TEST(BACnetSequenceOf, StateInsertionAndComparison) {
    UintList list;
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetNumberOfElements(), 0u);
    EXPECT_EQ(list.GetEncodedLength(), 0);
    EXPECT_EQ(list.GetDatatype(), BACnetStackDatatype::kSequenceOf);
    EXPECT_EQ(list.GetContextTag(), BACnetObjectBase::kNoContextTag);
    // An offset past the end gives null, also in an empty list.
    EXPECT_EQ(list.GetElementAtOffset(0), nullptr);

    EXPECT_FALSE(list.InsertAndTakeControl(nullptr));
    EXPECT_EQ(list.GetNumberOfElements(), 0u);

    // Inserting into an invalid list makes it valid again.
    CaptureStackLog([&] { DecodeValue(list, ""); });
    EXPECT_FALSE(list.IsValid());
    // Only one element is counted afterwards, because the refused decode had found the list empty.
    EXPECT_TRUE(list.InsertAndTakeControl(new BACnetPrimitiveUINT(5)));
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetElementAtOffset(0)->GetValue(), 5u);
    EXPECT_EQ(list.GetElementAtOffset(1), nullptr);

    list.SetContextTag(3);
    // Reset gives the state of a new list, including the loss of the context tag. The comparison
    // table below relies on this list being empty.
    list.Reset();
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetNumberOfElements(), 0u);
    EXPECT_EQ(list.GetContextTag(), BACnetObjectBase::kNoContextTag);

    const UintList five = MakeUintList({5});
    const UintList fiveSeven = MakeUintList({5, 7});
    const UintList fiveSevenAgain = MakeUintList({5, 7});
    const UintList sevenFive = MakeUintList({7, 5});
    const BACnetSequenceOf<BACnetPrimitiveCharSTRING> emptyStrings;
    BACnetSequenceOf<BACnetPrimitiveINT> signedFive;
    signedFive.InsertAndTakeControl(new BACnetPrimitiveINT(5));
    const BACnetPrimitiveUINT element(5);
    // The left side is a reference, as a list is needed to call IsEqual on; the right side is a
    // pointer, so that null can be a case.
    struct Case {
        const char* what;
        const BACnetObjectBase& left;
        const BACnetObjectBase* right;
        bool equal;
    };
    // Elements are compared pair by pair in order, and the element class shows only through them.
    // Two empty lists have no pair that could differ and are equal, while an unsigned 5 and a
    // signed 5 are not.
    const Case cases[] = {
        {"empty lists of any element classes", list, &emptyStrings, true},
        {"same elements", fiveSeven, &fiveSevenAgain, true},
        {"other order", fiveSeven, &sevenFive, false},
        {"other count", five, &fiveSeven, false},
        {"element of another class", five, &signedFive, false},
        {"not a list", five, &element, false},
        {"nothing", five, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left.IsEqual(c.right), c.equal);
    }
}

TEST(BACnetSequenceOf, Rendering) {
    const UintList list = MakeUintList({5, 7});
    EXPECT_EQ(list.GetName(), "");
    EXPECT_EQ(list.GetValueText(), "");
    RenderableElementList elements;
    EXPECT_TRUE(list.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const RenderableElement& element = elements.GetElements()[i];
        EXPECT_EQ(element.name, "");
        EXPECT_EQ(element.contextTag, RenderableElement::kNoContextTag);
        EXPECT_EQ(element.annotation, "");
        // The rendered entry points at the list's own element and is no copy, so the list has to
        // outlive the collected elements.
        EXPECT_EQ(element.value, list.GetElementAtOffset(i));
    }
    RenderableAttributes attributes;
    EXPECT_TRUE(list.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"count", "2"}}));

    const UintList empty;
    RenderableElementList none;
    EXPECT_TRUE(empty.GetElements(none));
    EXPECT_EQ(none.GetCount(), 0u);
    // The count of the other list is still in there; clearing it makes sure that the value checked
    // below comes from this call.
    attributes.clear();
    EXPECT_TRUE(empty.GetAttributes(attributes));
    EXPECT_EQ(attributes.at("count"), "0");
}

}  // namespace
}  // namespace ZyrBACnetStack
