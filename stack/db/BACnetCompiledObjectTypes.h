#pragma once

#include "stack/enums/BACnetObjectType.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Whether the stack implements the object type: the standard types 0 to 59
// but Device and Network Security.
constexpr bool IsObjectTypeCompiled(std::uint16_t objectType) {
    return objectType <= BACnetObjectType::kLift && objectType != BACnetObjectType::kDevice &&
           objectType != BACnetObjectType::kNetworkSecurity;
}

}  // namespace ZyrBACnetStack
