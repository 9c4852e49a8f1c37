// The application-layer PDUs (BACnetAPDUFactory, then the class's Decode)
// with the service they carry; for a Confirmed-Request or a Complex-ACK
// also the service moved into octets and read back from them (the memory
// buffer) and the segments BACnetPacket::CreateSegment cuts from it.
//
// Input: one selector octet, then the APDU. The selector's low nibble:
// 0..7 the class of that PDU type, whatever the APDU's first octet says;
// 8..15 the class of the APDU's own type. Bits 4..6: the max-APDU code of
// the segments (0..5; 6 and 7 leave one and two service octets per
// segment). Bit 7: a proposed window size of 127 instead of 1.

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetCreateObjectRequest.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace ZyrBACnetStack;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Owned;
using ZyrFuzz::Refusal;

using Pdu = std::unique_ptr<BACnetPDU>;

Octets EncodePdu(const BACnetPDU& pdu) {
    return ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return pdu.Encode(buffer, capacity, error);
        },
        Refusal::kEither);
}

Pdu Make(std::uint8_t type) {
    Pdu pdu(BACnetAPDUFactory(type));
    FUZZ_EXPECT((pdu != nullptr) == (type < BACnetPDUType::kCount));
    return pdu;
}

// The service a PDU holds as an object, null when it holds none.
const BACnetObjectBase* ServiceOf(const BACnetPDU& pdu) {
    switch (pdu.GetPDUType()) {
        case BACnetPDUType::kConfirmedRequest: {
            const auto& request = static_cast<const BACnetConfirmedRequestPDU&>(pdu);
            return request.GetServiceRequestForChoice(request.GetServiceChoice());
        }
        case BACnetPDUType::kUnconfirmedRequest: {
            const auto& request = static_cast<const BACnetUnconfirmedRequestPDU&>(pdu);
            return request.GetServiceRequestForChoice(request.GetServiceChoice());
        }
        case BACnetPDUType::kComplexAck: {
            const auto& ack = static_cast<const BACnetComplexACKPDU&>(pdu);
            return ack.GetServiceAckForChoice(ack.GetServiceChoice());
        }
        default:
            return nullptr;
    }
}

// The header and service octets the PDU writes, as it tells them.
std::uint16_t ApduLengthOf(const BACnetPDU& pdu) {
    if (pdu.GetPDUType() == BACnetPDUType::kConfirmedRequest) {
        return static_cast<const BACnetConfirmedRequestPDU&>(pdu).GetApduLength();
    }
    return static_cast<const BACnetComplexACKPDU&>(pdu).GetApduLength();
}

// Whether the service is a WritePropertyMultiple or CreateObject request
// that holds a value the decoder kept for the processor to refuse (a
// priority out of range): such a request is served, never sent on, and has
// no encoding.
bool HoldsValueForTheProcessorToRefuse(const BACnetObjectBase* service) {
    if (const auto* create = dynamic_cast<const BACnetCreateObjectRequest*>(service)) {
        const BACnetSequenceOfPropertyValue& values = create->GetListOfInitialValues();
        for (std::size_t v = 0; v < values.GetNumberOfElements(); ++v) {
            if (!values.GetElementAtOffset(v)->IsValid()) {
                return true;
            }
        }
        return false;
    }
    const auto* request = dynamic_cast<const BACnetWritePropertyMultipleRequest*>(service);
    if (request == nullptr) {
        return false;
    }
    const BACnetListOfWriteAccessSpecifications& list = request->GetListOfWriteAccessSpecifications();
    for (std::size_t s = 0; s < list.GetNumberOfElements(); ++s) {
        const BACnetWriteAccessSpecification* specification = list.GetElementAtOffset(s);
        for (std::size_t v = 0; v < specification->GetNumberOfPropertyValues(); ++v) {
            if (!specification->GetPropertyValue(v)->IsValid()) {
                return true;
            }
        }
    }
    return false;
}

// The PDU refuses to encode, with a record.
void ExpectEncodingRefused(const BACnetPDU& pdu) {
    BACnetStackErrorContainer error;
    FUZZ_EXPECT(pdu.Encode(ZyrFuzz::LargeRoom(), ZyrFuzz::kLargeRoom, &error) == 0 && error.IsSet());
}

bool IsSegmentable(const BACnetPDU& pdu) {
    return pdu.GetPDUType() == BACnetPDUType::kConfirmedRequest || pdu.GetPDUType() == BACnetPDUType::kComplexAck;
}

// The service moved into the memory buffer encodes as the object did, and
// the object read back from the octets equals the one decoded.
void FuzzMemoryBuffer(const BACnetPDU& pdu, const Octets& octets) {
    const BACnetObjectBase* service = ServiceOf(pdu);
    // A service without octets has none to move: the memory buffer holds a
    // service only when it has octets.
    if (service == nullptr || service->GetEncodedLength() == 0) {
        return;
    }
    const Pdu moved(pdu.Clone());
    FUZZ_EXPECT(moved != nullptr);
    Owned readBack;
    if (pdu.GetPDUType() == BACnetPDUType::kConfirmedRequest) {
        auto& request = static_cast<BACnetConfirmedRequestPDU&>(*moved);
        FUZZ_EXPECT(request.EncodeServiceRequestInMemoryBuffer() && request.UsesMemoryBuffer());
        readBack.reset(request.GetServiceRequestFromMemoryBufferAndTakeControl());
    } else {
        auto& ack = static_cast<BACnetComplexACKPDU&>(*moved);
        FUZZ_EXPECT(ack.EncodeServiceAckInMemoryBuffer() && ack.UsesMemoryBuffer());
        readBack.reset(ack.GetServiceAckFromMemoryBufferAndTakeControl());
    }
    FUZZ_EXPECT(EncodePdu(*moved) == octets);
    FUZZ_EXPECT(ApduLengthOf(*moved) == octets.size());
    FUZZ_EXPECT(readBack != nullptr);
    ZyrFuzz::CheckDecoded(*readBack);
    ZyrFuzz::ExpectSameValue(*service, *readBack);
    FUZZ_EXPECT(ZyrFuzz::CheckPlainEncoding(*readBack) == ZyrFuzz::CheckPlainEncoding(*service));
}

// The service octets of a segment, from its memory buffer.
Octets SegmentOctets(const BACnetPDU& segment) {
    const auto& segmentable = static_cast<const BACnetSegmentablePDU&>(segment);
    const BACnetStackMemoryBuffer* buffer = segmentable.GetApduMemoryBuffer();
    FUZZ_EXPECT(buffer != nullptr);
    return Octets(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// The segments of at most `maxApduLength` octets, in order, carry the
// service octets of the whole; each is a PDU that decodes as it encodes.
void FuzzSegments(const BACnetPDU& pdu, std::uint32_t maxApduLength, std::uint8_t windowSize) {
    const auto& segmentable = static_cast<const BACnetSegmentablePDU&>(pdu);
    if (segmentable.IsSegmentedMessage()) {
        return;
    }
    BACnetPacket packet;
    FUZZ_EXPECT(packet.InsertAPDUAndTakeOwnership(pdu.Clone()));
    Octets whole;
    std::size_t offset = 0;
    std::uint32_t index = 0;
    for (;; ++index) {
        const std::unique_ptr<BACnetPacket> segment(packet.CreateSegment(index, maxApduLength, windowSize));
        if (segment == nullptr) {
            break;
        }
        if (whole.empty()) {
            // Cutting the first segment moved the service into octets.
            whole = SegmentOctets(*packet.GetAPDU());
        }
        const BACnetPDU* piece = segment->GetAPDU();
        FUZZ_EXPECT(piece != nullptr && piece->IsValid() && piece->GetPDUType() == pdu.GetPDUType());
        const auto& cut = static_cast<const BACnetSegmentablePDU&>(*piece);
        FUZZ_EXPECT(cut.IsSegmentedMessage() && cut.GetSequenceNumber() == static_cast<std::uint8_t>(index));
        FUZZ_EXPECT(cut.GetInvokeId() == segmentable.GetInvokeId() && cut.GetProposedWindowSize() == windowSize);
        const Octets octets = EncodePdu(*piece);
        FUZZ_EXPECT(ApduLengthOf(*piece) == octets.size());
        const Octets carried = SegmentOctets(*piece);
        FUZZ_EXPECT(!carried.empty() && offset + carried.size() <= whole.size());
        FUZZ_EXPECT(std::equal(carried.begin(), carried.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset)));
        offset += carried.size();
        FUZZ_EXPECT(cut.IsMoreFollows() == (offset < whole.size()));
        // Every segment but the last is as long as the peer takes.
        FUZZ_EXPECT(cut.IsMoreFollows() ? octets.size() == maxApduLength : octets.size() <= maxApduLength);

        const Input encoded(octets.data(), octets.size());
        const Pdu again = Make(pdu.GetPDUType());
        FUZZ_EXPECT(again->Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
        FUZZ_EXPECT(EncodePdu(*again) == octets);
        if (!cut.IsMoreFollows()) {
            ++index;
            break;
        }
    }
    FUZZ_EXPECT(offset == whole.size());
    // A PDU too long for the peer is cut.
    FUZZ_EXPECT(index > 0 || ApduLengthOf(pdu) <= maxApduLength);
    // Nothing past the last segment.
    FUZZ_EXPECT(std::unique_ptr<BACnetPacket>(packet.CreateSegment(index, maxApduLength, windowSize)) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const Input input(data + 1, size - 1);
    const std::uint8_t forced = selector & 0x0F;
    const std::uint8_t type = forced < BACnetPDUType::kCount ? forced : static_cast<std::uint8_t>(input.Data()[0] >> 4);

    const Pdu pdu = Make(type);
    if (pdu == nullptr) {
        return 0;
    }
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = pdu->Decode(input.Data(), input.Length(), &error);
    FUZZ_EXPECT(consumed <= input.Length());
    if (consumed == 0) {
        // The answer to a request refused after its invoke id was read
        // carries that invoke id.
        if (type == BACnetPDUType::kConfirmedRequest && error.IsSet()) {
            const std::uint8_t invokeId = static_cast<const BACnetConfirmedRequestPDU&>(*pdu).GetInvokeId();
            FUZZ_EXPECT(error.GetInvokeId() == invokeId);
        }
        return 0;
    }
    FUZZ_EXPECT(pdu->IsValid());
    ZyrFuzz::Render(*pdu);
    if (const BACnetObjectBase* service = ServiceOf(*pdu)) {
        ZyrFuzz::CheckDecoded(*service);
        if (HoldsValueForTheProcessorToRefuse(service)) {
            ExpectEncodingRefused(*pdu);
            return 0;
        }
        ZyrFuzz::CheckPlainEncoding(*service);
    }
    const Octets octets = EncodePdu(*pdu);
    FUZZ_EXPECT(!octets.empty());
    const Pdu clone(pdu->Clone());
    FUZZ_EXPECT(clone != nullptr && clone->IsValid());
    FUZZ_EXPECT(EncodePdu(*clone) == octets);

    const Input encoded(octets.data(), octets.size());
    const Pdu again = Make(type);
    FUZZ_EXPECT(again->Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(EncodePdu(*again) == octets);

    if (IsSegmentable(*pdu)) {
        FUZZ_EXPECT(ApduLengthOf(*pdu) == octets.size());
        FuzzMemoryBuffer(*pdu, octets);
        const auto code = static_cast<std::uint8_t>((selector >> 4) & 0x07);
        const std::uint32_t segmentHeader = type == BACnetPDUType::kConfirmedRequest
                                                ? BACnetConfirmedRequestPDU::kSegmentedHeaderLength
                                                : BACnetComplexACKPDU::kSegmentedHeaderLength;
        const std::uint32_t maxApduLength =
            code <= 5 ? BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(code) : segmentHeader + (code - 5u);
        FuzzSegments(*pdu, maxApduLength, (selector & 0x80) != 0 ? 127 : 1);
    }
    return 0;
}
