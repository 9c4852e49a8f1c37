// The generic decoding of a value of any datatype (Decode) and the same
// between context tags (DecodeProprietaryValue, DecodeWithContext).
//
// Input: one octet, the context tag number of the decodings between tags, then
// the octets to decode. The same octets also fill a holder as raw encoded
// octets, read back as the primitive of the first octet modulo 13 at the
// index of its bits 4 and 5.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

using ZyrBACnetStack::BACnetAbstractSyntaxType;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;

// Returns whether the input is the whole and exact encoding of what it
// decoded to, which is then in `value`.
bool FuzzGeneric(const Input& input, BACnetAbstractSyntaxType& value) {
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = value.Decode(input.Data(), input.Length(), &error);
    if (!ZyrFuzz::CheckDecoding(value, consumed, input.Length())) {
        return false;
    }
    const Octets octets = ZyrFuzz::CheckPlainEncoding(value);
    const Input encoded(octets.data(), octets.size());
    BACnetAbstractSyntaxType again;
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    ZyrFuzz::ExpectSameValue(value, again);
    FUZZ_EXPECT(ZyrFuzz::CheckPlainEncoding(again) == octets);
    return consumed == input.Length() && octets == Octets(input.Data(), input.Data() + input.Length());
}

// A holder of the input as raw encoded octets, read back by datatype, and
// compared with `decoded`, the same octets decoded (null when they are not
// its exact encoding).
void FuzzRawOctets(std::uint8_t selector, const Input& input, const BACnetAbstractSyntaxType* decoded) {
    BACnetAbstractSyntaxType raw;
    if (!raw.GetEncodedBuffer().Insert(input.Data(), input.Length(), true) || raw.GetEncodedBuffer().GetLength() == 0) {
        return;
    }
    raw.SetValid(true);
    if (decoded != nullptr && ZyrFuzz::EqualsItself(*decoded)) {
        FUZZ_EXPECT(raw.IsEqual(decoded));
        FUZZ_EXPECT(decoded->IsEqual(&raw));
    }
    const auto datatype = static_cast<std::uint8_t>(selector % ZyrBACnetStack::BACnetStackDatatype::kPrimitiveCount);
    const ZyrFuzz::Owned taken(raw.GetObjectByDatatypeAndTakeControl(datatype, (selector >> 4) & 3));
    if (taken != nullptr) {
        ZyrFuzz::CheckDecoded(*taken);
    }
    BACnetAbstractSyntaxType scratch;
    if (const auto* primitive = raw.GetOrDecodePrimitiveByDatatype(datatype, &scratch)) {
        ZyrFuzz::CheckDecoded(*primitive);
        FUZZ_EXPECT(scratch.GetNumberOfObjects() == 1 && scratch.GetObjectAtOffset(0) == primitive);
    }
}

// A decoding between an opening and a closing context tag `tagNumber`:
// `decode(holder, buffer, length)`.
template <typename Decode>
void FuzzBetweenTags(std::uint8_t tagNumber, const Input& input, Decode decode) {
    BACnetAbstractSyntaxType value;
    if (!ZyrFuzz::CheckDecoding(value, decode(value, input.Data(), input.Length()), input.Length())) {
        return;
    }
    const Octets octets = ZyrFuzz::CheckEncodingWithContext(value, tagNumber);
    const Input encoded(octets.data(), octets.size());
    BACnetAbstractSyntaxType again;
    FUZZ_EXPECT(decode(again, encoded.Data(), encoded.Length()) == encoded.Length());
    ZyrFuzz::ExpectSameValue(value, again);
    FUZZ_EXPECT(ZyrFuzz::CheckEncodingWithContext(again, tagNumber) == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Input input(data + 1, size - 1);
    BACnetAbstractSyntaxType decoded;
    const bool exact = FuzzGeneric(input, decoded);
    const std::uint8_t tagNumber = data[0];
    FuzzBetweenTags(tagNumber, input, [&](BACnetAbstractSyntaxType& holder, const std::uint8_t* buffer,
                                          std::uint16_t length) {
        BACnetStackErrorContainer error;
        return holder.DecodeProprietaryValue(buffer, length, tagNumber, &error);
    });
    FuzzBetweenTags(tagNumber, input, [&](BACnetAbstractSyntaxType& holder, const std::uint8_t* buffer,
                                          std::uint16_t length) {
        BACnetStackErrorContainer error;
        return holder.DecodeWithContext(buffer, length, &error, tagNumber, false);
    });
    FuzzRawOctets(data[0], input, exact ? &decoded : nullptr);
    return 0;
}
