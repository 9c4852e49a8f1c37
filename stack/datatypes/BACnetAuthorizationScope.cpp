#include "stack/datatypes/BACnetAuthorizationScope.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 2> BACnetAuthorizationScope::Fields() const {
    return {{
        {.member = &standard_, .elementName = "Standard", .decodeText = "decode standard"},
        {.member = &extended_,
         .tagNumber = 0,
         .presence = BACnetSequenceField::Presence::kOptionalList,
         .elementName = "Extended",
         .decodeText = "decode extended"},
    }};
}

}  // namespace ZyrBACnetStack
