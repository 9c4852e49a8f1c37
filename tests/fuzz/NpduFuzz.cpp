// The network-layer header (BACnetNPDU::Decode) with the message it
// carries, and the network-layer message factory on its own.
//
// Input: one selector octet, then the octets to decode. Bit 0 clear: an
// NPDU. Bit 0 set: a message type octet and the body of that message
// (BACnetNetworkLayerProtocolMessage::Factory, then the class's Decode).

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using ZyrBACnetStack::BACnetNetworkLayerProtocolMessage;
using ZyrBACnetStack::BACnetNPDU;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Refusal;
namespace MessageType = ZyrBACnetStack::BACnetNetworkMessageType;

Octets EncodeNpdu(const BACnetNPDU& npdu) {
    return ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return npdu.Encode(buffer, capacity, error);
        },
        Refusal::kRecorded);
}

Octets EncodeMessage(const BACnetNetworkLayerProtocolMessage& message) {
    return ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return message.Encode(buffer, capacity, error);
        },
        Refusal::kRecorded);
}

// Decodes, encodes, then repeats the encoding from a copy and from a second decoding, comparing
// both with the first result. Octets after the header may be left over: with 10 octets of input
// and 6 consumed, only the first 6 are compared.
void FuzzNpdu(const Input& input) {
    BACnetNPDU npdu;
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = npdu.Decode(input.Data(), input.Length(), &error);
    FUZZ_EXPECT(consumed <= input.Length());
    // Zero means nothing was decoded, so there is no header to encode; the error container is not
    // looked at on this path.
    if (consumed == 0) {
        return;
    }
    FUZZ_EXPECT(npdu.IsValid() && !error.IsSet());
    ZyrFuzz::Render(npdu);
    const Octets octets = EncodeNpdu(npdu);
    // The header is written as it was read: what it took is what it writes.
    FUZZ_EXPECT(ZyrFuzz::SameOctets(octets, input.Data(), consumed));

    const BACnetNPDU copy(npdu);
    FUZZ_EXPECT(copy.IsValid());
    FUZZ_EXPECT(EncodeNpdu(copy) == octets);

    const Input encoded(octets.data(), octets.size());
    BACnetNPDU again;
    // The encoding holds one header and nothing else, so the second decoding has to consume all of
    // it, not just a part.
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(EncodeNpdu(again) == octets);
}

void FuzzMessage(const Input& input) {
    if (input.Length() < 1) {
        return;
    }
    const std::uint8_t type = input.Data()[0];
    std::uint8_t status = 0;
    const std::unique_ptr<BACnetNetworkLayerProtocolMessage> message(
        BACnetNetworkLayerProtocolMessage::Factory(type, &status));
    // The first range includes its last type, the second stops short of kFirstVendorProprietary,
    // so that type must yield a message. The comparison below works both ways: a null for a type
    // outside the ranges fails just as a message for a type inside them does.
    const bool refused = (type >= MessageType::kFirstSecurityMessage && type <= MessageType::kLastSecurityMessage) ||
                         (type >= MessageType::kFirstReserved && type < MessageType::kFirstVendorProprietary);
    FUZZ_EXPECT((message == nullptr) == refused);
    if (message == nullptr) {
        return;
    }
    // An input of the type octet alone gives a body of length 0, which is still passed to Decode.
    const Input body(input.Data() + 1, input.Length() - 1u);
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = message->Decode(body.Data(), body.Length(), &error);
    FUZZ_EXPECT(consumed <= body.Length());
    // A message that takes no octets from its body also ends here, so its encoding and clone are
    // not compared.
    if (consumed == 0) {
        return;
    }
    FUZZ_EXPECT(!error.IsSet());
    ZyrFuzz::Render(*message);
    const Octets octets = EncodeMessage(*message);
    FUZZ_EXPECT(ZyrFuzz::SameOctets(octets, body.Data(), consumed));

    const std::unique_ptr<BACnetNetworkLayerProtocolMessage> clone(message->Clone());
    // The type octet is not part of the encoded body, so equal octets alone would not show that
    // the clone has the same type.
    FUZZ_EXPECT(clone != nullptr && clone->GetMessageType() == message->GetMessageType());
    FUZZ_EXPECT(EncodeMessage(*clone) == octets);

    const Input encoded(octets.data(), octets.size());
    // For the same reason the second message is built from the original type before it decodes the
    // body.
    const std::unique_ptr<BACnetNetworkLayerProtocolMessage> again(
        BACnetNetworkLayerProtocolMessage::Factory(type, &status));
    FUZZ_EXPECT(again != nullptr);
    FUZZ_EXPECT(again->Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(EncodeMessage(*again) == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Input input(data + 1, size - 1);
    // Only bit 0 counts: 0x02 goes to FuzzNpdu, 0x03 to FuzzMessage.
    if ((data[0] & 1) == 0) {
        FuzzNpdu(input);
    } else {
        FuzzMessage(input);
    }
    return 0;
}
