// The tag codec and the thirteen primitives, each read as it stands alone
// (Decode) and as a context-tagged field (DecodeWithContext).
//
// Input: one selector octet (see ZyrFuzz::Selector), then the octets to
// decode. The selector's low nibble picks the primitive (0 to 12 by
// application tag; 13 to 15 the tag codec alone), its high nibble the
// context tag number.

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetTag.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

using ZyrBACnetStack::BACnetObjectBase;
using ZyrBACnetStack::BACnetPrimitiveBase;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrBACnetStack::BACnetTag;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;

void FuzzTag(const Input& input) {
    BACnetTag tag;
    BACnetStackErrorContainer error;
    const std::uint16_t header = tag.Decode(input.Data(), input.Length(), &error);
    FUZZ_EXPECT(!error.IsSet());
    if (header == 0) {
        FUZZ_EXPECT(!tag.IsValid());
        return;
    }
    FUZZ_EXPECT(header <= input.Length() && header <= BACnetTag::kMaxHeaderLength);
    FUZZ_EXPECT(tag.IsValid() && tag.GetTagNumber() != BACnetTag::kReservedTagNumber);

    const Octets octets = ZyrFuzz::CheckEncoding(
        tag.GetEncodedLength(),
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer*) {
            return tag.Encode(buffer, capacity, nullptr);
        },
        ZyrFuzz::Refusal::kUnrecorded);
    const Input encoded(octets.data(), octets.size());
    BACnetTag again;
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(again.GetTagNumber() == tag.GetTagNumber() && again.GetClass() == tag.GetClass());
    FUZZ_EXPECT(again.GetLengthValueType() == tag.GetLengthValueType());
    FUZZ_EXPECT(again.IsOpeningTag() == tag.IsOpeningTag() && again.IsClosingTag() == tag.IsClosingTag());
}

// Decodes with `decode(value, buffer, length, errorContainer)` into a fresh
// primitive of `datatype`; checks what decoded and that its encoding
// decodes the same way to an equal value that encodes the same again.
template <typename Decode>
void FuzzPrimitive(std::uint8_t datatype, const Input& input, Decode decode) {
    const ZyrFuzz::Owned value(BACnetPrimitiveBase::PrimitiveFactory(datatype));
    FUZZ_EXPECT(value != nullptr);
    BACnetStackErrorContainer error;
    if (!ZyrFuzz::CheckDecoding(*value, decode(*value, input.Data(), input.Length(), &error), input.Length())) {
        return;
    }
    FUZZ_EXPECT(value->GetDatatype() == datatype);
    const Octets octets = ZyrFuzz::CheckOwnTagEncoding(*value);

    const Input encoded(octets.data(), octets.size());
    const ZyrFuzz::Owned again(BACnetPrimitiveBase::PrimitiveFactory(datatype));
    BACnetStackErrorContainer againError;
    FUZZ_EXPECT(decode(*again, encoded.Data(), encoded.Length(), &againError) == encoded.Length());
    ZyrFuzz::ExpectSameValue(*value, *again);
    FUZZ_EXPECT(ZyrFuzz::CheckOwnTagEncoding(*again) == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZyrFuzz::Selector selector;
    if (!selector.Read(data, size)) {
        return 0;
    }
    const Input input(data + selector.rest, size - selector.rest);
    const auto datatype = static_cast<std::uint8_t>(selector.octet & 0x0F);
    if (datatype >= ZyrBACnetStack::BACnetStackDatatype::kPrimitiveCount) {
        FuzzTag(input);
        return 0;
    }
    const std::uint8_t tagNumber = selector.tagNumber;

    FuzzPrimitive(datatype, input,
                  [](BACnetObjectBase& value, const std::uint8_t* buffer, std::uint16_t length,
                     BACnetStackErrorContainer* error) { return value.Decode(buffer, length, error); });
    for (const bool optional : {false, true}) {
        FuzzPrimitive(datatype, input,
                      [&](BACnetObjectBase& value, const std::uint8_t* buffer, std::uint16_t length,
                          BACnetStackErrorContainer* error) {
                          return value.DecodeWithContext(buffer, length, error, tagNumber, optional);
                      });
    }

    // An optional field that another tag stands in for is absent: no value, nothing recorded.
    BACnetTag first;
    if (first.Decode(input.Data(), input.Length(), nullptr) != 0 && !first.IsContextTag(tagNumber)) {
        const ZyrFuzz::Owned absent(BACnetPrimitiveBase::PrimitiveFactory(datatype));
        BACnetStackErrorContainer error;
        FUZZ_EXPECT(absent->DecodeWithContext(input.Data(), input.Length(), &error, tagNumber, true) == 0);
        FUZZ_EXPECT(!error.IsSet());
    }
    return 0;
}
