#include "stack/datatypes/BACnetLandingCall.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetLandingCall);

BACnetLandingCall::BACnetLandingCall(std::uint8_t floorNumber, std::uint32_t direction) : BACnetLandingCall() {
    if (!floorNumber_.SetValue(floorNumber) || !direction_.SetValue(direction)) {
        BACNET_LOG_ERROR("Failed to set the landing call");
        return;
    }
    SetValid(true);
}

std::array<BACnetSequenceField, 2> BACnetLandingCall::Fields() const {
    return {{
        {.member = &floorNumber_,
         .tagNumber = 0,
         .elementName = "FloorNumber",
         .decodeText = "Failed to decode floorNumber",
         .encodeText = "Failed to encode the floorNumber"},
        {.member = &direction_,
         .tagNumber = 1,
         .elementName = "Direction",
         .decodeText = "Failed to decode direction",
         .encodeText = "Failed to encode the direction"},
    }};
}

bool BACnetLandingCall::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (floorNumber_.GetValue() <= kMaxFloorNumber) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "floorNumber=[%u] exceeds the Unsigned8 domain",
                        static_cast<unsigned>(floorNumber_.GetValue()));
    decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
    return false;
}

}  // namespace ZyrBACnetStack
