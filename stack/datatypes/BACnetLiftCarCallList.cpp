/*
 * Supplies the field table for a list of floor numbers and holds every floor to one upper limit,
 * on insertion and after decoding. The elements are wider than the limit allows, so the range has
 * to be tested explicitly.
 */
#include "stack/datatypes/BACnetLiftCarCallList.h"

#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <cstddef>
#include <new>

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 1> BACnetLiftCarCallList::Fields() const {
    return {{
        {.member = &floorNumbers_,
         .tagNumber = 0,
         .elementName = "FloorNumbers",
         .decodeText = "Failed to decode floor numbers",
         .encodeText = "Failed to encode floor numbers"},
    }};
}

// Stops at the first floor above the limit: for 3, 256, 300 it reports 256 at index 1 and never
// looks at 300. An empty list passes.
bool BACnetLiftCarCallList::CheckDecoded(BACnetMemberDecoder& decoder) {
    for (std::size_t i = 0; i < floorNumbers_.GetNumberOfElements(); ++i) {
        const std::uint32_t floorNumber = floorNumbers_.GetElementAtOffset(i)->GetValue();
        if (floorNumber > BACnetLandingCall::kMaxFloorNumber) {
            BACNET_LOG_ERROR_IN("Decode", "floor number %u at index [%u] exceeds the Unsigned8 domain",
                                static_cast<unsigned>(floorNumber), static_cast<unsigned>(i));
            decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            return false;
        }
    }
    return true;
}

bool BACnetLiftCarCallList::InsertFloorNumber(std::uint32_t floorNumber) {
    if (floorNumber > BACnetLandingCall::kMaxFloorNumber) {
        BACNET_LOG_ERROR("floor number [%u] exceeds the Unsigned8 domain", static_cast<unsigned>(floorNumber));
        return false;
    }
    // With nothrow, lack of memory yields a null element, which the list refuses, so the caller
    // sees false instead of an exception.
    auto* element = new (std::nothrow) BACnetPrimitiveUINT(floorNumber);
    if (!floorNumbers_.InsertAndTakeControl(element)) {
        return false;
    }
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
