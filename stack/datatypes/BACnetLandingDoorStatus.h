#pragma once

#include "stack/datatypes/BACnetLandingDoor.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetLandingDoorStatus: the landing doors of a lift's shaft [0], floor
// by floor.
class BACnetLandingDoorStatus
    : public BACnetSequenceValue<BACnetLandingDoorStatus, BACnetStackDatatype::kLandingDoorStatus> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLandingDoorStatus)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLandingDoorStatus object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetLandingDoorStatus() { Reset(); }

    // Appends `door`, created on the heap, and takes it over in every case:
    // one that is null or not valid is refused (and deleted).
    bool InsertLandingDoor(BACnetLandingDoor* door);
    const BACnetSequenceOf<BACnetLandingDoor>& GetLandingDoors() const { return landingDoors_; }

private:
    std::array<BACnetSequenceField, 1> Fields() const;

    BACnetSequenceOf<BACnetLandingDoor> landingDoors_;
};

}  // namespace ZyrBACnetStack
