#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The landing door of one floor of a lift's shaft: the floor [0]
// (Unsigned8) and the door's status [1]. Decode refuses a floor above 255
// with reject reason 0.
class BACnetLandingDoor : public BACnetSequenceValue<BACnetLandingDoor, BACnetStackDatatype::kLandingDoor> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLandingDoor)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLandingDoor object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetLandingDoor() { Reset(); }
    // Valid with both members.
    BACnetLandingDoor(std::uint8_t floorNumber, std::uint32_t doorStatus);

    std::uint8_t GetFloorNumber() const { return static_cast<std::uint8_t>(floorNumber_.GetValue()); }
    std::uint32_t GetDoorStatus() const { return doorStatus_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveUINT floorNumber_;
    BACnetDoorStatus doorStatus_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetLandingDoor);

}  // namespace ZyrBACnetStack
