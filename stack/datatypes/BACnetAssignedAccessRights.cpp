#include "stack/datatypes/BACnetAssignedAccessRights.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetAssignedAccessRights> kRegistration{
    BACnetStackDatatype::kAssignedAccessRights};

}  // namespace

std::array<BACnetSequenceField, 2> BACnetAssignedAccessRights::Fields() const {
    return {{
        {.member = &assignedAccessRights_,
         .tagNumber = 0,
         .elementName = "AssignedAccessRights",
         .decodeText = "Failed to decode assigned-access-rights"},
        {.member = &enable_, .tagNumber = 1, .elementName = "Enable", .decodeText = "Failed to decode enable"},
    }};
}

}  // namespace ZyrBACnetStack
