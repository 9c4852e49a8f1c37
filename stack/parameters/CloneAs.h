#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <memory>

namespace ZyrBACnetStack {

// A new copy of `source` made by its Clone, as the service base `Base`; null
// when the copy cannot be made or is not a `Base`. The caller owns the copy.
template <class Base>
Base* CloneAs(const BACnetObjectBase& source) {
    std::unique_ptr<BACnetObjectBase> copy(source.Clone());
    auto* typed = dynamic_cast<Base*>(copy.get());
    if (typed != nullptr) {
        copy.release();
    }
    return typed;
}

}  // namespace ZyrBACnetStack
