#include "stack/datatypes/BACnetAuthenticationPeer.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 5> BACnetAuthenticationPeer::Fields() const {
    return {{
        {.member = &host_, .elementName = "Host", .decodeText = "decode host"},
        {.member = &device_, .elementName = "Device", .decodeText = "decode device"},
        {.member = &authAware_, .elementName = "AuthAware", .decodeText = "decode authAware"},
        {.member = &router_, .elementName = "Router", .decodeText = "decode router"},
        {.member = &hub_, .elementName = "Hub", .decodeText = "decode hub"},
    }};
}

}  // namespace ZyrBACnetStack
