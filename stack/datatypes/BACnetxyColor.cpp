#include "stack/datatypes/BACnetxyColor.h"

#include "stack/datatypes/BACnetRanges.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

namespace {

bool IsCoordinate(float coordinate) {
    return IsWithin(coordinate, 0.0F, 1.0F);
}

}  // namespace

std::array<BACnetSequenceField, 2> BACnetxyColor::Fields() const {
    return {{
        {.member = &x_,
         .elementName = "XCoordinate",
         .decodeText = "Failed to decode x-coordinate",
         .encodeText = "Failed to encode x-coordinate"},
        {.member = &y_,
         .elementName = "YCoordinate",
         .decodeText = "Failed to decode y-coordinate",
         .encodeText = "Failed to encode y-coordinate"},
    }};
}

bool BACnetxyColor::CheckDecoded(BACnetMemberDecoder& decoder) {
    const char* refusal = !IsCoordinate(GetX())   ? "Decoded xyColor x-coordinate out of range 0.0..1.0"
                          : !IsCoordinate(GetY()) ? "Decoded xyColor y-coordinate out of range 0.0..1.0"
                                                  : nullptr;
    if (refusal == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "%s", refusal);
    decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
    return false;
}

bool BACnetxyColor::SetCoordinates(float x, float y) {
    if (!IsCoordinate(x) || !IsCoordinate(y)) {
        BACNET_LOG_ERROR("xyColor (%f, %f) out of range 0.0..1.0", static_cast<double>(x), static_cast<double>(y));
        return false;
    }
    x_.SetValue(x);
    y_.SetValue(y);
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
