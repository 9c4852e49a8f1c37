#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDateTime;
class BACnetDBDevice;
class BACnetReadRangeACK;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The items of a list property of a device's object that a ReadRange asks
// for.
class BACnetListReadRange {
    BACNET_LOG_CLASS(BACnetListReadRange)
public:
    BACnetListReadRange() = delete;

    static constexpr std::uint32_t kMaxGenericReadRangeItems = 50;

    // Fills `ack` with the items of a list property that a ReadRange asks
    // for (`rangeType` 255 for the whole list, 3 by position, 6 by sequence
    // number, 7 by time with `referenceTime`). Log_Buffer is read from the
    // log object itself; every other list through the property read. False
    // with the refusal in `errorContainer`, or with nothing recorded when
    // the items could not be had.
    static bool GetListElementsForReadRange(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                            std::uint16_t objectType, std::uint32_t instance,
                                            std::uint32_t propertyIdentifier, bool useArrayIndex,
                                            std::uint32_t arrayIndex, std::uint8_t rangeType, std::uint32_t reference,
                                            const BACnetDateTime* referenceTime, std::int16_t count,
                                            BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack);
    // A plain list, which has neither sequence numbers nor time stamps: the
    // whole list (at most kMaxGenericReadRangeItems items) or a slice by
    // position, forward from the reference for a positive count, backward
    // to it for a negative one.
    static bool GetGenericListElementsForReadRange(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                                   std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                   bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t rangeType,
                                                   std::uint32_t reference, std::int16_t count,
                                                   BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack);
};

}  // namespace ZyrBACnetStack
