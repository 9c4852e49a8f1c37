#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One end of the normal range of fault-out-of-range (min-normal-value,
// max-normal-value): the CHOICE of an application-tagged REAL, Unsigned,
// Double or INTEGER. The member that is valid is the alternative it carries;
// a setter or Decode clears the other three. Decode reads the value alone,
// with its own tag, and refuses any other tag (reject reason 4).
class BACnetFaultParameterFaultOutOfRangeValue
    : public BACnetValue<BACnetFaultParameterFaultOutOfRangeValue,
                         BACnetStackDatatype::kFaultParameterFaultOutOfRangeValue> {
    BACNET_LOG_CLASS(BACnetFaultParameterFaultOutOfRangeValue)
public:
    BACnetFaultParameterFaultOutOfRangeValue();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same alternative with an equal value.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FaultOutOfRangeValue"; }
    // The chosen member as "Real", "Unsigned", "Double" or "Integer".
    bool GetElements(RenderableElementList& elements) const override;

    bool SetReal(float value);
    bool SetUnsigned(std::uint32_t value);
    bool SetDouble(double value);
    bool SetInteger(std::int32_t value);

    // The chosen member, still owned by the value; null when none is.
    const BACnetObjectBase* GetChosen() const;
    const BACnetPrimitiveREAL& GetReal() const { return real_; }
    const BACnetPrimitiveUINT& GetUnsigned() const { return unsigned_; }
    const BACnetPrimitiveDOUBLE& GetDouble() const { return double_; }
    const BACnetPrimitiveINT& GetInteger() const { return integer_; }

private:
    static constexpr std::size_t kMemberCount = 4;
    // The names of the members, in the order of Members().
    static constexpr const char* kMemberNames[kMemberCount] = {"real", "unsigned", "double", "integer"};
    static constexpr const char* kElementNames[kMemberCount] = {"Real", "Unsigned", "Double", "Integer"};

    // The members in the order of the alternatives.
    std::array<BACnetPrimitiveBase*, kMemberCount> Members() { return {&real_, &unsigned_, &double_, &integer_}; }
    std::array<const BACnetPrimitiveBase*, kMemberCount> Members() const {
        return {&real_, &unsigned_, &double_, &integer_};
    }
    // The index of the chosen member; kMemberCount when none is.
    std::size_t ChosenIndex() const;
    // Chooses `member` with `value`: the others are reset.
    template <class Member, class Value>
    bool Choose(Member& member, Value value) {
        Reset();
        SetValid(true);
        return member.SetValue(value);
    }

    BACnetPrimitiveREAL real_;
    BACnetPrimitiveUINT unsigned_;
    BACnetPrimitiveDOUBLE double_;
    BACnetPrimitiveINT integer_;
};

}  // namespace ZyrBACnetStack
