// A BACnet/IP frame as a peer sends it: the BVLL alone (BACnetBVLL::Decode),
// the whole frame (BACnetIPPacket::Decode: BVLL, NPDU and APDU) and the
// frame received by a BACnet/IP data link whose BBMD is on and which routes
// to an MS/TP port (the answers and forwards it sends go to a host that
// takes them). A BVLL that decodes is rendered, copied, and written back to
// the octets its BVLC length covers; a whole frame that decodes encodes to
// octets that decode to a frame that encodes to them again.
//
// Input: one octet with the sender (0: a peer BBMD of the table, 1: a
// registered foreign device, else a station on the subnet), then the frame.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetBVLL.h"
#include "stack/network/BACnetIPPacket.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace ZyrBACnetStack;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Refusal;

constexpr std::uint8_t kPeer[] = {10, 0, 0, 1, 0xBA, 0xC0};
constexpr std::uint8_t kForeign[] = {172, 16, 0, 1, 0xBA, 0xC0};
constexpr std::uint8_t kLocal[] = {192, 168, 1, 20, 0xBA, 0xC0};

std::uint16_t TakeEverything(const std::uint8_t*, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                             std::uint32_t, bool) {
    return length;
}

std::uint64_t Now() {
    return 1000;
}

// A node at 192.168.1.10 whose BACnet/IP port (network 10) is a BBMD with one
// peer and one foreign device, and which routes to MS/TP network 20.
BACnetInterface& Node() {
    static BACnetInterface* node = [] {
        auto* stack = new BACnetInterface();
        stack->GetCallbacks()->CallbackSendMessageForPort = &TakeEverything;
        stack->GetCallbacks()->CallbackGetSystemTime = &Now;
        stack->AddDevice(1);
        stack->AddNetworkPortObjectWithNetworkNumber(1, 1, BACnetNetworkType::kIpv4,
                                                     BACnetProtocolLevel::kBacnetApplication, 10,
                                                     BACnetNetworkNumberQuality::kConfigured, 4194303);
        stack->AddNetworkPortObjectWithNetworkNumber(1, 2, BACnetNetworkType::kMstp,
                                                     BACnetProtocolLevel::kBacnetApplication, 20,
                                                     BACnetNetworkNumberQuality::kConfigured, 4194303);
        const std::uint8_t table[] = {192, 168, 1, 10, 0xBA, 0xC0, 0xFF, 0xFF, 0xFF, 0x00,
                                      10,  0,   0, 1,  0xBA, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF};
        stack->SetBBMD(1, 1, true, table, 2, 0);
        stack->AddRouterPort(1, 1, 1);
        stack->AddRouterPort(1, 2, 2);
        stack->SetRoutingEnabled(true);
        const std::uint8_t registration[] = {0x81, 0x05, 0x00, 0x06, 0x0E, 0x10};
        stack->GetDataLinkLayer()->ProcessIncomingPacketForPort(registration, sizeof registration, kForeign, 6, nullptr,
                                                                0, 1);
        return stack;
    }();
    return *node;
}

void FuzzBvll(const Input& input) {
    BACnetBVLL bvll;
    const std::uint16_t consumed = bvll.Decode(input.Data(), input.Length(), nullptr);
    FUZZ_EXPECT(consumed <= input.Length());
    if (consumed == 0) {
        FUZZ_EXPECT(!bvll.IsValid() || input.Length() < 4);
        return;
    }
    FUZZ_EXPECT(bvll.IsValid() && bvll.GetLength() <= input.Length());
    ZyrFuzz::Render(bvll);
    const BACnetBVLL copy(bvll);
    FUZZ_EXPECT(copy.IsValid() && copy.GetFunction() == bvll.GetFunction());
    const Octets octets = ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return copy.Encode(buffer, capacity, error);
        },
        Refusal::kEither);
    // Messages of a fixed length read their fields whatever smaller length
    // the header states; the others are written back as the length covers
    // them, a remainder of a table left out.
    const std::uint8_t function = bvll.GetFunction();
    const bool fixed = function == 0x00 || function == 0x05 || function == 0x08;
    const bool table = function == 0x01 || function == 0x03 || function == 0x07;
    if (!fixed) {
        const std::uint16_t covered =
            table ? static_cast<std::uint16_t>(4 + (bvll.GetLength() - 4) / 10 * 10) : bvll.GetLength();
        FUZZ_EXPECT(octets.size() == covered && std::equal(octets.begin() + 4, octets.end(), input.Data() + 4));
    }
}

void FuzzPacket(const Input& input) {
    BACnetIPPacket packet;
    packet.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = packet.Decode(input.Data(), input.Length(), &error);
    FUZZ_EXPECT(consumed <= input.Length());
    if (consumed == 0) {
        return;
    }
    ZyrFuzz::Render(packet);
    packet.SetMaxApduLength(0xFFFF);
    const Octets octets = ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errors) {
            return packet.Encode(buffer, capacity, errors);
        },
        Refusal::kNone);
    if (octets.empty()) {
        return;
    }
    BACnetIPPacket again;
    again.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
    FUZZ_EXPECT(again.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), nullptr) == octets.size());
    again.SetMaxApduLength(0xFFFF);
    const Octets twice = ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errors) {
            return again.Encode(buffer, capacity, errors);
        },
        Refusal::kNone);
    FUZZ_EXPECT(twice == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Input input(data + 1, size - 1);
    FuzzBvll(input);
    FuzzPacket(input);
    const std::uint8_t* sender = data[0] == 0 ? kPeer : data[0] == 1 ? kForeign : kLocal;
    Node().GetDataLinkLayer()->ProcessIncomingPacketForPort(input.Data(), input.Length(), sender, 6, nullptr, 0, 1);
    return 0;
}
