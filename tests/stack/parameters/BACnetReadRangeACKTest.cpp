/*
 * Checks how a ReadRange acknowledgement is encoded, decoded, refused and trimmed. Complete hex
 * messages go through the helpers of CodecCheck.h, while acknowledgements are built by hand where
 * items or flags must vary. One rule runs through the tests: the item count and the first sequence
 * number follow the items held, whether these came from decoding, inserts or a trim. The trim
 * tests rest on items of 20 octets, so the number that fits a limit can be worked out on paper.
 */
#include "stack/datatypes/BACnetLogRecord.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Trend Log 1, Log_Buffer, first and last item, one log record, sequence 7.
constexpr const char* kRecord = "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 39 05 1F";
// 32 octets: 13 up to and including the opening tag 5E, 16 of the record, the closing tag 5F and 2
// for the sequence number. The buffer sizes in the encode refusals follow from this layout.
const std::string kAck = std::string("0C 05 00 00 01 19 83 3A 05 C0 49 01 5E ") + kRecord + " 5F 69 07";
constexpr std::uint16_t kTrendLog = 20;
constexpr std::uint32_t kLogBuffer = 131;

// An item that encodes to 20 octets: an octet string of 18, all `mark`.
BACnetObjectBase* Item(std::uint8_t mark, std::size_t length = 18) {
    const Octets octets(length, mark);
    // A tag octet and a length octet precede the data at these lengths, so 18 gives 20 and 200
    // gives 202. The caller owns the item until it hands it to InsertItemDataAndTakeControl.
    return new BACnetPrimitiveOctSTRING(octets.data(), static_cast<std::uint16_t>(length));
}

// Property 300 of Trend Log 1 with items 1 to 10 and sequence number 1000:
// a fixed part that the trim measures as 20 octets.
std::unique_ptr<BACnetReadRangeACK> TenItems(bool firstItem, bool lastItem) {
    auto ack = std::make_unique<BACnetReadRangeACK>(kTrendLog, 1, 300, false, 0);
    for (std::uint8_t mark = 1; mark <= 10; ++mark) {
        // The sequence number belongs to the first item, so only the call that passes true sets
        // it; the 1000 in the later calls has no effect.
        EXPECT_TRUE(ack->InsertItemDataAndTakeControl(Item(mark), mark == 1, 1000));
    }
    ack->SetResultFlags(firstItem, lastItem, false);
    return ack;
}

// The marks of the items held, in order.
std::string Marks(const BACnetReadRangeACK& ack) {
    std::string marks;
    for (std::size_t i = 0; i < ack.GetItemData().GetNumberOfObjects(); ++i) {
        // All octets of an item equal its mark, so the first one identifies it. The cast relies on
        // the items coming from Item.
        const auto* item = dynamic_cast<const BACnetPrimitiveOctSTRING*>(ack.GetItemData().GetObjectAtOffset(i));
        marks += std::to_string(item->GetValue()[0]) + " ";
    }
    return marks;
}

TEST(BACnetReadRangeACK, Codec) {
    const auto ack = DecodedWhole<BACnetReadRangeACK>(kAck);
    ASSERT_EQ(ack.GetItemData().GetNumberOfObjects(), 1u);
    EXPECT_NE(dynamic_cast<const BACnetLogRecord*>(ack.GetItemData().GetObjectAtOffset(0)), nullptr);
    EXPECT_TRUE(ack.HasFirstSequenceNumber());
    ExpectRoundTrip(ack, kAck);
    // The last 6 characters, " 69 07", are dropped first: the sequence number is optional, so a
    // cut just before it would leave a complete message. The kind of refusal varies with the place
    // of the cut.
    ExpectEveryCutRefused<BACnetReadRangeACK>(FromHex(kAck.substr(0, kAck.size() - 6)), BACnetObjectBase::kNoContextTag,
                                              kAnyKind);

    BACnetReadRangeACK empty(kTrendLog, 1, kLogBuffer, true, 3);
    ASSERT_TRUE(empty.SetEmptyResponse());
    // 29 03 is the array index given to the constructor; SetEmptyResponse supplies the clear
    // flags, the zero count and the empty list between 5E and 5F.
    ExpectRoundTrip(empty, "0C 05 00 00 01 19 83 29 03 3A 05 00 49 00 5E 5F");
    EXPECT_EQ(empty.GetServiceChoice(), 26u);

    // The count is what was decoded; a first sequence number without items
    // numbers nothing.
    const auto counted =
        DecodedWhole<BACnetReadRangeACK>(std::string("0C 05 00 00 01 19 83 3A 05 C0 49 05 5E ") + kRecord + " 5F");
    // 49 05 announces five items, but one record stands between 5E and 5F.
    EXPECT_EQ(counted.GetItemCount().GetValue(), 1u);
    const auto numbered = DecodedWhole<BACnetReadRangeACK>("0C 05 00 00 01 19 83 3A 05 00 49 00 5E 5F 69 07");
    EXPECT_FALSE(numbered.HasFirstSequenceNumber());
    EXPECT_EQ(EncodeValue(numbered).hex, "0C 05 00 00 01 19 83 3A 05 00 49 00 5E 5F");

    const std::unique_ptr<BACnetConfirmedServiceACK> made(
        BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(26));
    EXPECT_NE(dynamic_cast<BACnetReadRangeACK*>(made.get()), nullptr);
    const std::unique_ptr<BACnetConfirmedServiceACK> copy(BACnetConfirmedServiceACK::CopyServiceACK(&ack));
    ASSERT_NE(dynamic_cast<BACnetReadRangeACK*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(&ack));
}

TEST(BACnetReadRangeACK, Refusals) {
    const std::string address = "0C 05 00 00 01 19 83 ";
    // In the item data row, 21 01 is an unsigned integer where the Log_Buffer of a Trend Log holds
    // log records. In the last row, 6A announces two octets of sequence number and one follows.
    ExpectDecodeRefusals<BACnetReadRangeACK>({
        {"", 0, "Invalid parameters"},
        {"19 83 3A 05 C0 49 00 5E 5F", 4, "Failed to decode objectIdentifier"},
        {address + "49 00 5E 5F", 4, "Failed to decode resultFlags"},
        {address + "3A 05 C0 5E 5F", 4, "Failed to decode itemCount"},
        {address + "3A 05 C0 49 01 5E 21 01 5F", 0, "Failed to decode item data"},
        {address + "3A 05 C0 49 01 5E " + kRecord + " 5F 6A 07", 4, "Message is too short"},
    });
    const BACnetReadRangeACK notValid;
    // Object and property are enough to pass the validity check, but this constructor sets no
    // result flags, so encoding stops at that field.
    const BACnetReadRangeACK noFlags(kTrendLog, 1, kLogBuffer, false, 0);
    const auto ack = DecodedWhole<BACnetReadRangeACK>(kAck);
    // The whole message takes 32 octets. A limit of 20 leaves 7 for the 16 of the record, and 31
    // leaves 1 for the 2 of the sequence number.
    const auto size = static_cast<std::uint16_t>(FromHex(kAck).size());
    ExpectEncodeRefusals({
        {"no buffer", &ack, false, size, {kAbort, 0, "Invalid parameters"}},
        {"no room", &ack, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &notValid, true, size, {kAbort, 0, "Invalid BACnetReadRangeACK object"}},
        {"not filled in", &noFlags, true, size, {kAbort, 0, "Failed to encode resultFlags"}},
        {"items cut short", &ack, true, 20, {kAbort, 4, "Failed to encode m_itemData"}},
        {"sequence cut short",
         &ack,
         true,
         static_cast<std::uint16_t>(size - 1),
         {kAbort, 4, "Failed to encode firstSequenceNumber"}},
    });
}

TEST(BACnetReadRangeACK, TheCountAndTheSequenceNumberFollowTheItems) {
    BACnetReadRangeACK ack(kTrendLog, 1, kLogBuffer, false, 0);
    {
        StackLogCapture log;
        EXPECT_FALSE(ack.SetFirstSequenceNumber(5));
        EXPECT_TRUE(log.Contains("firstSequenceNumber cannot be set on a ReadRange ACK with no items"));
    }
    EXPECT_FALSE(ack.InsertItemDataAndTakeControl(nullptr, true, 5));
    ASSERT_TRUE(ack.InsertItemDataAndTakeControl(Item(1), true, 5));
    // Passing false keeps the 5 of the first insert, and the count rises without a call to
    // SetItemCount.
    ASSERT_TRUE(ack.InsertItemDataAndTakeControl(Item(2), false, 0));
    EXPECT_EQ(ack.GetItemCount().GetValue(), 2u);
    EXPECT_EQ(ack.GetFirstSequenceNumber(), 5u);
    {
        StackLogCapture log;
        EXPECT_FALSE(ack.SetItemCount(3));
        EXPECT_TRUE(log.Contains("itemCount=[3] does not match the actual item data size=[2]"));
    }
    ASSERT_TRUE(ack.SetEmptyResponse());
    EXPECT_FALSE(ack.HasFirstSequenceNumber());
    EXPECT_EQ(ack.GetItemCount().GetValue(), 0u);

    // An instance and a type beyond their fields keep their low bits.
    const BACnetReadRangeACK masked(0x7FF, 0x7FFFFF, kLogBuffer, false, 0);
    EXPECT_TRUE(masked.IsValid());
    // The identifier packs a 10-bit type and a 22-bit instance into 32 bits, so 0x7FF becomes
    // 0x3FF and 0x7FFFFF becomes 0x3FFFFF.
    EXPECT_EQ(masked.GetObjectIdentifier().GetObjectType(), 0x3FF);
    EXPECT_EQ(masked.GetObjectIdentifier().GetObjectInstance(), 0x3FFFFFu);

    RenderableElementList elements;
    EXPECT_TRUE(DecodedWhole<BACnetReadRangeACK>(kAck).GetElements(elements));
    // kAck has no array index, so from ResultFlags on the offsets run one below the context tags:
    // offset 5 carries tag 6.
    ASSERT_EQ(elements.GetCount(), 6u);
    EXPECT_EQ(elements.GetElements()[2].name, "ResultFlags");
    EXPECT_EQ(elements.GetElements()[5].name, "FirstSequenceNumber");
    EXPECT_EQ(elements.GetElements()[5].contextTag, 6);
}

TEST(BACnetReadRangeACK, TrimKeepsTheWholeItemsThatFit) {
    // A limit of 100 less the fixed 20 leaves 80 octets, which is four items. Kept from the end,
    // items 1 to 6 go and the first sequence number moves from 1000 to 1006. The flag of the end
    // that lost items is cleared.
    const struct {
        const char* what;
        bool keepLastItems;
        const char* marks;
        bool firstItem, lastItem;
        std::uint32_t firstSequenceNumber;
    } cases[] = {
        {"from the start", false, "1 2 3 4 ", true, false, 1000},
        {"from the end", true, "7 8 9 10 ", false, true, 1006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags start set, so one found clear afterwards was cleared by the trim.
        const auto ack = TenItems(true, true);
        StackLogCapture log;  // the attempt that does not fit logs
        ASSERT_TRUE(ack->TrimItemsToEncodedLength(100, c.keepLastItems));
        EXPECT_EQ(Marks(*ack), c.marks);
        EXPECT_EQ(ack->GetItemCount().GetValue(), 4u);
        EXPECT_EQ(ack->GetResultFlags().GetBit(BACnetReadRangeACK::kFirstItem), c.firstItem);
        EXPECT_EQ(ack->GetResultFlags().GetBit(BACnetReadRangeACK::kLastItem), c.lastItem);
        EXPECT_TRUE(ack->GetResultFlags().GetBit(BACnetReadRangeACK::kMoreItems));
        EXPECT_EQ(ack->GetFirstSequenceNumber(), c.firstSequenceNumber);
        EXPECT_LE(EncodeValue(*ack).octets, 100);
    }
}

TEST(BACnetReadRangeACK, TrimLimits) {
    // An acknowledgement that fits is left as it is, also under a limit
    // above the largest message.
    for (const std::uint32_t maxOctets : {std::uint32_t{218}, std::uint32_t{65636}}) {
        // The full encoding is 18 + 10 * 20 = 218 octets, an exact fit. 65636 is 65536 + 100:
        // narrowed to 16 bits it would turn into 100 and cost six items.
        const auto ack = TenItems(true, false);
        EXPECT_TRUE(ack->TrimItemsToEncodedLength(maxOctets, false));
        EXPECT_EQ(ack->GetItemData().GetNumberOfObjects(), 10u);
        EXPECT_FALSE(ack->GetResultFlags().GetBit(BACnetReadRangeACK::kMoreItems));
        EXPECT_EQ(ack->GetFirstSequenceNumber(), 1000u);
    }
    EXPECT_FALSE(TenItems(true, true)->TrimItemsToEncodedLength(0, false));

    // Not one item fits: nothing changes.
    BACnetReadRangeACK large(kTrendLog, 1, 300, false, 0);
    // 202 octets, too many for the limit of 100. The second item would fit alone, but a trim from
    // the start does not skip the first to reach it.
    ASSERT_TRUE(large.InsertItemDataAndTakeControl(Item(1, 200), false, 0));
    ASSERT_TRUE(large.InsertItemDataAndTakeControl(Item(2), false, 0));
    ASSERT_TRUE(large.SetResultFlags(true, true, false));
    StackLogCapture log;
    EXPECT_FALSE(large.TrimItemsToEncodedLength(100, false));
    EXPECT_TRUE(log.Contains("ReadRange-ACK trim: not one item fits 100 octets"));
    EXPECT_EQ(large.GetItemData().GetNumberOfObjects(), 2u);
    EXPECT_FALSE(large.GetResultFlags().GetBit(BACnetReadRangeACK::kMoreItems));
}

}  // namespace
}  // namespace ZyrBACnetStack
