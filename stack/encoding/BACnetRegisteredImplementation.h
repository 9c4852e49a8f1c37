#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// The one implementation of `Interface` that a higher layer registers for a
// lower one to call, and the fallback that answers until it does. Register
// takes the first implementation offered; the same one again is accepted,
// any other refused (logged). Get never returns null.
template <class Interface>
class BACnetRegisteredImplementation {
    BACNET_LOG_CLASS(BACnetRegisteredImplementation)
public:
    constexpr explicit BACnetRegisteredImplementation(const Interface& fallback) : fallback_(&fallback) {}

    bool Register(const Interface* implementation) {
        if (implementation == nullptr) {
            BACNET_LOG_ERROR("no implementation to register");
            return false;
        }
        if (registered_ != nullptr && registered_ != implementation) {
            BACNET_LOG_ERROR("another implementation is registered already");
            return false;
        }
        registered_ = implementation;
        return true;
    }

    const Interface& Get() const { return registered_ != nullptr ? *registered_ : *fallback_; }

private:
    const Interface* fallback_;
    const Interface* registered_ = nullptr;
};

}  // namespace ZyrBACnetStack
