// The BACnet/SC packet (BACnetSCPacket::Decode): the BVLC-SC message and,
// for an Encapsulated-NPDU, the NPDU and the APDU behind it, decoded whole
// or, where the hub allows it, as the NPDU alone with the APDU relayed as
// it came. Two messages go through one packet in turn, as a connection
// decodes message after message, and the second must come out as it does
// from a new packet.
//
// Input: one selector octet (bit 0 allows NPDU-only decoding), two octets
// (most significant first) with the length of the first message, the first
// message, then the second message (the rest).

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetPDU.h"
#include "stack/sc/BACnetSCPacket.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using ZyrBACnetStack::BACnetPacket;
using ZyrBACnetStack::BACnetPDU;
using ZyrBACnetStack::BACnetSCPacket;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Refusal;

// What one decoding gave.
struct Outcome {
    std::uint16_t consumed = 0;
    bool npduOnly = false;
    Octets octets;  // what the packet encodes to afterwards

    bool operator==(const Outcome&) const = default;
};

template <typename Codable>
Octets Encode(const Codable& codable, Refusal refusal) {
    return ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return codable.Encode(buffer, capacity, error);
        },
        refusal);
}

bool HoldsComplexAck(const BACnetPacket& packet) {
    return packet.GetAPDU() != nullptr &&
           packet.GetAPDU()->GetPDUType() == ZyrBACnetStack::BACnetComplexACKPDU::kPDUType;
}

// The NPDU and APDU of a clone encode as the packet's do.
void CheckClone(const BACnetSCPacket& packet) {
    const std::unique_ptr<BACnetPacket> clone(packet.Clone());
    FUZZ_EXPECT(clone != nullptr && clone->IsValid() == packet.IsValid());
    FUZZ_EXPECT(Encode(clone->GetNPDU(), Refusal::kRecorded) == Encode(packet.GetNPDU(), Refusal::kRecorded));
    FUZZ_EXPECT((clone->GetAPDU() == nullptr) == (packet.GetAPDU() == nullptr));
    if (packet.GetAPDU() != nullptr) {
        FUZZ_EXPECT(Encode(*clone->GetAPDU(), Refusal::kEither) == Encode(*packet.GetAPDU(), Refusal::kEither));
    }
}

Outcome FuzzPacket(BACnetSCPacket& packet, const Input& input, bool allowNpduOnly) {
    BACnetStackErrorContainer error;
    Outcome outcome;
    outcome.consumed = packet.Decode(input.Data(), input.Length(), &error);
    FUZZ_EXPECT(outcome.consumed <= input.Length());
    if (outcome.consumed == 0) {
        return outcome;
    }
    FUZZ_EXPECT(packet.IsValid() && packet.GetSCBVLL() != nullptr);
    outcome.npduOnly = packet.IsNpduOnly();
    FUZZ_EXPECT(allowNpduOnly || !outcome.npduOnly);
    ZyrFuzz::Render(packet);
    CheckClone(packet);

    if (outcome.npduOnly) {
        // Relayed: the APDU, which is there, goes out as it came, and so does
        // the whole message.
        FUZZ_EXPECT(outcome.consumed == input.Length());
        const std::uint16_t apduAt = packet.GetDecodedNPDULength();
        FUZZ_EXPECT(apduAt != 0 && apduAt < input.Length());
        FUZZ_EXPECT(
            packet.SetForwardedAPDU(input.Data() + apduAt, static_cast<std::uint16_t>(input.Length() - apduAt)));
        outcome.octets = Encode(packet, Refusal::kEither);
        FUZZ_EXPECT(ZyrFuzz::SameOctets(outcome.octets, input.Data(), input.Length()));
        return outcome;
    }
    // Whatever the largest APDU a peer takes, the packet read is written back.
    packet.SetMaxApduLength(0xFFFF);
    // A Complex-ACK short of room becomes an Abort to the requester.
    outcome.octets = Encode(packet, HoldsComplexAck(packet) ? Refusal::kNone : Refusal::kEither);
    FUZZ_EXPECT(!outcome.octets.empty());
    const Input encoded(outcome.octets.data(), outcome.octets.size());
    BACnetSCPacket again;
    again.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    again.SetMaxApduLength(0xFFFF);
    FUZZ_EXPECT(Encode(again, Refusal::kNone) == outcome.octets);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool allowNpduOnly = (data[0] & 1) != 0;
    const std::size_t firstLength = std::min<std::size_t>(std::size_t{data[1]} << 8 | data[2], size - 3);
    const std::uint8_t* const first = data + 3;
    const std::uint8_t* const second = first + firstLength;
    const std::size_t secondLength = size - 3 - firstLength;

    BACnetSCPacket reused;

    reused.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
    reused.SetAllowNpduOnlyDecode(allowNpduOnly);
    {
        // Freed before the second decoding, so that nothing of it is read later.
        const Input input(first, firstLength);
        FuzzPacket(reused, input, allowNpduOnly);
    }
    const Input input(second, secondLength);
    BACnetSCPacket fresh;
    fresh.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
    fresh.SetAllowNpduOnlyDecode(allowNpduOnly);
    const Outcome expected = FuzzPacket(fresh, input, allowNpduOnly);
    FUZZ_EXPECT(FuzzPacket(reused, input, allowNpduOnly) == expected);
    return 0;
}
