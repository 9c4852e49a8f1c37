#pragma once

#include "stack/datatypes/BACnetLoggedValueChoice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One element of the log-data list of a trend log multiple's log data: the
// value sampled from one monitored property, a CHOICE of boolean [0], real
// [1], enumerated [2], unsigned [3], signed [4], bit string [5] or NULL [6]
// value, the failure [7] met while reading it (an Error) or any value [8].
// See BACnetLoggedValueChoice.
class BACnetSingleLogData
    : public BACnetValue<BACnetSingleLogData, BACnetStackDatatype::kSingleLogData, BACnetLoggedValueChoice> {
    BACNET_LOG_CLASS(BACnetSingleLogData)
public:
    enum Choice : std::uint8_t {
        kBooleanValue = 0,
        kRealValue = 1,
        kEnumeratedValue = 2,
        kUnsignedValue = 3,
        kIntegerValue = 4,
        kBitstringValue = 5,
        kNullValue = 6,
        kFailure = 7,
        kAnyValue = 8,
    };

    BACnetSingleLogData();
    // The value a property read gave: a single boolean, real, enumerated,
    // unsigned, signed, bit string or NULL value becomes that arm, anything
    // else the any-value arm.
    explicit BACnetSingleLogData(const BACnetAbstractSyntaxType& value);
    // The error a property read gave.
    BACnetSingleLogData(std::uint32_t errorClass, std::uint32_t errorCode);
    BACnetSingleLogData(const BACnetSingleLogData& other) = default;
    BACnetSingleLogData& operator=(const BACnetSingleLogData& other) = default;
    ~BACnetSingleLogData() override = default;

    std::string GetName() const override { return "SingleLogData"; }

    bool SetBooleanValue(bool value) { return SetBoolean(kBooleanValue, value); }
    bool SetRealValue(float value) { return SetReal(kRealValue, value); }
    bool SetEnumeratedValue(std::uint32_t value) { return SetEnumerated(kEnumeratedValue, value); }
    bool SetUnsignedValue(std::uint32_t value) { return SetUnsigned(kUnsignedValue, value); }
    bool SetIntegerValue(std::int32_t value) { return SetInteger(kIntegerValue, value); }
    bool SetBitstringValue(const bool* bits, std::uint32_t bitCount) {
        return SetBitString(kBitstringValue, bits, bitCount);
    }
    bool SetNullValue() { return SetNull(kNullValue); }
    bool SetFailure(std::uint32_t errorClass, std::uint32_t errorCode) {
        return BACnetLoggedValueChoice::SetFailure(kFailure, errorClass, errorCode);
    }

private:
    static const Arms kArms;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetSingleLogData);

}  // namespace ZyrBACnetStack
