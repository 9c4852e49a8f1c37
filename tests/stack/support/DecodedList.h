#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "tests/stack/support/CodecCheck.h"

#include <initializer_list>

namespace ZyrTest {

// A value of `T` elements, each decoded whole from its hex text, as a write
// hands a list or an array to the stack.
template <typename T>
ZyrBACnetStack::BACnetAbstractSyntaxType DecodedListOf(std::initializer_list<const char*> hexes) {
    ZyrBACnetStack::BACnetAbstractSyntaxType value;
    for (const char* hex : hexes) {
        EXPECT_TRUE(value.InsertObjectAndTakeOwnership(new T(DecodedWhole<T>(hex))));
    }
    return value;
}

}  // namespace ZyrTest
