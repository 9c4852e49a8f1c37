#include "stack/datatypes/BACnetCredentialAuthenticationFactor.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 2> BACnetCredentialAuthenticationFactor::Fields() const {
    return {{
        {.member = &disable_, .tagNumber = 0, .elementName = "Disable", .decodeText = "Failed to decode disable"},
        {.member = &authenticationFactor_,
         .tagNumber = 1,
         .elementName = "AuthenticationFactor",
         .decodeText = "Failed to decode authentication-factor"},
    }};
}

}  // namespace ZyrBACnetStack
