/*
 * Implements a number that carries its own BACnet datatype, used for the limits and readings of
 * the out-of-range fault algorithm. Each kind has its own field, and kind_ tells which one counts;
 * the setters change both together. Conversions to and from primitives and fault parameters, as
 * well as comparisons, go through that kind, so no value is ever converted from one numeric type
 * to another.
 */
#include "stack/events/OutOfRangeValue.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRangeValue.h"

#include <functional>
#include <new>

namespace ZyrBACnetStack {

// The fields of the other kinds keep their old contents, which does no harm as long as each reader
// goes by kind_.
void OutOfRangeValue::SetUnsigned(std::uint32_t value) {
    kind_ = BACnetStackDatatype::kUnsignedInteger;
    unsigned_ = value;
}

void OutOfRangeValue::SetInteger(std::int32_t value) {
    kind_ = BACnetStackDatatype::kSignedInteger;
    integer_ = value;
}

void OutOfRangeValue::SetReal(float value) {
    kind_ = BACnetStackDatatype::kReal;
    real_ = value;
}

void OutOfRangeValue::SetDouble(double value) {
    kind_ = BACnetStackDatatype::kDouble;
    double_ = value;
}

// All four fields are zeroed so that the result is 0 whichever kind is current; kind_ itself is
// not touched.
void OutOfRangeValue::ClearValue() {
    unsigned_ = 0;
    integer_ = 0;
    real_ = 0.0F;
    double_ = 0.0;
}

// The casts trust `kind`, so the caller must pass the datatype the primitive really has. With a
// kind that is not numeric, the value and kind held before stay as they were.
bool OutOfRangeValue::SetFromPrimitive(std::uint8_t kind, const BACnetObjectBase& primitive) {
    switch (kind) {
        case BACnetStackDatatype::kUnsignedInteger:
            SetUnsigned(static_cast<const BACnetPrimitiveUINT&>(primitive).GetValue());
            return true;
        case BACnetStackDatatype::kSignedInteger:
            SetInteger(static_cast<const BACnetPrimitiveINT&>(primitive).GetValue());
            return true;
        case BACnetStackDatatype::kReal:
            SetReal(static_cast<const BACnetPrimitiveREAL&>(primitive).GetValue());
            return true;
        case BACnetStackDatatype::kDouble:
            SetDouble(static_cast<const BACnetPrimitiveDOUBLE&>(primitive).GetValue());
            return true;
        default:
            return false;
    }
}

// The null default can be reached only with a kind_ outside the four; the setters do not produce
// one, and the initial kind is REAL.
BACnetObjectBase* OutOfRangeValue::NewPrimitive() const {
    switch (kind_) {
        case BACnetStackDatatype::kUnsignedInteger:
            return new (std::nothrow) BACnetPrimitiveUINT(unsigned_);
        case BACnetStackDatatype::kSignedInteger:
            return new (std::nothrow) BACnetPrimitiveINT(integer_);
        case BACnetStackDatatype::kReal:
            return new (std::nothrow) BACnetPrimitiveREAL(real_);
        case BACnetStackDatatype::kDouble:
            return new (std::nothrow) BACnetPrimitiveDOUBLE(double_);
        default:
            return nullptr;
    }
}

bool OutOfRangeValue::FillParameterValue(BACnetFaultParameterFaultOutOfRangeValue& parameter) const {
    switch (kind_) {
        case BACnetStackDatatype::kUnsignedInteger:
            return parameter.SetUnsigned(unsigned_);
        case BACnetStackDatatype::kSignedInteger:
            return parameter.SetInteger(integer_);
        case BACnetStackDatatype::kReal:
            return parameter.SetReal(real_);
        case BACnetStackDatatype::kDouble:
            return parameter.SetDouble(double_);
        default:
            return false;
    }
}

// Unsigned 5 and REAL 5.0 are refused rather than converted, and the log names the operator that
// was called.
bool OutOfRangeValue::SameKind(const OutOfRangeValue& other, const char* operatorName) const {
    if (kind_ == other.kind_) {
        return true;
    }
    BACNET_LOG_ERROR_IN(operatorName,
                        "OutOfRangeValue::%s called with mismatched datatypes lhs=[%u] rhs=[%u] - refusing to compare",
                        operatorName, static_cast<unsigned>(kind_), static_cast<unsigned>(other.kind_));
    return false;
}

// SameKind runs first because Compare reads the field of this object's kind in both values. Across
// kinds, both operators give false, so a false `a < b` does not prove `b <= a`.
bool OutOfRangeValue::operator<(const OutOfRangeValue& other) const {
    return SameKind(other, "operator<") && Compare(other, std::less<>());
}

bool OutOfRangeValue::operator<=(const OutOfRangeValue& other) const {
    return SameKind(other, "operator<=") && Compare(other, std::less_equal<>());
}

}  // namespace ZyrBACnetStack
