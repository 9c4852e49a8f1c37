#include "stack/datatypes/BACnetLandingDoor.h"

#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetLandingDoor);

BACnetLandingDoor::BACnetLandingDoor(std::uint8_t floorNumber, std::uint32_t doorStatus) : BACnetLandingDoor() {
    if (!floorNumber_.SetValue(floorNumber) || !doorStatus_.SetValue(doorStatus)) {
        BACNET_LOG_ERROR("Failed to set the landing door");
        return;
    }
    SetValid(true);
}

std::array<BACnetSequenceField, 2> BACnetLandingDoor::Fields() const {
    return {{
        {.member = &floorNumber_,
         .tagNumber = 0,
         .elementName = "FloorNumber",
         .encodeText = "Failed to encode the floorNumber"},
        {.member = &doorStatus_,
         .tagNumber = 1,
         .elementName = "DoorStatus",
         .decodeText = "Failed to decode door status",
         .encodeText = "Failed to encode the door status"},
    }};
}

bool BACnetLandingDoor::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (floorNumber_.GetValue() <= BACnetLandingCall::kMaxFloorNumber) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "FloorNumber=[%u] exceeds the Unsigned8 domain",
                        static_cast<unsigned>(floorNumber_.GetValue()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
    return false;
}

}  // namespace ZyrBACnetStack
