#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/network/BACnetBVLL.h"
#include "stack/network/BACnetBVLLControlMessages.h"
#include "stack/network/BACnetBVLLMessageFactory.h"
#include "stack/network/BACnetBVLLNpduMessages.h"
#include "stack/network/BACnetBVLLTableMessages.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// Decodes `octets` from a block of exactly their size.
std::uint16_t DecodeExact(BACnetBVLL& bvll, const Octets& octets, std::string* log = nullptr) {
    auto block = std::make_unique<std::uint8_t[]>(octets.size() + 1);
    std::copy(octets.begin(), octets.end(), block.get());
    std::uint16_t consumed = 0;
    const std::string text = CaptureStackLog([&] {
        consumed =
            bvll.Decode(octets.empty() ? nullptr : block.get(), static_cast<std::uint16_t>(octets.size()), nullptr);
    });
    if (log != nullptr) {
        *log = text;
    }
    return consumed;
}

RenderableAttributes AttributesOf(const IRenderable& value) {
    RenderableAttributes attributes;
    value.GetAttributes(attributes);
    return attributes;
}

// Every function of Annex J: what one frame decodes to, how much of it the
// decode consumes, its name and that it encodes back byte for byte.
TEST(BACnetBVLL, EveryFunctionRoundTrips) {
    struct Case {
        const char* frame;
        std::uint16_t consumed;
        const char* function;
        const char* name;
    } cases[] = {
        {"81 00 00 06 00 30", 6, "result", "BACnetBVLCResult"},
        {"81 01 00 18 C0 A8 01 0A BA C0 FF FF FF 00 0A 00 00 05 BA C0 FF FF FF FF", 24,
         "writeBroadcastDistributionTable", "WriteBroadcastDistributionTable"},
        {"81 01 00 04", 4, "writeBroadcastDistributionTable", "WriteBroadcastDistributionTable"},
        {"81 02 00 04", 4, "readBroadcastDistributionTable", "BACnetReadBroadcastDistributionTable"},
        {"81 03 00 0E C0 A8 01 0A BA C0 FF FF FF 00", 14, "readBroadcastDistributionTableAck",
         "BACnetReadBroadcastDistributionTableAck"},
        {"81 04 00 0E C0 A8 01 05 BA C0 01 02 03 04", 10, "forwardedNPDU", "ForwardedNPDU"},
        {"81 05 00 06 00 3C", 6, "registerForeignDevice", "RegisterForeignDevice"},
        {"81 06 00 04", 4, "readForeignDeviceTable", "BACnetReadForeignDeviceTable"},
        {"81 07 00 0E C0 A8 01 0B BA C0 00 3C 00 5A", 14, "readForeignDeviceTableAck", "ReadForeignDeviceTableAck"},
        {"81 08 00 0A C0 A8 01 0B BA C0", 10, "deleteForeignDeviceTableEntry", "BACnetDeleteForeignDeviceEntry"},
        {"81 09 00 06 01 00", 4, "distributeBroadcastToNetwork", "BACnetDistributeBroadcastToNetwork"},
        {"81 0A 00 0C 01 04 00 05 01 0C 0C 02", 4, "originalUnicastNPDU", "BACnetOriginalUnicastNPDU"},
        {"81 0B 00 04", 4, "originalBroadcastNPDU", "BACnetOriginalBroadcastNPDU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const Octets frame = FromHex(c.frame);
        BACnetBVLL bvll;
        ASSERT_EQ(DecodeExact(bvll, frame), c.consumed);
        EXPECT_TRUE(bvll.IsValid());
        EXPECT_EQ(bvll.GetLength(), frame.size());
        EXPECT_EQ(AttributesOf(bvll)["function"], c.function);
        ASSERT_NE(bvll.GetMessage(), nullptr);
        EXPECT_EQ(bvll.GetMessage()->GetName(), c.name);
        EXPECT_EQ(AttributesOf(*bvll.GetMessage())["length"], std::to_string(frame.size()));
        EXPECT_EQ(AttributesOf(*bvll.GetMessage())["type"], "129");
        EXPECT_EQ(ZyrTest::EncodeValue(bvll, 64).hex, Hex(frame));
        const BACnetBVLL copy(bvll);
        EXPECT_TRUE(copy.IsValid());
        EXPECT_EQ(ZyrTest::EncodeValue(copy, 64).hex, Hex(frame));
        if (bvll.HasNPDU()) {
            EXPECT_EQ(bvll.GetNPDULength(), frame.size() - c.consumed);
        }
    }
}

TEST(BACnetBVLL, MessagesRenderTheirMembers) {
    BACnetBVLL bvll;
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 04 00 0E C0 A8 01 05 BA C0 01 02 03 04")), 10);
    auto attributes = AttributesOf(*bvll.GetMessage());
    EXPECT_EQ(attributes["originatingipaddress"], "192.168.1.5:47808");
    EXPECT_EQ(attributes["originatingnpdu"], "01020304");
    EXPECT_EQ(ZyrTest::RenderedElements(bvll), "=192.168.1.5:47808\n");
    EXPECT_EQ(ZyrTest::ElementNames(bvll), std::vector<std::string>{""});

    ASSERT_EQ(DecodeExact(bvll, FromHex("81 0A 00 07 00 0A FF")), 4);
    EXPECT_EQ(AttributesOf(*bvll.GetMessage())["npdu"], "000AFF");
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 09 00 07 00 0A FF")), 4);
    EXPECT_EQ(AttributesOf(*bvll.GetMessage())["originatingnpdu"], "000AFF");
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 08 00 0A C0 A8 01 0A BA C0")), 10);
    EXPECT_EQ(AttributesOf(*bvll.GetMessage())["ipaddress"], "192.168.1.10:47808");
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 05 00 06 00 3C")), 6);
    EXPECT_EQ(AttributesOf(*bvll.GetMessage())["timetolive"], "60");
    EXPECT_FALSE(bvll.GetElements(*std::make_unique<RenderableElementList>()));

    ASSERT_EQ(DecodeExact(bvll, FromHex("81 00 00 06 00 30")), 6);
    EXPECT_EQ(AttributesOf(*bvll.GetMessage())["resultcode"], "48");
    RenderableElementList elements;
    ASSERT_TRUE(bvll.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1U);
    const IRenderable& result = *elements.GetElements()[0].value;
    EXPECT_EQ(result.GetName(), "Result");
    EXPECT_EQ(result.GetValueText(), "RegisterForeignDeviceNak");
    EXPECT_EQ(AttributesOf(result)["code"], "0x0030");
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 00 00 06 00 31")), 6);
    EXPECT_FALSE(bvll.GetElements(*std::make_unique<RenderableElementList>())) << "a code not in the table";

    ASSERT_EQ(DecodeExact(bvll, FromHex("81 01 00 18 C0 A8 01 0A BA C0 FF FF FF 00 0A 00 00 05 BA C0 FF FF FF FF")),
              24);
    EXPECT_EQ(ZyrTest::ElementNames(bvll), (std::vector<std::string>{"BDTEntry", "BDTEntry"}));
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 07 00 0E C0 A8 01 0B BA C0 00 3C 00 5A")), 14);
    EXPECT_EQ(ZyrTest::ElementNames(bvll), std::vector<std::string>{"FDTEntry"});
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 02 00 04")), 4);
    EXPECT_EQ(AttributesOf(bvll)["function"], "readBroadcastDistributionTable");
    EXPECT_TRUE(ZyrTest::ElementNames(bvll).empty());
}

TEST(BACnetBVLL, RefusedFrames) {
    struct Case {
        const char* what;
        Octets frame;
        const char* log;
    } cases[] = {
        {"nothing", {}, "Invalid parameters"},
        {"three octets", FromHex("81 0A 00"),
         "Buffer does not have enough bytes to decode a proper BVLL. bufferLength=[3]"},
        {"another type", FromHex("82 0A 00 04"), "Invalid BVLC type, expecting 0x81 for BACnet IP. bvlcType=[130]"},
        {"Secure-BVLL", FromHex("81 0C 00 04"), "Unable to generate service from object factory"},
        {"function 0x20", FromHex("81 20 00 04"), "Unable to generate service from object factory"},
        {"length beyond the octets", FromHex("81 0A 00 10 01 02 03 04 05 06 07 08"),
         "BVLC Length is not consistent with the received datagram. declaredLength=[16], bufferLength=[12]"},
        {"length below the header", FromHex("81 0A 00 03 01 00"),
         "BVLC Length is not consistent with the received datagram. declaredLength=[3], bufferLength=[6]"},
        {"Forwarded-NPDU shorter than its header", FromHex("81 04 00 09 C0 A8 01 05 BA C0"),
         "BVLC Length is shorter than the Forwarded-NPDU header. declaredLength=[9]"},
        {"Forwarded-NPDU cut short", FromHex("81 04 00 09 C0 A8 01 05 BA"),
         "Not enough bytes to decode Forwarded NPDU message"},
        {"BVLC-Result cut short", FromHex("81 00 00 05 00"), "Not enough bytes to decode BVLC-Result message"},
        {"Delete cut short", FromHex("81 08 00 0A C0 A8 01 0B BA"),
         "Not enough bytes to decode Delete Foreign Device Table Entry message"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetBVLL bvll;
        bvll.SetResultCode(0);
        std::string log;
        EXPECT_EQ(DecodeExact(bvll, c.frame, &log), 0);
        EXPECT_TRUE(Contains(log, c.log)) << log;
        // Too few octets to be a BVLL leave the one held; the others replace it.
        EXPECT_EQ(bvll.IsValid(), c.frame.size() < 4);
    }
    BACnetBVLL secure;
    std::string log;
    DecodeExact(secure, FromHex("81 0C 00 04"), &log);
    EXPECT_TRUE(Contains(log, "Invalid BVLC type\n"));
}

TEST(BACnetBVLL, LengthsAndRemainders) {
    BACnetBVLL bvll;
    // A remainder of octets behind the last entry is ignored.
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 01 00 0F C0 A8 01 0A BA C0 FF FF FF 00 77")), 14);
    EXPECT_EQ(static_cast<const BACnetWriteBroadcastDistributionTable*>(bvll.GetMessage())->GetEntries().size(), 1U);
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 64).hex, "81 01 00 0E C0 A8 01 0A BA C0 FF FF FF 00");
    // Fixed fields are read whatever smaller length the header states.
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 05 00 05 00 3C")), 6);
    std::uint16_t timeToLive = 0;
    EXPECT_TRUE(bvll.GetRegisterForeignDevice(&timeToLive));
    EXPECT_EQ(timeToLive, 60);
    EXPECT_EQ(bvll.GetLength(), 5);
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 00 00 08 00 30 00 00")), 6);
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 64).hex, "81 00 00 06 00 30");
    // A header-only request keeps its header's length and is written back so.
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 02 00 06 00 00")), 4);
    EXPECT_EQ(bvll.GetLength(), 4);
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 64).hex, "81 02 00 04");
    // The NPDU the length covers, not the octets given.
    ASSERT_EQ(DecodeExact(bvll, FromHex("81 0A 00 0C 01 02 03 04 05 06 07 08 09 0A")), 4);
    EXPECT_EQ(bvll.GetNPDULength(), 8);
    EXPECT_EQ(Hex(bvll.GetNPDU(), 8), "01 02 03 04 05 06 07 08");
}

TEST(BACnetBVLL, TableAcknowledgementsHoldCopiesOfTheEntries) {
    std::vector<BACnetBVLLBDTEntry> bdt(512);
    BACnetReadBroadcastDistributionTableAck ack;
    EXPECT_TRUE(ack.SetBDTEntries(&bdt));
    EXPECT_EQ(ack.GetLength(), 5124);
    BACnetReadBroadcastDistributionTableAck empty;
    const std::vector<BACnetBVLLBDTEntry> none;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(empty.SetBDTEntries(&none)); }), "Empty BDT Entry list"));
    EXPECT_EQ(empty.GetLength(), 4);
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(empty.SetBDTEntries(nullptr)); }), "Bdt entry is NULL"));
    BACnetReadForeignDeviceTableAck fdtAck;
    const std::vector<BACnetBVLLFDTEntry> noFdt;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(fdtAck.SetFDTEntries(&noFdt)); }), "Empty FDT Entry list"));

    // Through the BVLL: an empty table still gives a valid acknowledgement.
    BACnetBVLL bvll;
    bvll.SetReadBroadcastDistributionTableAck(&none);
    EXPECT_TRUE(bvll.IsValid());
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 16).hex, "81 03 00 04");
    const std::uint8_t address[] = {10, 0, 0, 7, 0xBA, 0xC0};
    const std::vector<BACnetBVLLFDTEntry> fdt{BACnetBVLLFDTEntry(address, 6, 60, 0)};
    bvll.SetReadForeignDeviceTableAck(&fdt);
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 16).hex, "81 07 00 0E 0A 00 00 07 BA C0 00 3C 00 5A");
    // Encoding a table that does not fit fails as a whole.
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_EQ(ZyrTest::EncodeValue(bvll, 13).hex, ""); }),
                         "Not enough bytes to encode all Foreign Device Table entries"));
}

TEST(BACnetBVLL, NpduMessagesEncodeTheOctetsTheyHold) {
    auto message = std::unique_ptr<BACnetBVLLBase>(BvllMessageFactory(BACnetBVLCFunction::kOriginalUnicastNPDU));
    auto& unicast = static_cast<BACnetOriginalUnicastNPDU&>(*message);
    const Octets npdu = ZyrTest::Counting(20);
    EXPECT_TRUE(unicast.SetNPDU(npdu.data(), 20));
    std::array<std::uint8_t, 32> out{};
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_EQ(unicast.Encode(out.data(), 23, nullptr), 0); }),
                         "Not enough bytes to get Original Unicast NPDU message"));
    EXPECT_EQ(unicast.Encode(out.data(), 24, nullptr), 24);
    EXPECT_EQ(Hex(out.data(), 4), "81 0A 00 18");
    EXPECT_FALSE(unicast.SetNPDU(nullptr, 0));

    EXPECT_EQ(BvllMessageFactory(BACnetBVLCFunction::kSecureBVLL), nullptr);
    const std::unique_ptr<BACnetBVLLBase> read(BvllMessageFactory(BACnetBVLCFunction::kReadBroadcastDistributionTable));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Encode(out.data(), 4, nullptr), 4);
    EXPECT_EQ(Hex(out.data(), 4), "81 02 00 04");
    for (unsigned function = 0; function < BACnetBVLCFunction::kSecureBVLL; ++function) {
        const std::unique_ptr<BACnetBVLLBase> made(BvllMessageFactory(static_cast<std::uint8_t>(function)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetFunction(), function);
        made->Reset();
        EXPECT_EQ(made->GetFunction(), function) << "a reset keeps the function of the class";
    }
}

TEST(BACnetBVLL, TypedSettersAndGetters) {
    BACnetBVLL bvll;
    EXPECT_TRUE(bvll.SetNakResultCodeByFunction(BACnetBVLCFunction::kDistributeBroadcastToNetwork));
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 8).hex, "81 00 00 06 00 60");
    for (const int none : {0, 3, 4, 7, 10, 11, 12}) {
        SCOPED_TRACE(none);
        const std::string log =
            CaptureStackLog([&] { EXPECT_FALSE(bvll.SetNakResultCodeByFunction(static_cast<std::uint8_t>(none))); });
        EXPECT_TRUE(Contains(log, "bvllFunction=[" + std::to_string(none) + "] does not have a NAK result code"));
        EXPECT_EQ(ZyrTest::EncodeValue(bvll, 8).hex, "81 00 00 06 00 60") << "unchanged";
    }
    const std::pair<std::uint8_t, const char*> naks[] = {
        {1, "00 10"}, {2, "00 20"}, {5, "00 30"}, {6, "00 40"}, {8, "00 50"}};
    for (const auto& [function, code] : naks) {
        EXPECT_TRUE(bvll.SetNakResultCodeByFunction(function));
        EXPECT_EQ(ZyrTest::EncodeValue(bvll, 8).hex, std::string("81 00 00 06 ") + code);
    }

    const std::uint8_t address[] = {10, 0, 0, 5, 0xBA, 0xC0};
    bvll.SetForwardedNPDU(address, 4, 0);
    EXPECT_FALSE(bvll.IsValid());
    EXPECT_EQ(bvll.GetMessage(), nullptr);
    bvll.SetForwardedNPDU(address, 6, 3);
    EXPECT_TRUE(bvll.IsValid());
    EXPECT_EQ(bvll.GetLength(), 13);
    std::array<std::uint8_t, 6> read{};
    EXPECT_TRUE(bvll.GetForwardedNPDU(read.data(), 6));
    EXPECT_EQ(Hex(read.data(), 6), "0A 00 00 05 BA C0");
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(bvll.GetForwardedNPDU(read.data(), 5)); }),
                         "Failed to get originating IP Address"))
        << "a buffer too small is a failure";
    EXPECT_FALSE(bvll.GetDeleteForeignDeviceTableEntry(read.data(), 6));
    std::uint16_t code = 0;
    EXPECT_TRUE(
        Contains(CaptureStackLog([&] { EXPECT_FALSE(bvll.GetResultCode(&code)); }), "bvll is not a result function"));

    bvll.SetRegisterForeignDevice(300);
    EXPECT_EQ(ZyrTest::EncodeValue(bvll, 8).hex, "81 05 00 06 01 2C");
    bvll.SetOriginalBroadcastNPDU(0);
    EXPECT_TRUE(bvll.HasNPDU());
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_EQ(bvll.GetNPDU(), nullptr); }), "NPDU not set"));
    bvll.SetFunction(BACnetBVLCFunction::kReadForeignDeviceTable);
    EXPECT_FALSE(bvll.IsValid()) << "an empty message of a function is not valid";
    EXPECT_TRUE(
        Contains(CaptureStackLog([&] { EXPECT_EQ(bvll.GetNPDULength(), 0); }), "Unable to identify BVLL Function"));
}

TEST(BACnetBVLL, EncodeRefusalsRecordTheirAbort) {
    BACnetBVLL bvll;
    ZyrTest::CodecResult result;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { result = ZyrTest::EncodeValue(bvll, 8); }), "Invalid bvll object"));
    ZyrTest::ExpectRecord(result.error, ZyrTest::kAbort, BACnetAbortReasonCode::kOther);
    bvll.SetResultCode(0);
    EXPECT_TRUE(Contains(CaptureStackLog([&] { result = ZyrTest::EncodeValue(bvll, 3); }),
                         "Not enough space to encode this object"));
    ZyrTest::ExpectRecord(result.error, ZyrTest::kAbort, BACnetAbortReasonCode::kSegmentationNotSupported);
    EXPECT_TRUE(
        Contains(CaptureStackLog([&] { result = ZyrTest::EncodeValue(bvll, 8, false); }), "Invalid parameters"));
    ZyrTest::ExpectRecord(result.error, ZyrTest::kAbort, BACnetAbortReasonCode::kOther);
    BACnetBVLL none;
    BACnetBVLL target;
    target.SetResultCode(0);
    EXPECT_TRUE(Contains(CaptureStackLog([&] { target = none; }), "service pointer m_bvllBase is NULL"));
    EXPECT_FALSE(target.IsValid());
}

}  // namespace
}  // namespace ZyrBACnetStack
