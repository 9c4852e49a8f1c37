// The compact value texts of the function API (DecodeString).
//
// Input: one octet, the datatype, then the text.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ZyrBACnetStack::BACnetAbstractSyntaxType;
    if (size < 1) {
        return 0;
    }
    const std::uint8_t datatype = data[0];
    // The text in a block of its own size, without a terminating zero.
    const auto textLength = static_cast<std::uint32_t>(size - 1);
    const std::unique_ptr<char[]> text(new char[textLength]);
    std::copy(data + 1, data + size, text.get());

    BACnetAbstractSyntaxType holder;
    if (!holder.DecodeString(datatype, text.get(), textLength)) {
        FUZZ_EXPECT(holder.GetNumberOfObjects() == 0 && !holder.BACnetObjectBase::IsValid());
        return 0;
    }
    FUZZ_EXPECT(holder.GetNumberOfObjects() == 1);
    ZyrFuzz::CheckDecoded(holder);
    const ZyrBACnetStack::BACnetObjectBase& value = *holder.GetObjectAtOffset(0);
    ZyrFuzz::CheckDecoded(value);
    const ZyrFuzz::Octets octets = ZyrFuzz::CheckPlainEncoding(value);
    FUZZ_EXPECT(!octets.empty());
    const ZyrFuzz::Input encoded(octets.data(), octets.size());
    const ZyrFuzz::Owned again(BACnetAbstractSyntaxType::ObjectFactory(value.GetDatatype()));
    FUZZ_EXPECT(again != nullptr);
    FUZZ_EXPECT(again->Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    ZyrFuzz::ExpectSameValue(value, *again);
    FUZZ_EXPECT(ZyrFuzz::CheckPlainEncoding(*again) == octets);

    // A second value is appended after the first.
    FUZZ_EXPECT(holder.DecodeString(datatype, text.get(), textLength));
    FUZZ_EXPECT(holder.GetNumberOfObjects() == 2);
    ZyrFuzz::CheckPlainEncoding(holder);
    return 0;
}
