/*
 * Exercises the BACnet network-layer header (NPDU) in both directions: decoding from octets,
 * encoding into limited room, and building from the record of a received message. Most tests are
 * tables that pass through DecodeExact and EncodeToHex, so a header is compared as hex text and a
 * refusal shows as 0 octets or an empty string. An error container and the captured log then
 * identify the reason. Further tests cover copying, where the NPDU owns its network-layer message,
 * the rendering as named elements, and the mapping of event priorities.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkLayerVendorProprietaryMessage.h"
#include "stack/network/BACnetNetworkNumberMessages.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// Stands in the errorCode column for "an Abort, see abortReason". It is negative so that it cannot
// equal an error code, and it is not the container's own kAbort kind.
constexpr int kAbort = -1;

// Decodes `hex` from a heap block of exactly its size, so that a read past
// the end is caught.
std::uint16_t DecodeExact(BACnetNPDU& npdu, const std::string& hex, BACnetStackErrorContainer& error) {
    const Octets octets = FromHex(hex);
    // Empty text becomes a null pointer with length 0, which is what the "no octets" row is meant
    // to test.
    if (octets.empty()) {
        return npdu.Decode(nullptr, 0, &error);
    }
    const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[octets.size()]);
    std::copy(octets.begin(), octets.end(), block.get());
    return npdu.Decode(block.get(), static_cast<std::uint16_t>(octets.size()), &error);
}

std::string EncodeToHex(const BACnetNPDU& npdu, std::uint16_t capacity, BACnetStackErrorContainer& error) {
    // The buffer is always 64 octets, while the encoder is told only the capacity, which must
    // therefore not exceed 64. When Encode refuses it returns 0 and the text is empty.
    std::array<std::uint8_t, 64> out{};
    return Hex(out.data(), npdu.Encode(out.data(), capacity, &error));
}

// The control octet decides which fields follow: 20 announces a destination, 08 a source and 80 a
// network-layer message. In the "both specifiers" row, 28 gives DNET 5 with one address octet,
// then SNET 9 with two, and the hop count last, behind the source: 2 + 4 + 5 + 1 = 12 octets.
// Without a destination there is no hop count on the wire, and the object reports 255.
TEST(BACnetNPDU, HeaderVectorsRoundTrip) {
    struct Case {
        const char* what;
        const char* hex;
        std::uint16_t header;  // octets the NPDU takes; the rest is the APDU
        std::uint16_t dnet;
        std::uint8_t dlen;
        std::uint16_t snet;
        std::uint8_t slen;
        std::uint8_t hopCount;
    } cases[] = {
        {"local", "01 00", 2, 0, 0, 0, 0, 255},
        {"local, expecting a reply, life safety", "01 07", 2, 0, 0, 0, 0, 255},
        {"local with an APDU behind", "01 04 10 08", 2, 0, 0, 0, 0, 255},
        {"global broadcast", "01 20 FF FF 00 FF", 6, 0xFFFF, 0, 0, 0, 255},
        {"remote station", "01 20 00 05 01 07 FE", 7, 5, 1, 0, 0, 254},
        {"DLEN 7", "01 20 00 05 07 01 02 03 04 05 06 07 0A", 13, 5, 7, 0, 0, 10},
        {"source only, no hop count", "01 08 00 05 01 07", 6, 0, 0, 5, 1, 255},
        {"SLEN 6", "01 08 FF FE 06 01 02 03 04 05 06", 11, 0, 0, 0xFFFE, 6, 255},
        {"both specifiers", "01 28 00 05 01 07 00 09 02 0A 0B 00", 12, 5, 1, 9, 2, 0},
        {"who-is-router without DNET", "01 80 00", 3, 0, 0, 0, 0, 255},
        {"who-is-router for 5", "01 80 00 00 05", 5, 0, 0, 0, 0, 255},
        {"what-is-network-number", "01 80 12", 3, 0, 0, 0, 0, 255},
        {"network-number-is", "01 80 13 00 0A 01", 6, 0, 0, 0, 0, 255},
        {"router-busy for all", "01 80 04", 3, 0, 0, 0, 0, 255},
        {"i-am-router, broadcast", "01 A0 FF FF 00 FF 01 00 05", 9, 0xFFFF, 0, 0, 0, 255},
        {"vendor 0x80", "01 80 80 01 02 AA", 6, 0, 0, 0, 0, 255},
        {"vendor 0xFF without data", "01 80 FF 00 07", 5, 0, 0, 0, 0, 255},
        {"routing table query", "01 80 06 00", 4, 0, 0, 0, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetNPDU npdu;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        // Decode returns where the header ends, not the size of the input: for the row with an
        // APDU behind it takes 2 of the 4 octets.
        ASSERT_EQ(DecodeExact(npdu, c.hex, error), c.header);
        // An accepted header must not leave anything in the log.
        EXPECT_EQ(log.Text(), "");
        EXPECT_FALSE(error.IsSet());
        EXPECT_TRUE(npdu.IsValid());
        EXPECT_EQ(npdu.GetDestinationNetwork(), c.dnet);
        EXPECT_EQ(npdu.GetDestinationAddressLength(), c.dlen);
        EXPECT_EQ(npdu.GetSourceNetwork(), c.snet);
        EXPECT_EQ(npdu.GetSourceAddressLength(), c.slen);
        EXPECT_EQ(npdu.GetHopCount(), c.hopCount);
        // The control bit and the message object must agree, so that code which has tested the one
        // can rely on the other.
        EXPECT_EQ(npdu.IsNetworkLayerMessage(), npdu.GetNetworkLayerMessage() != nullptr);
        const std::string header = Hex(FromHex(c.hex).data(), c.header);
        EXPECT_EQ(EncodeToHex(npdu, 64, error), header);
        // The encoder must not ask for more room than it uses; a capacity equal to the header's
        // size is enough.
        EXPECT_EQ(EncodeToHex(npdu, c.header, error), header) << "in exactly its room";
        BACnetNPDU copy;
        // Assignment into an NPDU that was never decoded must bring over the addresses, the
        // control octet and the message.
        copy = npdu;
        EXPECT_EQ(EncodeToHex(copy, 64, error), header);
    }
}

TEST(BACnetNPDU, DecodeRefusals) {
    using Code = BACnetErrorCode;
    struct Case {
        const char* what;
        const char* hex;
        int errorCode;  // error of class communication, or kAbort
        // Read only where errorCode is kAbort.
        std::uint8_t abortReason;
        const char* log;
    } cases[] = {
        {"no octets", "", Code::kInconsistentParameters, 0, "Invalid parameters "},
        {"one octet", "01", kAbort, 59, "Buffer does not have enough bytes to decode the NPDU"},
        {"version 2", "02 00", kAbort, 0, "Invalid BACnet version"},
        {"no DNET", "01 20", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the DNET"},
        {"half a DNET", "01 20 00", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the DNET"},
        {"no DLEN", "01 20 00 05", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the DLEN"},
        {"short DADR", "01 20 00 05 02 07", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the DADR"},
        {"DLEN 8", "01 20 00 05 08 01 02 03 04 05 06 07 08 FF", Code::kAddressingError, 0, "DLEN too large"},
        {"no hop count", "01 20 FF FF 00", Code::kMissingRequiredParameter, 0, "Unable to extract the hop count"},
        {"no SNET", "01 08 00", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the SNET"},
        {"no SLEN", "01 08 00 05", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the SLEN"},
        {"SLEN 0", "01 08 00 05 00", Code::kAddressingError, 0,
         "SLEN is zero, which cl. 6.2.2 bit 3 defines as invalid"},
        {"SLEN 7", "01 08 00 05 07 01 02 03 04 05 06 07", Code::kAddressingError, 0, "SLEN too large"},
        {"SNET X'FFFF'", "01 08 FF FF 01 42 10 08", Code::kAddressingError, 0, "SNET X'FFFF' is every network's"},
        {"SNET 0", "01 08 00 00 02 19 4D 00 00 11 01", Code::kAddressingError, 0, "SNET 0 is no network's number"},
        {"short SADR", "01 08 00 05 02 07", Code::kMissingRequiredParameter, 0, "Not enough bytes to decode the SADR"},
        {"no message type", "01 80", Code::kMissingRequiredParameter, 0,
         "Not enough bytes to decode the network layer message type"},
        {"reserved 0x14", "01 80 14", Code::kUnknownNetworkMessage, 0,
         "Failed to create the network layer message of type=[20], statusCode=[2]"},
        {"reserved 0x7F", "01 80 7F 00", Code::kUnknownNetworkMessage, 0, "statusCode=[2]"},
        {"who-is-router, one octet", "01 80 00 00", kAbort, 0, "Error when decoding network layer message of type=[0]"},
        {"i-am-router, no list", "01 80 01", kAbort, 0, "Error when decoding network layer message of type=[1]"},
        {"network-number-is 0", "01 80 13 00 00 01", kAbort, 0, "failed to set the network number"},
        {"what-is with a parameter", "01 80 12 00", kAbort, 0, "unexpected trailing bytes"},
        {"vendor id cut short", "01 80 80 01", kAbort, 0, "Not enough bytes to decode the Vendor ID"},
    };
    // Each row gets a fresh NPDU and container, so an error or address from one row cannot satisfy
    // the checks of the next. A refusal has to show in four places: 0 octets taken, the log text,
    // the container, and the flags of the NPDU.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetNPDU npdu;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(DecodeExact(npdu, c.hex, error), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        ASSERT_TRUE(error.IsSet());
        // Octets that are missing inside the header or an address that is not allowed are reported
        // as errors of class communication. A bad version, a single octet or a message that cannot
        // be decoded is an Abort with its own reason.
        if (c.errorCode == kAbort) {
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
            EXPECT_EQ(error.GetCode(), c.abortReason);
        } else {
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kError);
            EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kCommunication);
            EXPECT_EQ(error.GetCode(), c.errorCode);
        }
        // Addressing errors have a flag of their own on the NPDU, and it must stay clear for the
        // other refusals, including a header that is merely cut short.
        EXPECT_EQ(npdu.HasAddressingError(), c.errorCode == Code::kAddressingError);
        // Only a reserved message type leaves the header valid, so that the
        // sender can be told.
        EXPECT_EQ(npdu.IsValid(), c.errorCode == Code::kUnknownNetworkMessage);
    }
}

TEST(BACnetNPDU, EveryCutShortFormIsRefused) {
    // Destination, source, hop count and a network-layer message in one header of 16 octets. The
    // message type 13 matters: its three parameter octets are required, so a cut inside them is an
    // error too. A type with optional parameters, such as 00, would decode in a shorter form.
    const Octets full = FromHex("01 A8 00 05 01 07 00 09 02 0A 0B FF 13 00 0A 01");
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        BACnetNPDU npdu;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        // Hex makes the shortened text and DecodeExact a block of just that size, so lengths 0 to
        // 15 are tried with no spare octet behind them.
        EXPECT_EQ(DecodeExact(npdu, Hex(full.data(), length), error), 0);
        EXPECT_TRUE(error.IsSet());
    }
    BACnetNPDU npdu;
    BACnetStackErrorContainer error;
    // Shows that the refusals above come from the cut and not from the header itself.
    EXPECT_EQ(DecodeExact(npdu, Hex(full), error), full.size());
}

// These messages are not taken apart: the octets behind the type are held as they came and written
// back as they were. They may also be absent, as in the second row.
TEST(BACnetNPDU, SecurityMessageIsKeptWholeAndEncodesUnchanged) {
    struct Case {
        const char* hex;
        std::uint8_t type;
        const char* name;  // the factory's text for the type
    } cases[] = {
        {"01 80 0A AA BB", 0x0A, "challengeRequest"},
        {"01 80 0A", 0x0A, "challengeRequest"},
        {"01 A0 FF FF 00 FF 11 01 02 03", 0x11, "setMasterKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const Octets octets = FromHex(c.hex);
        const auto length = static_cast<std::uint16_t>(octets.size());
        BACnetNPDU npdu;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(DecodeExact(npdu, c.hex, error), length);
        EXPECT_FALSE(error.IsSet());
        EXPECT_TRUE(npdu.IsValid());
        EXPECT_TRUE(npdu.IsNetworkLayerMessage());
        ASSERT_NE(npdu.GetNetworkLayerMessage(), nullptr);
        // The type is kept in the NPDU and in the message object, and the two must match.
        EXPECT_EQ(npdu.GetNetworkLayerMessageType(), c.type);
        EXPECT_EQ(npdu.GetNetworkLayerMessage()->GetMessageType(), c.type);
        EXPECT_TRUE(log.Contains(c.name));
        EXPECT_EQ(EncodeToHex(npdu, length, error), c.hex);
        // One octet less than needed must give nothing at all, not a shortened message.
        EXPECT_EQ(EncodeToHex(npdu, static_cast<std::uint16_t>(length - 1), error), "");
        // The refused encode just before can leave its error in the container, and the last check
        // of the row asks for a container that is not set.
        error.Clear();
        BACnetNPDU copy;
        copy = npdu;
        EXPECT_EQ(EncodeToHex(copy, length, error), c.hex);
        EXPECT_FALSE(error.IsSet());
    }
}

TEST(BACnetNPDU, EncodeRefusals) {
    BACnetNPDU broadcast;
    // The address octets belong to a temporary that is gone after this statement. SetDestination
    // has to copy them, as the 07 in the encoded header at the end confirms.
    ASSERT_TRUE(broadcast.SetDestination(5, FromHex("07").data(), 1, 255));
    BACnetNPDU sourceWithoutSadr;
    // SetPriority is used to set the source bit in the control octet with no address behind it.
    // SetSource cannot produce that state, because it refuses a length of zero.
    sourceWithoutSadr.SetPriority(BACnetNPDU::kControlSource);
    BACnetNPDU message;
    // The NPDU takes ownership of the new message, so it is not deleted here. The message has not
    // been given a network number, which makes its own encoding fail later.
    message.SetNetworkLayerMessageAndTakeControl(0x13, new BACnetNetworkNumberIs());
    BACnetNPDU whatIs;
    whatIs.SetNetworkLayerMessageAndTakeControl(0x12, new BACnetWhatIsNetworkNumber());

    struct Case {
        const char* what;
        // A pointer, so that rows can share one NPDU and none is copied for the table.
        const BACnetNPDU* npdu;
        std::uint16_t capacity;
        int errorCode;
        std::uint8_t abortReason;
        const char* log;
    } cases[] = {
        {"no room", &broadcast, 0, 7, 0, "Invalid parameters"},
        {"one octet", &broadcast, 1, kAbort, 51, "Not enough space to encode the minimum object"},
        {"nothing after the control", &broadcast, 2, 7, 0, "Unable to encode the destination address"},
        {"half a DNET", &broadcast, 3, kAbort, 51, "Not enough space to encode DNET"},
        {"no DLEN", &broadcast, 4, kAbort, 51, "Not enough space to encode DLEN"},
        {"no DADR", &broadcast, 5, kAbort, 51, " Not enough space to encode DADR"},
        {"no hop count", &broadcast, 6, kAbort, 51, "Not enough space to encode the hop count"},
        {"SLEN 0", &sourceWithoutSadr, 16, 7, 0, "Invalid SLEN, SLEN must be > 0 "},
        {"no message type", &whatIs, 2, kAbort, 51, "Not enough space to encode the network layer message type"},
        {"message refused", &message, 16, kAbort, 0, "Unable to encode the nework layer message"},
    };
    // The first NPDU needs 7 octets: version, control, two for DNET, DLEN, one for DADR and the
    // hop count. Capacities 0 to 6 stop it at successive fields, and each stop has its own log
    // text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(EncodeToHex(*c.npdu, c.capacity, error), "");
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        ASSERT_TRUE(error.IsSet());
        EXPECT_EQ(error.GetKind(),
                  c.errorCode == kAbort ? BACnetStackErrorContainer::kAbort : BACnetStackErrorContainer::kError);
        EXPECT_EQ(error.GetCode(), c.errorCode == kAbort ? c.abortReason : c.errorCode);
    }
    BACnetStackErrorContainer error;
    // The NPDU that was refused seven times encodes completely once it has its 7 octets, so a
    // refusal leaves no trace in it.
    EXPECT_EQ(EncodeToHex(broadcast, 7, error), "01 20 00 05 01 07 FF");
    EXPECT_EQ(EncodeToHex(whatIs, 3, error), "01 80 12");
}

TEST(BACnetNPDU, BuildersCheckTheirAddresses) {
    BACnetNPDU npdu;
    StackLogCapture log;
    // Both the length and the pointer are unacceptable here, and the log expected below names the
    // length. The next call has an allowed length, so that the null pointer is what gets reported.
    EXPECT_FALSE(npdu.SetDestination(5, nullptr, 8, 255));
    EXPECT_FALSE(npdu.SetDestination(5, nullptr, 1, 255));
    EXPECT_FALSE(npdu.SetSource(5, FromHex("01").data(), 7));
    // A source needs at least one address octet. A destination may have none, since DLEN 0 means a
    // broadcast on that network.
    EXPECT_FALSE(npdu.SetSource(5, FromHex("01").data(), 0));
    EXPECT_FALSE(npdu.SetSource(5, nullptr, 1));
    npdu.SetNetworkLayerMessageAndTakeControl(0x12, nullptr);
    // After six refused calls the NPDU must look untouched: not valid, and with no bit set in the
    // control octet.
    EXPECT_FALSE(npdu.IsValid());
    EXPECT_EQ(npdu.GetControl(), 0);
    EXPECT_TRUE(log.Contains("DADR length=[8] exceeds BACNET_NPDU_MAX_DLEN=[7]"));
    EXPECT_TRUE(log.Contains("destinationAddress is NULL but destinationAddressLength=[1] is nonzero"));
    EXPECT_TRUE(log.Contains("SADR length=[7] exceeds BACNET_NPDU_MAX_SLEN=[6]"));
    EXPECT_TRUE(log.Contains("SADR length is zero"));
    EXPECT_TRUE(log.Contains("sourceAddress is NULL but sourceAddressLength=[1] is nonzero"));
    EXPECT_TRUE(log.Contains("FYI: Network Layer message does not exist"));
}

// A record as a received message leaves it: the sender on a remote network.
// Filled in place, as copying a record does not carry the broadcast flag.
void SetReceivedFrom(BACnetNetworkParameters& parameters, std::uint16_t snet, const std::string& sadr, bool broadcast) {
    const Octets octets = FromHex(sadr);
    parameters.SetSourceNetwork(snet);
    parameters.SetSourceAddress(octets.data(), static_cast<std::uint8_t>(octets.size()));
    parameters.SetBroadcast(broadcast);
}

TEST(BACnetNPDU, DestinationFromTheRecord) {
    const Octets dadr = FromHex("01 02");
    BACnetNetworkParameters request;
    // The first address, 0A, is the next station on the local MS/TP link; network 8 with address
    // 01 02 is the final target. Only the latter goes into the NPDU.
    ASSERT_TRUE(request.SetClientNetworkParameters(FromHex("0A").data(), 1, BACnetStackNetworkType::kMSTP, false, 8,
                                                   dadr.data(), 2));
    BACnetNetworkParameters unaddressed;
    // A destination network alone does not make a request: this record encodes as 01 00, without a
    // destination.
    unaddressed.SetDestinationNetwork(8);
    BACnetNetworkParameters global;
    global.SetDestinationNetwork(kGlobalBroadcastNetwork);
    BACnetNetworkParameters withHopCount;
    SetReceivedFrom(withHopCount, 7, "0A 0B", false);
    // A hop count present in the record is written as it is, 09, in place of the usual FF.
    withHopCount.SetHopCount(9);
    BACnetNetworkParameters station;
    SetReceivedFrom(station, 7, "0A 0B", false);
    BACnetNetworkParameters remoteBroadcast;
    SetReceivedFrom(remoteBroadcast, 7, "0A 0B", true);
    const BACnetNetworkParameters local;

    // What a global broadcast left in its record, from a remote station and
    // from one on the local network.
    BACnetNetworkParameters globalFromRemote;
    SetReceivedFrom(globalFromRemote, 7, "0A 0B", true);
    globalFromRemote.SetDestinationNetwork(kGlobalBroadcastNetwork);
    BACnetNetworkParameters globalFromLocal;
    globalFromLocal.SetDestinationNetwork(kGlobalBroadcastNetwork);
    globalFromLocal.SetBroadcast(true);

    // Records are copied only with their peer, so the table points at them.
    // An answer (to a transaction) goes to the sender alone.
    struct Case {
        const char* what;
        const BACnetNetworkParameters* parameters;
        // When set, the message counts as having passed one router already, so its hop count
        // starts at FE and not FF.
        bool virtualRouter;
        bool answer;
        const char* header;
    } cases[] = {
        {"reply to a remote station", &station, false, false, "01 20 00 07 02 0A 0B FF"},
        {"reply to a remote broadcast", &remoteBroadcast, false, false, "01 20 00 07 00 FF"},
        {"global broadcast", &global, false, false, "01 20 FF FF 00 FF"},
        {"relayed by the virtual router", &global, true, false, "01 20 FF FF 00 FE"},
        {"request to a remote station", &request, false, false, "01 20 00 08 02 01 02 FF"},
        {"DNET without a request", &unaddressed, false, false, "01 00"},
        {"local", &local, false, false, "01 00"},
        {"hop count given", &withHopCount, false, false, "01 20 00 07 02 0A 0B 09"},
        {"reply to a global broadcast of a remote station", &globalFromRemote, false, false, "01 20 FF FF 00 FF"},
        {"answer to a remote station", &station, false, true, "01 20 00 07 02 0A 0B FF"},
        {"answer to a remote broadcast", &remoteBroadcast, false, true, "01 20 00 07 02 0A 0B FF"},
        {"answer to a global broadcast of a remote station", &globalFromRemote, false, true, "01 20 00 07 02 0A 0B FF"},
        {"answer to a global broadcast of a local station", &globalFromLocal, false, true, "01 00"},
        {"answer relayed by the virtual router", &globalFromRemote, true, true, "01 20 00 07 02 0A 0B FE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetNPDU npdu;
        // The last argument changes how a broadcast is treated. The record of a remote broadcast
        // from network 7 gives DLEN 00 without it, which reaches that whole network, and 02 0A 0B
        // with it, which reaches the sender only.
        ASSERT_TRUE(npdu.SetFromNetworkParameters(*c.parameters, c.virtualRouter, c.answer));
        BACnetStackErrorContainer error;
        EXPECT_EQ(EncodeToHex(npdu, 64, error), c.header);
    }
}

// An answer sent on behalf of another network must appear to come from the address that was asked.
// The request went from station 05 on network 4 to 01 02 03 on network 9, so the answer names 9 as
// its source and 4 as its destination.
TEST(BACnetNPDU, AnswerForTheAddressedNetworkSwapsTheAddresses) {
    BACnetNetworkParameters received;
    SetReceivedFrom(received, 4, "05", false);
    const Octets dadr = FromHex("01 02 03");
    received.SetDestinationNetwork(9);
    received.SetDestinationAddress(dadr.data(), 3);
    BACnetNPDU npdu;
    ASSERT_TRUE(npdu.SetFromOnlyNetworkParameters(&received));
    EXPECT_EQ(npdu.GetSourceNetwork(), 9);
    EXPECT_EQ(Hex(npdu.GetSourceAddress(), npdu.GetSourceAddressLength()), "01 02 03");
    EXPECT_EQ(npdu.GetDestinationNetwork(), 4);
    EXPECT_EQ(Hex(npdu.GetDestinationAddress(), npdu.GetDestinationAddressLength()), "05");
    // The answer starts a journey of its own, with a full hop count.
    EXPECT_EQ(npdu.GetHopCount(), 255);

    // A received global broadcast from a remote station is answered to the station.
    BACnetNetworkParameters broadcast;
    SetReceivedFrom(broadcast, 4, "05", true);
    broadcast.SetDestinationNetwork(kGlobalBroadcastNetwork);
    // The same NPDU is filled again, and the result has control octet 20 without the source bit.
    // The source left from the first answer must therefore be cleared, and the global network
    // number must not be used as a source.
    ASSERT_TRUE(npdu.SetFromOnlyNetworkParameters(&broadcast));
    BACnetStackErrorContainer error;
    EXPECT_EQ(EncodeToHex(npdu, 64, error), "01 20 00 04 01 05 FF");
    // And from a station of the local network, to that station alone.
    BACnetNetworkParameters localBroadcast;
    localBroadcast.SetDestinationNetwork(kGlobalBroadcastNetwork);
    localBroadcast.SetBroadcast(true);
    // Here the destination of the previous answer has to go as well, leaving the plain local
    // header.
    ASSERT_TRUE(npdu.SetFromOnlyNetworkParameters(&localBroadcast));
    EXPECT_EQ(EncodeToHex(npdu, 64, error), "01 00");

    StackLogCapture log;
    BACnetNetworkParameters remoteBroadcast;
    remoteBroadcast.SetDestinationNetwork(9);
    // Network 9 without a destination address would turn into a source of length zero, which is
    // not allowed, so the swap fails as a whole.
    EXPECT_FALSE(npdu.SetFromOnlyNetworkParameters(&remoteBroadcast));
    EXPECT_FALSE(npdu.SetFromOnlyNetworkParameters(nullptr));
    EXPECT_TRUE(log.Contains("Failed to set source from destination parameters"));
    EXPECT_TRUE(log.Contains("NetworkParameters does not exist"));
}

TEST(BACnetNPDU, CopyClonesTheMessage) {
    BACnetNPDU npdu;
    BACnetStackErrorContainer error;
    ASSERT_EQ(DecodeExact(npdu, "01 A0 FF FF 00 FF 01 00 05", error), 9);
    BACnetNPDU copy(npdu);
    ASSERT_NE(copy.GetNetworkLayerMessage(), nullptr);
    // Every NPDU owns its message. If the two shared one object, it would be deleted twice.
    EXPECT_NE(copy.GetNetworkLayerMessage(), npdu.GetNetworkLayerMessage());
    EXPECT_EQ(EncodeToHex(copy, 64, error), "01 A0 FF FF 00 FF 01 00 05");

    BACnetNPDU failed;
    StackLogCapture log;
    {
        // Refuses nothrow allocations only inside this block, so the checks that follow can
        // allocate again.
        ZyrTest::FailNothrowAllocations refuse;
        failed = npdu;
    }
    // A copy that could not clone the message must not pass as valid: its control octet would
    // announce a message that is not there.
    EXPECT_FALSE(failed.IsValid());
    EXPECT_EQ(failed.GetNetworkLayerMessage(), nullptr);
    EXPECT_TRUE(log.Contains("failed to clone networkLayerMessage"));
}

TEST(BACnetNPDU, Rendering) {
    BACnetNPDU npdu;
    BACnetStackErrorContainer error;
    // Uses a header with both addresses and a message, so that the optional parts have something
    // to render.
    ASSERT_EQ(DecodeExact(npdu, "01 A8 00 05 01 07 00 09 02 0A 0B FF 12", error), 13);
    RenderableAttributes attributes;
    EXPECT_TRUE(npdu.GetAttributes(attributes));
    EXPECT_EQ(attributes["version"], "1");
    EXPECT_EQ(attributes["control"], "0xA8");
    RenderableElementList elements;
    ASSERT_TRUE(npdu.GetElements(elements));
    // The checks below go by position, so the order of the elements is part of what is tested: the
    // destination comes first, and the network-layer message is last.
    ASSERT_EQ(elements.GetCount(), 6u);
    const auto& list = elements.GetElements();
    EXPECT_EQ(list[0].value->GetName(), "DestinationNetwork");
    EXPECT_EQ(list[0].value->GetValueText(), "5");
    EXPECT_EQ(list[1].value->GetValueText(), "0x07");
    EXPECT_EQ(list[4].value->GetName(), "SourceAddress");
    EXPECT_EQ(list[4].value->GetValueText(), "0x0A0B");
    RenderableAttributes sourceAttributes;
    list[4].value->GetAttributes(sourceAttributes);
    // The address is rendered as one hex number, and its size in octets is given separately as an
    // attribute.
    EXPECT_EQ(sourceAttributes["length"], "2");
    EXPECT_EQ(list[5].value->GetName(), "WhatIsNetworkNumber");
}

// The table holds both ends of each quarter of the range, which the rule 3 - eventPriority / 64
// reproduces: 63 / 64 is 0 and gives 3, while 64 / 64 is 1 and gives 2. The scales run in opposite
// directions, since a low event priority number is urgent and a high network priority is.
TEST(BACnetNPDU, NetworkPriorityFromEventPriority) {
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 3},   {63, 3},  {64, 2},  {127, 2},
                                                           {128, 1}, {191, 1}, {192, 0}, {255, 0}};
    for (const auto& [eventPriority, networkPriority] : cases) {
        // The cast makes a failure message show the number; an 8-bit value would be printed as a
        // character.
        EXPECT_EQ(BACnetNPDU::NetworkPriorityFromEventPriority(eventPriority), networkPriority) << int(eventPriority);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
