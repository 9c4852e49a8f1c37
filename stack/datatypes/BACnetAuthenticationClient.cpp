#include "stack/datatypes/BACnetAuthenticationClient.h"

namespace ZyrBACnetStack {

std::array<BACnetSequenceField, 2> BACnetAuthenticationClient::Fields() const {
    return {{
        {.member = &authenticated_, .elementName = "Authenticated", .decodeText = "decode authenticated"},
        {.member = &device_, .elementName = "Device", .decodeText = "decode device"},
    }};
}

}  // namespace ZyrBACnetStack
