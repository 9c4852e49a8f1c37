#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstdint>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

// Base of a class whose Clone is a plain copy of itself: Clone returns a
// heap copy of the `Derived` object made by its copy constructor, owned by
// the caller, as the pointer type that `Base`'s Clone returns; null when
// memory runs out. A copy that can fail clones as it copies. `Base` is the
// class `Derived` would otherwise derive from; its constructors are
// inherited.
template <class Derived, class Base>
class BACnetCloneable : public Base {
public:
    using Base::Base;
    using CloneResult = decltype(std::declval<const Base&>().Clone());

    CloneResult Clone() const override { return new (std::nothrow) Derived(static_cast<const Derived&>(*this)); }
};

// The type code `kCode` of a class of the hierarchy of `Base`, through the
// hierarchy's getter: for the value classes GetDatatype and kDatatype.
// Another hierarchy specializes it beside its root class.
template <class Base, std::uint8_t kCode>
class BACnetTypeCode : public Base {
public:
    static constexpr std::uint8_t kDatatype = kCode;

    using Base::Base;

    std::uint8_t GetDatatype() const override { return kCode; }
};

// Base of a class of type code `kCode` (a value's datatype, a network layer
// message's type) whose Clone is a plain copy: supplies Clone (see
// BACnetCloneable) and the type code's getter (see BACnetTypeCode).
template <class Derived, std::uint8_t kCode, class Base = BACnetObjectBase>
class BACnetValue : public BACnetCloneable<Derived, BACnetTypeCode<Base, kCode>> {
public:
    using BACnetCloneable<Derived, BACnetTypeCode<Base, kCode>>::BACnetCloneable;
};

}  // namespace ZyrBACnetStack
