#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetValue.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

// What the primitives that hold one scalar (BOOLEAN, Unsigned, Signed, REAL,
// Double) share: the value member, Clone and the datatype (BACnetValue),
// Reset to the datatype's application tag with a zero value, comparison of
// datatype and value, and the "value" attribute. `Derived` adds its codec
// and its texts.
template <typename Derived, typename Value, std::uint8_t kDatatype>
class BACnetPrimitiveScalar : public BACnetValue<Derived, kDatatype, BACnetPrimitiveBase> {
public:
    Value GetValue() const { return value_; }

    void Reset() override {
        BACnetPrimitiveBase::Reset();
        this->tag_.SetTagNumber(kDatatype);
        value_ = Value{};
    }
    // The same datatype and the same value; tags and valid flags are not
    // compared. A NaN equals a NaN, so that a value is equal to its copy.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const Derived*>(other);
        return same != nullptr && other->GetDatatype() == kDatatype && IsSameValue(same->GetValue(), value_);
    }
    bool GetAttributes(RenderableAttributes& attributes) const override {
        return this->GetAttributesWithValue(attributes);
    }

protected:
    BACnetPrimitiveScalar() { BACnetPrimitiveScalar::Reset(); }

    static bool IsSameValue(Value a, Value b) {
        if constexpr (std::is_floating_point_v<Value>) {
            if (std::isnan(a) && std::isnan(b)) {
                return true;
            }
        }
        return a == b;
    }

    Value value_{};
};

}  // namespace ZyrBACnetStack
