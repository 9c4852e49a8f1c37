#include "stack/datatypes/BACnetAuthorizationScopeDescription.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 2> BACnetAuthorizationScopeDescription::Fields() const {
    return {{
        {.member = &scopeName_, .elementName = "ScopeName", .decodeText = "decode scopeName"},
        {.member = &description_, .elementName = "Description", .decodeText = "decode description"},
    }};
}

}  // namespace ZyrBACnetStack
