// The transport's look at a BVLC-SC message for its audit lines
// (BvlcScPeek): the length of the header it finds must be the one the
// stack's header decoder reads, the texts it writes must be as long as
// their octets say, and a NAK's details must lie within the message.
//
// Input: the message.

#include "hub/transport/BvlcScPeek.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZyrFuzz::Input input(data, size);
    const std::size_t header = ZyrSc::BvlcScHeaderLength(input.Data(), input.Length());
    FUZZ_EXPECT(header <= input.Length());
    ZyrBACnetStack::BACnetSCBVLL message;
    FUZZ_EXPECT(header == message.Decode(input.Data(), input.Length(), nullptr));

    const std::string spaced = ZyrSc::HexOctets(input.Data(), input.Length(), " ");
    FUZZ_EXPECT(spaced.size() == (input.Length() == 0 ? 0 : input.Length() * 3u - 1));
    if (input.Length() >= 16) {
        const std::string uuid = ZyrSc::FormatUuid(input.Data());
        FUZZ_EXPECT(uuid.size() == 36 && uuid[8] == '-' && uuid[13] == '-' && uuid[18] == '-' && uuid[23] == '-');
    }
    if (const auto nak = ZyrSc::PeekBvlcScNak(input.Data(), input.Length())) {
        FUZZ_EXPECT(header != 0 && input.Data()[0] == ZyrSc::kBvlcScResult);
        const char* begin = reinterpret_cast<const char*>(input.Data());
        FUZZ_EXPECT(nak->details.data() >= begin + header &&
                    nak->details.data() + nak->details.size() == begin + input.Length());
        static_cast<void>(ZyrSc::RefusesMissingHello(*nak));
    }
    return 0;
}
