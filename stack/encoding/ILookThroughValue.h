#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetObjectBase;

// A value that wraps one value of another datatype and that the holder of a
// value of any datatype looks through when it is asked for a datatype: the
// priority value (datatype 114) implements it beside BACnetObjectBase.
class ILookThroughValue {
public:
    // The datatype of the wrapped value; 255 when there is none.
    virtual std::uint8_t GetDatatypeOfValue() const = 0;
    // The wrapped value, still owned by the wrapper; null when there is none.
    virtual BACnetObjectBase* GetValue() const = 0;

protected:
    ILookThroughValue() = default;
    ILookThroughValue(const ILookThroughValue&) = default;
    ILookThroughValue& operator=(const ILookThroughValue&) = default;
    ~ILookThroughValue() = default;
};

}  // namespace ZyrBACnetStack
