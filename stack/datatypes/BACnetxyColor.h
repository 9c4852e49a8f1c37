#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetxyColor: a CIE 1931 chromaticity, the x and y coordinates as two
// application-tagged REALs, each 0.0 to 1.0. A coordinate out of range is
// refused by SetCoordinates (logged, nothing changed) and by Decode (error
// property / value-out-of-range).
class BACnetxyColor : public BACnetSequenceValue<BACnetxyColor, BACnetStackDatatype::kXyColor> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetxyColor)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetxyColor object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetxyColor() { Reset(); }

    bool SetCoordinates(float x, float y);

    float GetX() const { return x_.GetValue(); }
    float GetY() const { return y_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveREAL x_;
    BACnetPrimitiveREAL y_;
};

}  // namespace ZyrBACnetStack
