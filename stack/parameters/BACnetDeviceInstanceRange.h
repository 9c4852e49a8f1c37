#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetMemberEncoder;
class RenderableElementList;

// The optional device instance range of Who-Is and Who-Has:
// deviceInstanceRangeLowLimit [0] and deviceInstanceRangeHighLimit [1],
// each present when it holds a value. A request is meant for every device
// unless both are present, and then for the devices from the low to the
// high limit, both included.
class BACnetDeviceInstanceRange {
public:
    static constexpr std::uint8_t kLowLimitTag = 0;
    static constexpr std::uint8_t kHighLimitTag = 1;

    // What a request logs for the decoded ranges it refuses.
    struct RefusalTexts {
        const char* onlyOne;
        const char* aboveMaximum;
        const char* reversed;
    };

    BACnetDeviceInstanceRange();

    // Both limits absent.
    void Reset();
    // Refuses a low limit above the high one (nothing changes), then stores
    // the low limit and the high limit, each refused (and absent) above
    // 4194303; the low limit stays when only the high one is refused. The
    // lines are logged under the methods of the request class `scope`.
    bool Set(std::uint32_t lowLimit, std::uint32_t highLimit, const char* scope);
    // False unless both limits are present.
    bool Get(std::uint32_t& lowLimit, std::uint32_t& highLimit) const;
    bool HasBoth() const { return lowLimit_.IsValid() && highLimit_.IsValid(); }
    // Whether a device with that instance is meant.
    bool Includes(std::uint32_t deviceInstance) const;

    // Both optional limits; false when one is there but malformed.
    bool Decode(BACnetMemberDecoder& decoder);
    // Whether the decoded limits make a range: none, or both from 0 to
    // 4194303 with the low one not above the high one. A refusal is logged
    // at `site` and records nothing: the request is simply not valid.
    bool AcceptDecoded(BACnetLogSite site, const RefusalTexts& texts) const;
    // Both limits when both are present, nothing otherwise.
    bool Encode(BACnetMemberEncoder& encoder) const;
    std::uint16_t GetEncodedLength() const;
    // Each limit absent in both or present in both with the same value.
    bool IsEqual(const BACnetDeviceInstanceRange& other) const;
    // The two limits when both are present.
    void AddElements(RenderableElementList& elements) const;

private:
    BACnetPrimitiveUINT lowLimit_;
    BACnetPrimitiveUINT highLimit_;
};

}  // namespace ZyrBACnetStack
