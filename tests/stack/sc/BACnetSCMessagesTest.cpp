/*
 * Checks the BACnet/SC messages against literal octets, in both directions and at the limits of
 * each field and buffer. A shared table of wire cases drives the round-trip and truncation tests,
 * and two later tests pick entries from it by index. Decoding goes through the factory or straight
 * into a message object, from a heap block of the input's size; encoding goes into a guarded
 * buffer and is compared as hex text. A result of 0 octets means refusal, and the refusal tests
 * also look for the logged reason. The remaining tests cover reset state, address flags, option
 * chains, allocation, partial updates and rendering.
 */
#include "stack/encoding/RenderableElementList.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCMessages.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

using Message = std::unique_ptr<BACnetSCBVLL>;

// The three VMACs must stay six octets long, because Make passes the length 6 whatever the size of
// the vector.
const Octets kVmacA = FromHex("A1 A2 A3 A4 A5 A6");
const Octets kVmacB = FromHex("B1 B2 B3 B4 B5 B6");
const Octets kBroadcast = FromHex("FF FF FF FF FF FF");
const Octets kUuid = FromHex("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");

// The octets of `text` as hex.
std::string TextHex(std::string_view text) {
    return Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// `octets` in a heap block of exactly their size, so that the address
// sanitizer catches a read past the end.
std::unique_ptr<std::uint8_t[]> Exact(const Octets& octets) {
    // At least one octet is allocated, so the block is a real one even for empty input, although
    // DecodeExact then passes null instead.
    auto block = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(octets.size(), 1));
    std::copy(octets.begin(), octets.end(), block.get());
    return block;
}

std::uint16_t DecodeExact(BACnetSCBVLL& message, const Octets& octets) {
    const auto block = Exact(octets);
    // Empty input is passed as a null pointer with length 0, which takes the "Buffer does not
    // exist" path. The block is freed on return, so checks made on the message afterwards would
    // also expose a pointer kept into the input.
    return message.Decode(octets.empty() ? nullptr : block.get(), static_cast<std::uint16_t>(octets.size()), nullptr);
}

// Decodes through the factory, as the packet does.
Message DecodeByFunction(const Octets& octets, std::uint16_t& consumed) {
    // The function octet selects the class, so the input needs at least one octet; at(0) throws on
    // an empty vector. The message owns what the factory returns. It comes back non-null even when
    // decoding fails, so callers have to tell failure by consumed being 0.
    Message message(BACnetSCBVLL::BvllFactory(octets.at(0)));
    consumed = message ? DecodeExact(*message, octets) : 0;
    return message;
}

// Encodes into exactly `capacity` octets of a larger buffer; "!" marks a
// write past the capacity.
std::string EncodeHex(const BACnetSCBVLL& message, std::uint16_t capacity = 1600) {
    // Sixteen guard octets of 0xEE follow the permitted room. An overrun shows as a guard octet
    // that changed, so a stray write of 0xEE itself would go unnoticed.
    Octets buffer(capacity + 16u, 0xEE);
    const std::uint16_t written = message.Encode(buffer.data(), capacity, nullptr);
    const bool overran = std::any_of(buffer.begin() + capacity, buffer.end(), [](std::uint8_t o) { return o != 0xEE; });
    // Only the reported octets are rendered. A refused encode reports 0 and gives "", while an
    // overrun puts "!" in front and so fails a comparison with either "" or plain hex.
    std::string hex = Hex(buffer.data(), written);
    if (overran) {
        hex.insert(hex.begin(), '!');
    }
    return hex;
}

// Builds a message the way a sender would. An empty address is not set at all, which leaves its
// control flag clear; a given one must have six octets. EXPECT is used because the ASSERT macros
// cannot return from a function with a result.
template <typename T>
std::unique_ptr<T> Make(std::uint16_t messageId, const Octets& origin = {}, const Octets& destination = {}) {
    auto message = std::make_unique<T>();
    message->SetMessageId(messageId);
    if (!origin.empty()) {
        EXPECT_TRUE(message->SetOriginatingVirtualAddress(origin.data(), 6));
    }
    if (!destination.empty()) {
        EXPECT_TRUE(message->SetDestinationVirtualAddress(destination.data(), 6));
    }
    return message;
}

// The marker is taken as the raw octet: 0x80 announces more options, 0x40 is must-understand, 0x20
// says header data follows, and the low five bits are the type. So 0xBF is type 31 with data and a
// successor. The caller keeps these bits consistent with the data and the chain.
BACnetSCHeaderOption Option(std::uint8_t marker, const Octets& data = {}) {
    return BACnetSCHeaderOption(marker, data.data(), static_cast<std::uint16_t>(data.size()));
}

// The returned reference points into the message and lives only as long as it does.
template <typename T>
const T& As(const BACnetSCBVLL& message) {
    const auto* typed = dynamic_cast<const T*>(&message);
    EXPECT_NE(typed, nullptr);
    return *typed;
}

// One message on the wire: its octets (`payload` follows the message and
// belongs to the packet), how it is built, and what decoding must find.
struct WireCase {
    // The hex must be the canonical encoding, since it is compared with the output of both the
    // decoded and the built message. A null check means that the octets alone say enough.
    const char* what;
    std::string hex;
    std::string payload;
    std::function<Message()> build;
    std::function<void(const BACnetSCBVLL&)> check;
};

// Keep the order when adding cases: other tests take entry 1, the NAK with details, and entry 10,
// the Connect-Request with Hello. Appending at the end is harmless to them.
std::vector<WireCase> WireCases() {
    // One space separates the URIs on the wire, with none after the last.
    const std::string uris = TextHex("wss://10.0.0.1:4443 wss://[fe80::1]:4443");
    return {
        {"BVLC-Result ACK", "00 00 00 01 06 00", "",
         [] {
             auto m = Make<BACnetSCBVLCResult>(1);
             // The result code is left at its reset value 0, which is an ACK and has no error
             // fields behind it.
             m->SetResultForBVLCFunction(6);
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& r = As<BACnetSCBVLCResult>(m);
             EXPECT_EQ(r.GetResultForBVLCFunction(), 6);
             EXPECT_EQ(r.GetResultCode(), 0);
         }},
        {"BVLC-Result NAK with both VMACs and details",
         "00 0C 12 34 A1 A2 A3 A4 A5 A6 B1 B2 B3 B4 B5 B6 01 01 41 00 07 00 33 " + TextHex("nope"), "",
         [] {
             auto m = Make<BACnetSCBVLCResult>(0x1234, kVmacA, kVmacB);
             // SetNak also sets the result code to 1. After the two addresses the wire holds
             // function 01, result 01, marker 41, class 00 07, code 00 33 and then the text. The
             // details carry no length of their own; they run to the end of the message.
             m->SetNak(1, 0x41, 7, 0x33, "nope", 4);
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& r = As<BACnetSCBVLCResult>(m);
             EXPECT_EQ(r.GetResultCode(), 1);
             EXPECT_EQ(r.GetErrorHeaderMarker(), 0x41);
             EXPECT_EQ(r.GetErrorClass(), 7);
             EXPECT_EQ(r.GetErrorCode(), 0x33);
             EXPECT_STREQ(r.GetErrorDetails(), "nope");
             EXPECT_EQ(Hex(m.GetOriginatingVirtualAddress(), 6), Hex(kVmacA));
             EXPECT_EQ(Hex(m.GetDestinationVirtualAddress(), 6), Hex(kVmacB));
         }},
        {"BVLC-Result NAK without details", "00 00 00 02 02 01 00 00 07 00 34", "",
         [] {
             auto m = Make<BACnetSCBVLCResult>(2);
             // Null details with length 0 end the message right after the error code, at 4 + 2 + 5
             // = 11 octets.
             m->SetNak(2, 0, 7, 0x34, nullptr, 0);
             return m;
         },
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCBVLCResult>(m).GetErrorDetailsLength(), 0u); }},
        {"Encapsulated-NPDU broadcast with originating VMAC and a data option",
         "01 0D 00 07 A1 A2 A3 A4 A5 A6 FF FF FF FF FF FF 01", "01 20 FF FF 00 FF 10 08",
         [] {
             // Control 0x0D is 0x08 for the originating address, 0x04 for the destination and 0x01
             // for data options. The message ends after 4 + 6 + 6 + 1 = 17 octets, and the NPDU
             // behind it must be left for the packet.
             auto m = Make<BACnetSCEncapsulatedNPDU>(7, kVmacA, kBroadcast);
             m->InsertDataOption(Option(0x01));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             // ASSERT leaves this lambda before the index below could reach into an empty list; it
             // does not end the calling test.
             ASSERT_EQ(m.GetDataOptions().size(), 1u);
             EXPECT_EQ(m.GetDataOptions()[0].GetHeaderOptionType(), 1);
             EXPECT_TRUE(m.GetDestinationOptions().empty());
         }},
        {"Encapsulated-NPDU with a must-understand destination option and chained data options",
         "01 03 00 08 41 BF 00 04 00 08 2A 01 21 00 00", "01 00 10 08",
         [] {
             auto m = Make<BACnetSCEncapsulatedNPDU>(8);
             m->InsertDestinationOption(Option(0x41));
             // The markers already carry the More Options bit, so the first data option is 0xBF
             // and the last 0x21. Destination options come before data options on the wire,
             // whichever kind was inserted first.
             m->InsertDataOption(Option(0xBF, FromHex("00 08 2A 01")));
             m->InsertDataOption(Option(0x21));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             ASSERT_EQ(m.GetDestinationOptions().size(), 1u);
             EXPECT_TRUE(m.GetDestinationOptions()[0].HasMustUnderstand());
             EXPECT_FALSE(m.GetDestinationOptions()[0].HasHeaderData());
             ASSERT_EQ(m.GetDataOptions().size(), 2u);
             EXPECT_TRUE(m.GetDataOptions()[0].HasMoreOptions());
             EXPECT_EQ(m.GetDataOptions()[0].GetHeaderOptionType(), 31);
             EXPECT_EQ(Hex(m.GetDataOptions()[0].GetHeaderData(), m.GetDataOptions()[0].GetHeaderDataLength()),
                       "00 08 2A 01");
             // Marker 0x21 with length 00 00 keeps header data present but empty, which differs
             // from an option without the 0x20 bit, where no length field is written.
             EXPECT_TRUE(m.GetDataOptions()[1].HasHeaderData());
             EXPECT_EQ(m.GetDataOptions()[1].GetHeaderDataLength(), 0);
         }},
        {"Address-Resolution", "02 04 00 03 B1 B2 B3 B4 B5 B6", "",
         [] { return Make<BACnetSCAddressResolution>(3, {}, kVmacB); }, nullptr},
        {"Address-Resolution-ACK with two URIs", "03 08 00 03 A1 A2 A3 A4 A5 A6 " + uris, "",
         [] {
             auto m = Make<BACnetSCAddressResolutionACK>(3, kVmacA);
             m->InsertWebSocketUri("wss://10.0.0.1:4443");
             m->InsertWebSocketUri("wss://[fe80::1]:4443");
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& ack = As<BACnetSCAddressResolutionACK>(m);
             ASSERT_EQ(ack.GetNumberOfWebSocketUris(), 2u);
             EXPECT_EQ(ack.GetWebSocketUri(0), "wss://10.0.0.1:4443");
             EXPECT_EQ(ack.GetWebSocketUri(1), "wss://[fe80::1]:4443");
             // An index past the last URI yields an empty string.
             EXPECT_EQ(ack.GetWebSocketUri(2), "");
         }},
        {"Address-Resolution-ACK without URIs", "03 00 00 04", "",
         [] { return Make<BACnetSCAddressResolutionACK>(4); },
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCAddressResolutionACK>(m).GetNumberOfWebSocketUris(), 0u); }},
        {"Advertisement", "04 00 00 05 02 01 06 40 05 D9", "",
         [] {
             auto m = Make<BACnetSCAdvertisement>(5);
             // The wire holds status 02, accept 01, then 1600 as 06 40 and 1497 as 05 D9, high
             // octet first. Both lengths sit on their lower limits.
             EXPECT_TRUE(m->SetAdvertisementProperties(2, 1, 1600, 1497));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& a = As<BACnetSCAdvertisement>(m);
             EXPECT_EQ(a.GetHubConnectionStatus(), 2);
             EXPECT_EQ(a.GetAcceptDirectConnections(), 1);
             EXPECT_EQ(a.GetMaximumBVLCLength(), 1600);
             EXPECT_EQ(a.GetMaximumNPDULength(), 1497);
         }},
        {"Advertisement-Solicitation", "05 04 00 06 B1 B2 B3 B4 B5 B6", "",
         [] { return Make<BACnetSCAdvertisementSolicitation>(6, {}, kVmacB); }, nullptr},
        {"Connect-Request with Hello",
         "06 02 00 01 22 00 01 01 A1 A2 A3 A4 A5 A6 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 06 40 05 D9", "",
         [] {
             auto m = Make<BACnetSCConnectRequest>(1);
             // The last argument becomes a Hello destination option, and that in turn sets control
             // flag 0x02. Its octets 22 00 01 01 are type 2 with data, length 1 and the
             // capabilities, and they come before the VMAC because options belong to the header.
             EXPECT_TRUE(m->SetConnectionProperties(kVmacA.data(), 6, kUuid.data(), 16, 1600, 1497, 0x01));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& c = As<BACnetSCConnectRequest>(m);
             EXPECT_EQ(Hex(c.GetVMACAddress(), 6), Hex(kVmacA));
             EXPECT_EQ(Hex(c.GetDeviceUUID(), 16), Hex(kUuid));
             EXPECT_EQ(c.GetMaximumBVLCLength(), 1600);
             EXPECT_EQ(c.GetMaximumNPDULength(), 1497);
             EXPECT_EQ(c.GetHelloCapabilities(), 0x01);
         }},
        {"Connect-Accept with Hello",
         "07 02 00 01 22 00 01 03 B1 B2 B3 B4 B5 B6 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF FF FF EF 8F", "",
         [] {
             auto m = Make<BACnetSCConnectAccept>(1);
             // Both upper limits are used here: 65535 is FF FF and 61327 is EF 8F.
             EXPECT_TRUE(m->SetConnectionProperties(kVmacB.data(), 6, kUuid.data(), 16, 65535, 61327, 0x03));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& c = As<BACnetSCConnectAccept>(m);
             EXPECT_EQ(c.GetMaximumBVLCLength(), 65535);
             EXPECT_EQ(c.GetMaximumNPDULength(), 61327);
             EXPECT_EQ(c.GetHelloCapabilities(), 0x03);
         }},
        {"Disconnect-Request", "08 00 00 09", "", [] { return Make<BACnetSCDisconnectRequest>(9); }, nullptr},
        {"Disconnect-ACK", "09 00 00 09", "", [] { return Make<BACnetSCDisconnectACK>(9); }, nullptr},
        {"Heartbeat-Request", "0A 00 00 01", "", [] { return Make<BACnetSCHeartbeatRequest>(1); },
         [](const BACnetSCBVLL& m) { EXPECT_EQ(m.GetMessageId(), 1); }},
        {"Heartbeat-ACK", "0B 00 00 01", "", [] { return Make<BACnetSCHeartbeatACK>(1); }, nullptr},
        {"Proprietary-Message", "0C 04 00 10 B1 B2 B3 B4 B5 B6 01 23 05 DE AD BE EF", "",
         [] {
             auto m = Make<BACnetSCProprietaryMessage>(0x10, {}, kVmacB);
             m->SetVendorIdentifier(0x0123);
             m->SetProprietaryFunction(5);
             const Octets data = FromHex("DE AD BE EF");
             // The data follows the two vendor octets and the function octet without a length, so
             // it reaches to the end of the message.
             EXPECT_TRUE(m->SetProprietaryData(data.data(), 4));
             return m;
         },
         [](const BACnetSCBVLL& m) {
             const auto& p = As<BACnetSCProprietaryMessage>(m);
             EXPECT_EQ(p.GetVendorIdentifier(), 0x0123);
             EXPECT_EQ(p.GetProprietaryFunction(), 5);
             EXPECT_EQ(Hex(p.GetProprietaryData(), p.GetProprietaryDataLength()), "DE AD BE EF");
         }},
        {"Proprietary-Message without data", "0C 00 00 11 FF FF 00", "",
         [] {
             auto m = Make<BACnetSCProprietaryMessage>(0x11);
             // The function is not set and is written as its reset value 00.
             m->SetVendorIdentifier(0xFFFF);
             return m;
         },
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCProprietaryMessage>(m).GetProprietaryDataLength(), 0); }},
    };
}

TEST(BACnetSCMessages, EveryMessageEncodesAndDecodesByteForByte) {
    for (const WireCase& c : WireCases()) {
        SCOPED_TRACE(c.what);
        const Octets message = FromHex(c.hex);
        // The payload is appended for decoding only, so consumed must stop at the message even
        // though more octets are at hand.
        const Octets wire = FromHex(c.hex + " " + c.payload);

        std::uint16_t consumed = 0;
        const Message decoded = DecodeByFunction(wire, consumed);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(consumed, message.size());
        EXPECT_EQ(decoded->GetBvlcFunction(), message[0]);
        EXPECT_EQ(decoded->GetFunction(), message[0]);
        EXPECT_EQ(decoded->GetName().rfind("BACnetSC", 0), 0u);
        if (c.check) {
            c.check(*decoded);
        }
        // Encoding what was decoded shows that no field was lost, including those a case does not
        // check by getter.
        EXPECT_EQ(EncodeHex(*decoded), Hex(message));

        const Message built = c.build();
        // The setters derive the control octet as they go; for the NAK with both addresses they
        // must arrive at 0x0C.
        EXPECT_EQ(built->GetControlFlags(), message[1]);
        // Exactly the room it needs, and one octet less is refused.
        const auto room = static_cast<std::uint16_t>(message.size());
        EXPECT_EQ(EncodeHex(*built, room), Hex(message));
        StackLogCapture log;
        // One octet too few must report nothing written and leave the guard octets alone.
        EXPECT_EQ(EncodeHex(*built, static_cast<std::uint16_t>(room - 1)), "");
    }
}

TEST(BACnetSCMessages, EveryCutShortMessageIsRefusedWithoutReadingPastIt) {
    for (const WireCase& c : WireCases()) {
        const Octets message = FromHex(c.hex);
        // Cutting starts at 1 because the factory needs the function octet to choose a class.
        for (std::size_t cut = 1; cut < message.size(); ++cut) {
            SCOPED_TRACE(std::string(c.what) + " cut to " + std::to_string(cut));
            const Octets input(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(cut));
            std::uint16_t consumed = 0;
            StackLogCapture log;
            const Message decoded = DecodeByFunction(input, consumed);
            // A NAK's details and a list of URIs or proprietary data run to
            // the end of the message, so a cut inside them is a shorter message.
            if (consumed != 0) {
                // A shortened message that is still accepted must have used up its whole input.
                // The NAK of 27 octets, for example, is complete from 23 on, so cuts to 23 through
                // 26 decode with zero to three octets of details.
                EXPECT_EQ(consumed, cut);
                EXPECT_TRUE(message[0] == 0 || message[0] == 3 || message[0] == 12) << Hex(input);
            }
        }
    }
}

// Each input breaks one rule, mostly by the smallest step: 06 3F is 1599 and 05 D8 is 1496, just
// under the lower limits, while EF 90 is 61328, just over the NPDU limit. Marker 82 promises
// another option that does not come. In 20 00 05 01 02 the option claims five octets of data and
// two remain.
TEST(BACnetSCMessages, DecodingRefusesMalformedInputWithTheReason) {
    struct Case {
        const char* what;
        std::string hex;
        const char* log;
    } cases[] = {
        {"no octets", "", "Buffer does not exist"},
        {"three octets", "0A 00 00", "Buffer is smaller than the minimum size of a SC BVLC"},
        {"originating VMAC cut", "0A 08 00 01 01 02 03 04 05",
         "Originating Virtual Address flag is set, but buffer does not contain enough bytes for the address"},
        {"destination VMAC behind the originating one cut", "0A 0C 00 01 A1 A2 A3 A4 A5 A6 B1 B2 B3 B4 B5",
         "Destination Virtual Address flag is set, but buffer does not contain enough bytes for the address"},
        {"destination list ends with More Options", "0A 02 00 01 82", "Failed to decode a destination option"},
        {"data options flagged but absent", "0A 01 00 01", "Failed to decode a data option"},
        {"header data without length", "0A 02 00 01 20", "Invalid bufferLength for header option with header data"},
        {"header data cut", "0A 02 00 01 20 00 05 01 02",
         "Remaining number of bytes=[2] is smaller than the expected headerLength=[5]"},
        {"result without code", "00 00 00 01 06",
         "Not enough bytes to decode the Result for BVLC Function and Result Code"},
        {"result code 2", "00 00 00 01 06 02", "Invalid result code=[2]"},
        {"NAK cut", "00 00 00 01 06 01 00 00 07 00",
         "Received a NAK result, but there are not enough bytes to decode the error parameters"},
        {"advertisement cut", "04 00 00 01 01 01 06 40 05", "Not enough bytes to decode the Advertisement properties"},
        {"advertisement status 3", "04 00 00 01 03 01 06 40 05 D9", "Invalid hubConnectionStatus in Advertisement"},
        {"advertisement accept 2", "04 00 00 01 01 02 06 40 05 D9", "Invalid acceptDirectConnections in Advertisement"},
        {"advertisement BVLC 1599", "04 00 00 01 01 01 06 3F 05 D9",
         "Invalid maximumBVLCLength.  Must be between 1600 and 65535"},
        {"advertisement NPDU 1496", "04 00 00 01 01 01 06 40 05 D8", "Invalid maximumNPDULength in Advertisement"},
        {"advertisement NPDU 61328", "04 00 00 01 01 01 06 40 EF 90",
         "Invalid maximumNPDULength.  Must be between 1497 and 61327"},
        {"connect request 25 payload octets", "06 00 00 01 " + Hex(kVmacA) + " " + Hex(kUuid) + " 06 40 05",
         "Not enough bytes to decode the ConnectRequest properties"},
        {"connect request NPDU 61328", "06 00 00 01 " + Hex(kVmacA) + " " + Hex(kUuid) + " 06 40 EF 90",
         "Invalid maximumNPDULength in ConnectRequest"},
        {"connect accept BVLC 1599", "07 00 00 01 " + Hex(kVmacA) + " " + Hex(kUuid) + " 06 3F 05 D9",
         "Invalid maximumBVLCLength in ConnectAccept"},
        {"connect accept header cut", "07 08 00 01 A1", "Failed to decode the common parameters of the BVLL packet"},
        {"proprietary cut", "0C 00 00 01 01 23", "Not enough bytes to decode the Proprietary Message payload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Octets input = FromHex(c.hex);
        // Every class refuses the bare header faults alike.
        const std::uint8_t function = input.empty() ? BACnetSCBVLL::kHeartbeatRequest : input[0];
        Message message(BACnetSCBVLL::BvllFactory(function));
        ASSERT_NE(message, nullptr);
        StackLogCapture log;
        EXPECT_EQ(DecodeExact(*message, input), 0);
        // One failure may log several lines, from the field up to the message, so the expected one
        // only has to be among them.
        EXPECT_TRUE(log.Contains("Error: " + std::string(c.log))) << log.Text();
    }
}

// The counterpart of the refusals: input just long enough, or with octets left over. Consumed
// shows where a payload ends. A Connect-Request takes 4 + 26 = 30 octets and leaves the 77 behind
// it, whereas the URI list takes all of its 4 + 19 = 23 octets, spaces included. Without a Hello
// option the capabilities read as 0.
TEST(BACnetSCMessages, DecodingTakesTheEdgesOfEachPayload) {
    struct Case {
        const char* what;
        std::string hex;
        std::uint16_t consumed;
        std::function<void(const BACnetSCBVLL&)> check;
    } cases[] = {
        {"ACK with three more octets", "00 00 00 01 06 00 01 02 03", 6, nullptr},
        {"NAK with exactly five octets after the code", "00 00 00 01 06 01 00 00 07 00 0C", 11,
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCBVLCResult>(m).GetErrorDetailsLength(), 0u); }},
        {"URIs with runs of spaces", "03 00 00 01 " + TextHex("  wss://a  wss://b "), 23,
         [](const BACnetSCBVLL& m) {
             const auto& ack = As<BACnetSCAddressResolutionACK>(m);
             // Leading, trailing and doubled spaces must not produce empty URIs.
             ASSERT_EQ(ack.GetNumberOfWebSocketUris(), 2u);
             EXPECT_EQ(ack.GetWebSocketUri(0), "wss://a");
             EXPECT_EQ(ack.GetWebSocketUri(1), "wss://b");
         }},
        {"advertisement limits", "04 00 00 01 00 00 06 40 EF 8F 99", 10,
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCAdvertisement>(m).GetMaximumNPDULength(), 61327); }},
        {"connect request with 27 payload octets", "06 00 00 01 " + Hex(kVmacA) + " " + Hex(kUuid) + " FF FF 05 D9 77",
         30, [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCConnectRequest>(m).GetHelloCapabilities(), 0); }},
        {"proprietary with exactly three payload octets", "0C 00 00 01 01 23 05", 7,
         [](const BACnetSCBVLL& m) { EXPECT_EQ(As<BACnetSCProprietaryMessage>(m).GetProprietaryDataLength(), 0); }},
        {"heartbeat with two trailing octets", "0A 00 00 01 55 66", 4, nullptr},
        {"reserved control bits kept", "0A 10 00 01", 4,
         [](const BACnetSCBVLL& m) { EXPECT_EQ(EncodeHex(m), "0A 10 00 01"); }},
        {"header option without data followed by more octets", "0A 02 00 01 01 20 00 02", 5,
         [](const BACnetSCBVLL& m) { EXPECT_EQ(m.GetDestinationOptions().size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint16_t consumed = 0;
        const Message message = DecodeByFunction(FromHex(c.hex), consumed);
        // An option list ends at the first marker without the 0x80 bit: in 01 20 00 02 just the 01
        // is taken, although 20 could begin another option.
        EXPECT_EQ(consumed, c.consumed);
        if (c.check) {
            c.check(*message);
        }
    }
}

TEST(BACnetSCMessages, EncodingRefusesWhatDoesNotFit) {
    // This NAK needs 4 + 2 + 5 + 1 = 12 octets. With a capacity of 11 the fixed error fields fit
    // and the one octet of details does not.
    const auto nak = [] {
        auto m = Make<BACnetSCBVLCResult>(1);
        m->SetNak(6, 0, 7, 1, "x", 1);
        return m;
    };
    // The setter takes the code 2 unchecked and the encoder refuses it. The case therefore gets 64
    // octets, so that lack of room cannot be the cause.
    const auto badCode = [] {
        auto m = Make<BACnetSCBVLCResult>(1);
        m->SetResultCode(2);
        return m;
    };
    const auto uris = [] {
        auto m = Make<BACnetSCAddressResolutionACK>(1);
        m->InsertWebSocketUri("wss://a");
        m->InsertWebSocketUri("wss://b");
        return m;
    };
    // The whole message would take 4 + 1 + 5 = 10 octets. At 6 there is room for the first option
    // and for the marker of the second, but not for its length and data. Two cases use this setup,
    // because that one failure logs both the general and the detailed reason.
    const auto twoOptions = [] {
        auto m = Make<BACnetSCHeartbeatRequest>(1);
        m->InsertDestinationOption(Option(0x81));
        m->InsertDestinationOption(Option(0x21, FromHex("01 02")));
        return m;
    };
    struct Case {
        const char* what;
        std::function<Message()> build;
        // Mostly one octet less than the message or its next part needs, such as 9 for a header
        // with one address (10) or 29 for a Connect-Request (30). A capacity of 0 counts as no
        // buffer, even though the pointer is valid.
        std::uint16_t capacity;
        const char* log;
    } cases[] = {
        {"no room", [] { return Make<BACnetSCHeartbeatRequest>(1); }, 0, "Buffer does not exist"},
        {"three octets", [] { return Make<BACnetSCHeartbeatRequest>(1); }, 3,
         "Buffer is smaller than the minimum size of a SC BVLC"},
        {"originating VMAC", [] { return Make<BACnetSCHeartbeatRequest>(1, kVmacA); }, 9,
         "Originating Virtual Address flag is set, but buffer does not contain enough bytes to encode the address"},
        {"destination VMAC", [] { return Make<BACnetSCHeartbeatRequest>(1, kVmacA, kVmacB); }, 15,
         "Destination Virtual Address flag is set, but buffer does not contain enough bytes to encode the address"},
        {"second destination option", twoOptions, 6, "Failed to encode destinationOption at index=[1]"},
        {"second destination option's data", twoOptions, 6,
         "Not enough space in the buffer to encode the headerOption"},
        {"result code 2", badCode, 64, "Invalid result code=[2]"},
        {"result code", [] { return Make<BACnetSCBVLCResult>(1); }, 5,
         "Not enough bytes to encode the Result for BVLC Function and Result Code"},
        {"NAK details", nak, 11, "Encoding a NAK result, but there are not enough bytes to encode the error parameters"},
        {"second URI", uris, 4 + 8 + 6, "Not enough space in the buffer to encode websockerURI at index=[1]"},
        {"advertisement", [] { return Make<BACnetSCAdvertisement>(1); }, 9,
         "Not enough bytes to encode the Advertisement properties"},
        {"connect request", [] { return Make<BACnetSCConnectRequest>(1); }, 29,
         "Not enough bytes to encode the ConnectRequest properties"},
        {"connect accept header", [] { return Make<BACnetSCConnectAccept>(1, kVmacA); }, 8,
         "Failed to encode the common parameters of the BVLL packet"},
        {"proprietary", [] { return Make<BACnetSCProprietaryMessage>(1); }, 6,
         "Not enough bytes to encode the Proprietary Message payload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Message message = c.build();
        StackLogCapture log;
        // Part of the message may already be in the buffer at the point of refusal; the returned
        // length must still be 0.
        EXPECT_EQ(EncodeHex(*message, c.capacity), "");
        EXPECT_TRUE(log.Contains("Error: " + std::string(c.log))) << log.Text();
    }
    // No separator follows the last URI, so none needs room.
    EXPECT_EQ(EncodeHex(*uris(), 4 + 8 + 7), "03 00 00 01 " + TextHex("wss://a wss://b"));
}

TEST(BACnetSCMessages, TheFactoryMakesTheClassOfEachFunctionInItsResetState) {
    // Indexed by function number, so a rise of kMaxBvlcFunction needs a new name here, or the loop
    // below reads past the end of the array.
    const char* const names[] = {"BACnetSCBVLCResult",        "BACnetSCEncapsulatedNPDU",
                                 "BACnetSCAddressResolution", "BACnetSCAddressResolutionACK",
                                 "BACnetSCAdvertisement",     "BACnetSCAdvertisementSolicitation",
                                 "BACnetSCConnectRequest",    "BACnetSCConnectAccept",
                                 "BACnetSCDisconnectRequest", "BACnetSCDisconnectACK",
                                 "BACnetSCHeartbeatRequest",  "BACnetSCHeartbeatACK",
                                 "BACnetSCProprietaryMessage"};
    for (std::uint8_t function = 0; function <= BACnetSCBVLL::kMaxBvlcFunction; ++function) {
        const Message message(BACnetSCBVLL::BvllFactory(function));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetBvlcFunction(), function);
        EXPECT_EQ(message->GetName(), names[function]);
        EXPECT_EQ(message->GetControlFlags(), 0);
        // Eleven characters are four octets as hex, 4 * 2 digits and 3 spaces. The comparison
        // stops there because many classes write a payload after the header.
        EXPECT_EQ(EncodeHex(*message).substr(0, 11), Hex(Octets{function, 0, 0, 0}));
    }
    {
        StackLogCapture log;
        EXPECT_EQ(BACnetSCBVLL::BvllFactory(13), nullptr);
        EXPECT_TRUE(log.Contains("Error: Invalid bvlcFunction=[13]")) << log.Text();
    }
    {
        // While this object lives, nothrow allocations fail, and the factory must answer with null
        // instead of throwing. The block limits that to the one call.
        const ZyrTest::FailNothrowAllocations noMemory;
        EXPECT_EQ(BACnetSCBVLL::BvllFactory(BACnetSCBVLL::kConnectRequest), nullptr);
    }

    // A new advertisement is already encodable: status and accept are 0, the BVLC length is 65535
    // and the NPDU length 1497. Zero lengths would lie outside the permitted ranges.
    BACnetSCAdvertisement advertisement;
    EXPECT_EQ(EncodeHex(advertisement), "04 00 00 00 00 00 FF FF 05 D9");
    BACnetSCConnectAccept accept;
    // The 22 zero octets are the unset VMAC (6) and UUID (16).
    EXPECT_EQ(EncodeHex(accept), "07 00 00 00 " + Hex(Octets(22, 0)) + " FF FF 05 D9");

    // Reset after a decode restores the same defaults.
    std::uint16_t consumed = 0;
    // Addresses, message id, status, accept and both lengths all differ from their defaults here
    // (06 00 is 1536), so a field that Reset forgot would show in the encoding.
    Message decoded = DecodeByFunction(FromHex("04 0C 00 05 " + Hex(kVmacA) + " " + Hex(kVmacB) + " 02 01 06 40 06 00"),
                                       consumed);
    ASSERT_NE(consumed, 0);
    decoded->Reset();
    EXPECT_EQ(EncodeHex(*decoded), "04 00 00 00 00 00 FF FF 05 D9");
    EXPECT_EQ(decoded->GetOriginatingVirtualAddress(), nullptr);
}

TEST(BACnetSCMessages, TheHeaderAloneDecodesAnyMessage) {
    // The base class is used directly and reads only header, addresses and options.
    BACnetSCBVLL header;
    EXPECT_EQ(DecodeExact(header, FromHex("0A 00 00 01")), 4);
    EXPECT_EQ(header.GetFunction(), BACnetSCBVLL::kHeartbeatRequest);
    // The two getters differ on the base class: GetFunction gives the octet that was decoded,
    // while GetBvlcFunction stays 0. In the classes the factory makes, both agree.
    EXPECT_EQ(header.GetBvlcFunction(), 0);
    EXPECT_EQ(header.GetMessageId(), 1);
    // The function octet is not checked by the header: that is the factory's work.
    EXPECT_EQ(DecodeExact(header, FromHex("7F 08 00 02 A1 A2 A3 A4 A5 A6")), 10);
    EXPECT_EQ(Hex(header.GetOriginatingVirtualAddress(), 6), Hex(kVmacA));
    EXPECT_EQ(EncodeHex(header), "7F 08 00 02 A1 A2 A3 A4 A5 A6");
    header.Reset();
    EXPECT_EQ(EncodeHex(header), "00 00 00 00");
}

TEST(BACnetSCMessages, AVirtualAddressAndItsFlagChangeTogether) {
    BACnetSCHeartbeatRequest message;
    // The destination is set first on purpose: the wire order, originating address before
    // destination, must not depend on the order of the calls.
    EXPECT_TRUE(message.SetDestinationVirtualAddress(kVmacB.data(), 6));
    EXPECT_TRUE(message.SetOriginatingVirtualAddress(kVmacA.data(), 6));
    EXPECT_EQ(message.GetControlFlags(), 0x0C);
    EXPECT_EQ(EncodeHex(message), "0A 0C 00 00 " + Hex(kVmacA) + " " + Hex(kVmacB));
    {
        StackLogCapture log;
        // A wrong length and a null pointer with a non-zero length are both refused, and neither
        // may disturb the stored address or its flag.
        EXPECT_FALSE(message.SetOriginatingVirtualAddress(kVmacB.data(), 5));
        EXPECT_FALSE(message.SetDestinationVirtualAddress(nullptr, 6));
        EXPECT_TRUE(log.Contains("Error: Invalid originatingAddress, must be an octetstring of 6 bytes"));
        EXPECT_TRUE(log.Contains("Error: Invalid destinationVirtualAddress, must be an octetstring of 6 bytes"));
    }
    EXPECT_EQ(Hex(message.GetOriginatingVirtualAddress(), 6), Hex(kVmacA));
    // Null with length 0 is the valid way to remove an address. It clears the flag as well, so
    // 0x0C becomes 0x04; a flag left set would announce six octets that are not written.
    EXPECT_TRUE(message.SetOriginatingVirtualAddress(nullptr, 0));
    EXPECT_EQ(message.GetControlFlags(), 0x04);
    EXPECT_EQ(message.GetOriginatingVirtualAddress(), nullptr);
    EXPECT_EQ(EncodeHex(message), "0A 04 00 00 " + Hex(kVmacB));
}

TEST(BACnetSCMessages, RemovingDataOptionsRechainsTheRest) {
    BACnetSCEncapsulatedNPDU message;
    // The chain is type 3 with one octet of data (A3), type 5 (85) and type 3 again (03). Both
    // ends share a type, so one removal has to take the first and the last.
    message.InsertDataOption(Option(0xA3, FromHex("01")));
    message.InsertDataOption(Option(0x85));
    message.InsertDataOption(Option(0x03));
    // Removing a type that is not present returns 0 and leaves the octets unchanged.
    EXPECT_EQ(message.RemoveDataOptionsOfType(7), 0);
    EXPECT_EQ(EncodeHex(message), "01 01 00 00 A3 00 01 01 85 03");

    EXPECT_EQ(message.RemoveDataOptionsOfType(3), 2);
    ASSERT_EQ(message.GetDataOptions().size(), 1u);
    EXPECT_EQ(message.GetDataOptions()[0].GetHeaderOptionType(), 5);
    // Type 5 has become the last option, so its marker must drop from 85 to 05. With the bit still
    // set, a decoder would look for another option and refuse the message.
    EXPECT_FALSE(message.GetDataOptions()[0].HasMoreOptions());
    EXPECT_EQ(EncodeHex(message), "01 01 00 00 05");

    EXPECT_EQ(message.RemoveDataOptionsOfType(5), 1);
    // With the last option gone, control flag 0x01 must go too, since a flagged but empty list is
    // refused when decoded.
    EXPECT_FALSE(message.HasDataOptions());
    EXPECT_EQ(EncodeHex(message), "01 00 00 00");
}

TEST(BACnetSCMessages, ManyOptionsAndLongOptionDataLeaveTheInlineRoom) {
    // Twenty data options, the fifth with 300 octets of data.
    std::string hex = "01 01 00 2A";
    BACnetSCEncapsulatedNPDU built;
    built.SetMessageId(0x2A);
    for (int i = 0; i < 20; ++i) {
        const bool last = i == 19;
        // This gives 9F for most options, BF for the fifth, which has data, and 1F for the last,
        // which ends the chain.
        const auto marker = static_cast<std::uint8_t>((last ? 0x00 : 0x80) | (i == 4 ? 0x20 : 0x00) | 0x1F);
        const Octets data = i == 4 ? Octets(300, 0x5A) : Octets{};
        hex += ' ';
        hex += Hex(Octets{marker});
        if (i == 4) {
            // The length 01 2C is 300, so the whole message takes 4 + 20 + 2 + 300 = 326 octets.
            hex += " 01 2C " + Hex(data);
        }
        built.InsertDataOption(Option(marker, data));
    }
    EXPECT_EQ(EncodeHex(built), hex);
    BACnetSCEncapsulatedNPDU decoded;
    EXPECT_EQ(DecodeExact(decoded, FromHex(hex)), FromHex(hex).size());
    EXPECT_EQ(decoded.GetDataOptions().size(), 20u);
    // The copy must own its options and their data. It is emptied below, and the last check shows
    // that the original still encodes in full.
    BACnetSCEncapsulatedNPDU copy = decoded;
    EXPECT_EQ(EncodeHex(copy), hex);
    EXPECT_EQ(copy.RemoveDataOptionsOfType(31), 20);
    EXPECT_EQ(EncodeHex(copy), "01 00 00 2A");
    EXPECT_EQ(EncodeHex(decoded), hex);
}

TEST(BACnetSCMessages, ATypicalMessageDecodesWithoutTheHeap) {
    const Octets wire = FromHex(WireCases()[10].hex);  // Connect-Request with Hello
    BACnetSCConnectRequest message;
    // Wire and message are prepared before this line, so that only decoding runs under failing
    // nothrow allocations. The block that DecodeExact allocates comes from the ordinary throwing
    // new and is not affected.
    const ZyrTest::FailNothrowAllocations noMemory;
    EXPECT_EQ(DecodeExact(message, wire), wire.size());
    // Success alone could hide an allocation that failed and was worked around; a count of 0 shows
    // that none was attempted.
    EXPECT_EQ(noMemory.Refused(), 0u);
    EXPECT_EQ(message.GetHelloCapabilities(), 0x01);
}

TEST(BACnetSCMessages, ConnectionPropertiesStopAtTheFirstRefusal) {
    BACnetSCConnectRequest message;
    // This sets a known state. The refusals below depend on it and on each other, so their order
    // matters.
    ASSERT_TRUE(message.SetConnectionProperties(kVmacA.data(), 6, kUuid.data(), 16, 1600, 1497, 0x01));
    const Octets otherUuid(16, 0x77);
    // These read the message anew at each call, so they show the state after the latest attempt.
    const auto vmac = [&] { return Hex(message.GetVMACAddress(), 6); };
    const auto uuid = [&] { return Hex(message.GetDeviceUUID(), 16); };
    const auto logs = [](const std::function<void()>& action, const char* line) {
        const std::string text = ZyrTest::CaptureStackLog(action);
        EXPECT_TRUE(ZyrTest::Contains(text, std::string("Error: ") + line)) << text;
    };
    // The VMAC is checked first, so a length of 5 leaves all properties as they were.
    logs([&] { EXPECT_FALSE(message.SetConnectionProperties(kVmacB.data(), 5, otherUuid.data(), 16, 1600, 1497, 2)); },
         "Invalid vmacAddress, must be an octet string of length 6");
    EXPECT_EQ(vmac(), Hex(kVmacA));
    EXPECT_EQ(uuid(), Hex(kUuid));
    logs([&] { EXPECT_FALSE(message.SetConnectionProperties(kVmacB.data(), 6, otherUuid.data(), 15, 1600, 1497, 2)); },
         "Invalid deviceUUID, must be an octet string of length 16");
    // A refused call is not undone: the new VMAC was stored before the UUID of 15 octets was
    // refused, and the old UUID remains. A caller that gets false must not assume the former
    // state.
    EXPECT_EQ(vmac(), Hex(kVmacB));
    EXPECT_EQ(uuid(), Hex(kUuid));
    logs([&] { EXPECT_FALSE(message.SetConnectionProperties(kVmacB.data(), 6, otherUuid.data(), 16, 1599, 1497, 2)); },
         "Invalid maximumBVLCLength.  Must be between 1600 and 65535");
    // With 1599 refused, VMAC and UUID have both been replaced, which places the length check
    // after them.
    EXPECT_EQ(uuid(), Hex(otherUuid));
    logs([&] { EXPECT_FALSE(message.SetMaximumNPDULength(61328)); },
         "Invalid maximumNPDULength.  Must be between 1497 and 61327");
    EXPECT_EQ(message.GetMaximumNPDULength(), 1497);

    // A second Hello option is not added and the first keeps its capabilities.
    EXPECT_TRUE(message.SetConnectionProperties(kVmacA.data(), 6, kUuid.data(), 16, 1600, 1497, 0x02));
    EXPECT_EQ(message.GetDestinationOptions().size(), 1u);
    // The call succeeds although the 0x02 passed to it has no effect; changed capabilities need
    // more than another call.
    EXPECT_EQ(message.GetHelloCapabilities(), 0x01);
    EXPECT_FALSE(BACnetSCHubConnectorHelpers::EnsureHelloOption(nullptr, 1));

    BACnetSCAdvertisement advertisement;
    logs([&] { EXPECT_FALSE(advertisement.SetAdvertisementProperties(1, 2, 1600, 1497)); },
         "Invalid acceptDirectConnections, must be 0 = Not supported, 1 = supported");
    logs([&] { EXPECT_FALSE(advertisement.SetHubConnectionStatus(3)); },
         "Invalid hubConnectionStatus, must be 0 = Not Connected, 1 = Connected to Primary, 2 = Connected to Failover");
    // The first call stored status 1 before it refused accept 2, and the later status 3 did not
    // replace it.
    EXPECT_EQ(advertisement.GetHubConnectionStatus(), 1);
    EXPECT_EQ(advertisement.GetAcceptDirectConnections(), 0);
}

TEST(BACnetSCMessages, RenderingShowsTheHeaderAndTheResult) {
    std::uint16_t consumed = 0;
    const Message message = DecodeByFunction(FromHex(WireCases()[1].hex), consumed);
    // The attributes mix notations: function and control flags are hex, the rest decimal. So
    // message id 0x1234 reads 4660, marker 0x41 reads 65 and error code 0x33 reads 51.
    RenderableAttributes attributes;
    EXPECT_TRUE(message->GetAttributes(attributes));
    EXPECT_EQ(attributes["bvlcFunction"], "0x00");
    EXPECT_EQ(attributes["controlFlags"], "0x0C");
    EXPECT_EQ(attributes["messageId"], "4660");
    EXPECT_EQ(attributes["resultForBVLCFunction"], "1");
    EXPECT_EQ(attributes["resultCode"], "1");
    EXPECT_EQ(attributes["errorHeaderMarker"], "65");
    EXPECT_EQ(attributes["errorClass"], "7");
    EXPECT_EQ(attributes["errorCode"], "51");
    EXPECT_EQ(attributes["errorDetails"], "nope");

    RenderableElementList elements;
    EXPECT_TRUE(message->GetElements(elements));
    // The two addresses are the elements here, originating first; the message has no options.
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].value->GetName(), "OriginatingVirtualAddress");
    EXPECT_EQ(elements.GetElements()[0].value->GetValueText(), "0xA1A2A3A4A5A6");
    EXPECT_EQ(elements.GetElements()[1].value->GetName(), "DestinationVirtualAddress");
}

}  // namespace
}  // namespace ZyrBACnetStack
