// The lists of primitives and enumerations, read as they stand (Decode) and
// between context tags (DecodeWithContext).
//
// Input: one selector octet (see ZyrFuzz::Selector), then the octets to
// decode. The selector's low three bits pick the list, bit 3 the context
// form, the high nibble the context tag number.

#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/enums/BACnetSequenceOfEnumerations.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>

namespace {

using namespace ZyrBACnetStack;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;

template <class Element>
BACnetObjectBase* MakeList() {
    return new (std::nothrow) BACnetSequenceOf<Element>();
}

using ListMaker = BACnetObjectBase* (*)();

constexpr ListMaker kLists[] = {
    &MakeList<BACnetPrimitiveBitSTRING>, &MakeList<BACnetPrimitiveCharSTRING>, &MakeList<BACnetPrimitiveINT>,
    &MakeList<BACnetPrimitiveOctSTRING>, &MakeList<BACnetPrimitiveUINT>,       &MakeList<BACnetAccessEvent>,
    &MakeList<BACnetLifeSafetyState>,    &MakeList<BACnetTimerState>,
};
static_assert(std::size(kLists) == 8);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZyrFuzz::Selector selector;
    if (!selector.Read(data, size)) {
        return 0;
    }
    const ListMaker make = kLists[selector.octet & 0x07];
    const bool context = (selector.octet & 0x08) != 0;
    const std::uint8_t tagNumber = selector.tagNumber;
    const Input input(data + selector.rest, size - selector.rest);

    const auto decode = [&](BACnetObjectBase& list, const Input& octets) {
        BACnetStackErrorContainer error;
        return context ? list.DecodeWithContext(octets.Data(), octets.Length(), &error, tagNumber, false)
                       : list.Decode(octets.Data(), octets.Length(), &error);
    };
    const auto encode = [&](const BACnetObjectBase& list) {
        return context ? ZyrFuzz::CheckEncodingWithContext(list, tagNumber) : ZyrFuzz::CheckPlainEncoding(list);
    };

    const ZyrFuzz::Owned list(make());
    FUZZ_EXPECT(list != nullptr);
    if (!ZyrFuzz::CheckDecoding(*list, decode(*list, input), input.Length())) {
        return 0;
    }
    const Octets octets = encode(*list);
    if (octets.empty()) {
        return 0;
    }
    const Input encoded(octets.data(), octets.size());
    const ZyrFuzz::Owned again(make());
    FUZZ_EXPECT(again != nullptr);
    FUZZ_EXPECT(decode(*again, encoded) == encoded.Length());
    ZyrFuzz::ExpectSameValue(*list, *again);
    FUZZ_EXPECT(encode(*again) == octets);
    return 0;
}
