#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetObjectBase;
class BACnetFaultParameterFaultOutOfRangeValue;

// A numeric value of the out-of-range fault algorithm: a kind (the stack
// datatype Unsigned, INTEGER, REAL or Double) and a value of that kind.
// Values compare only within one kind; across kinds both comparisons are
// FALSE and logged.
class OutOfRangeValue {
    BACNET_LOG_CLASS(OutOfRangeValue)
public:
    OutOfRangeValue() = default;

    static constexpr bool IsNumericKind(std::uint8_t kind) {
        return kind == BACnetStackDatatype::kUnsignedInteger || kind == BACnetStackDatatype::kSignedInteger ||
               kind == BACnetStackDatatype::kReal || kind == BACnetStackDatatype::kDouble;
    }

    std::uint8_t GetKind() const { return kind_; }
    void SetUnsigned(std::uint32_t value);
    void SetInteger(std::int32_t value);
    void SetReal(float value);
    void SetDouble(double value);
    // The value 0, the kind kept.
    void ClearValue();

    // Takes the value and kind of `primitive`, an object of the numeric
    // datatype `kind`; false for another kind.
    bool SetFromPrimitive(std::uint8_t kind, const BACnetObjectBase& primitive);
    // A new primitive of the kind holding the value, owned by the caller;
    // null for a kind that is not numeric or when memory runs out.
    BACnetObjectBase* NewPrimitive() const;
    // Fills one end of the fault-out-of-range parameters with the value;
    // false for a kind that is not numeric.
    bool FillParameterValue(BACnetFaultParameterFaultOutOfRangeValue& parameter) const;

    bool operator<(const OutOfRangeValue& other) const;
    bool operator<=(const OutOfRangeValue& other) const;

private:
    // Whether both are of one kind; logged under `operatorName` when not.
    bool SameKind(const OutOfRangeValue& other, const char* operatorName) const;
    // `order` applied to the two values of the kind, which both have.
    template <class Order>
    bool Compare(const OutOfRangeValue& other, Order order) const {
        switch (kind_) {
            case BACnetStackDatatype::kUnsignedInteger:
                return order(unsigned_, other.unsigned_);
            case BACnetStackDatatype::kSignedInteger:
                return order(integer_, other.integer_);
            case BACnetStackDatatype::kReal:
                return order(real_, other.real_);
            case BACnetStackDatatype::kDouble:
                return order(double_, other.double_);
            default:
                return false;
        }
    }

    std::uint8_t kind_ = BACnetStackDatatype::kReal;
    std::uint32_t unsigned_ = 0;
    std::int32_t integer_ = 0;
    float real_ = 0.0F;
    double double_ = 0.0;
};

}  // namespace ZyrBACnetStack
