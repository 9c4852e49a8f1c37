#include "stack/datatypes/BACnetLandingDoorStatus.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetLandingDoorStatus> kRegistration{BACnetStackDatatype::kLandingDoorStatus};

}  // namespace

std::array<BACnetSequenceField, 1> BACnetLandingDoorStatus::Fields() const {
    return {{
        {.member = &landingDoors_,
         .tagNumber = 0,
         .elementName = "LandingDoors",
         .decodeText = "Failed to decode landingDoors",
         .encodeText = "Failed to encode landing doors"},
    }};
}

}  // namespace ZyrBACnetStack
