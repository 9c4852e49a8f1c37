#include "stack/datatypes/BACnetAuthenticationPolicy.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 3> BACnetAuthenticationPolicy::Fields() const {
    return {{
        {.member = &policy_, .tagNumber = 0, .elementName = "Policy", .decodeText = "policy"},
        {.member = &orderEnforced_, .tagNumber = 1, .elementName = "OrderEnforced", .decodeText = "order-enforced"},
        {.member = &timeout_, .tagNumber = 2, .elementName = "Timeout", .decodeText = "timeout"},
    }};
}

}  // namespace ZyrBACnetStack
