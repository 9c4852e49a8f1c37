#include "stack/datatypes/BACnetAssignedAccessRights.h"

namespace ZyrBACnetStack {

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
