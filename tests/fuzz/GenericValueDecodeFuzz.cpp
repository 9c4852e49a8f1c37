// The generic decoding of a value of any datatype (Decode) and the same
// between context tags (DecodeProprietaryValue).
//
// Input: one octet, the context tag number of DecodeProprietaryValue, then
// the octets to decode.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

using ZyrBACnetStack::BACnetAbstractSyntaxType;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;

void FuzzGeneric(const Input& input) {
    BACnetAbstractSyntaxType value;
    BACnetStackErrorContainer error;
    if (!ZyrFuzz::CheckDecoding(value, value.Decode(input.Data(), input.Length(), &error), input.Length())) {
        return;
    }
    const Octets octets = ZyrFuzz::CheckPlainEncoding(value);
    const Input encoded(octets.data(), octets.size());
    BACnetAbstractSyntaxType again;
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    ZyrFuzz::ExpectSameValue(value, again);
    FUZZ_EXPECT(ZyrFuzz::CheckPlainEncoding(again) == octets);
}

void FuzzProprietary(std::uint8_t tagNumber, const Input& input) {
    BACnetAbstractSyntaxType value;
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = value.DecodeProprietaryValue(input.Data(), input.Length(), tagNumber, &error);
    if (!ZyrFuzz::CheckDecoding(value, consumed, input.Length())) {
        return;
    }
    const Octets octets = ZyrFuzz::CheckEncodingWithContext(value, tagNumber);
    const Input encoded(octets.data(), octets.size());
    BACnetAbstractSyntaxType again;
    FUZZ_EXPECT(again.DecodeProprietaryValue(encoded.Data(), encoded.Length(), tagNumber, nullptr) ==
                encoded.Length());
    ZyrFuzz::ExpectSameValue(value, again);
    FUZZ_EXPECT(ZyrFuzz::CheckEncodingWithContext(again, tagNumber) == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Input input(data + 1, size - 1);
    FuzzGeneric(input);
    FuzzProprietary(data[0], input);
    return 0;
}
