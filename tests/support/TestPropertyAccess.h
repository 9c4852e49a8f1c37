#pragma once

#include "stack/services/BACnetDBPropertyAccessBinding.h"

namespace ZyrTest {

// The property access a stack instance hands its database, for the tests
// and benchmarks that make a database or a device without one: one binding
// for the whole program, which never goes.
inline const ZyrBACnetStack::BACnetDBPropertyAccess& TestPropertyAccess() {
    static constexpr ZyrBACnetStack::BACnetDBPropertyAccessBinding kBinding{};
    return kBinding;
}

}  // namespace ZyrTest
