#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetLiftCarCallList: the floors called from inside a lift's car [0],
// each an Unsigned8. Decode refuses a floor above 255 with error property /
// value-out-of-range. Valid after a decode or an insertion.
class BACnetLiftCarCallList : public BACnetSequenceValue<BACnetLiftCarCallList, BACnetStackDatatype::kLiftCarCallList> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLiftCarCallList)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLiftCarCallList object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetLiftCarCallList() { Reset(); }

    // Appends a floor; one above 255 is refused (logged).
    bool InsertFloorNumber(std::uint32_t floorNumber);

    const BACnetSequenceOf<BACnetPrimitiveUINT>& GetFloorNumbers() const { return floorNumbers_; }

private:
    std::array<BACnetSequenceField, 1> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetSequenceOf<BACnetPrimitiveUINT> floorNumbers_;
};

}  // namespace ZyrBACnetStack
