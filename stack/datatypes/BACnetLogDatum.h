#pragma once

#include "stack/datatypes/BACnetLoggedValueChoice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The log-datum of a trend log's BACnetLogRecord: a CHOICE of log-status
// [0] (a plain bit string), boolean [1], real [2], enumerated [3], unsigned
// [4], signed [5], bit string [6] or NULL [7] value, the failure [8] met
// while reading it (an Error), a time change [9] (a REAL) or any value [10].
// See BACnetLoggedValueChoice.
class BACnetLogDatum : public BACnetValue<BACnetLogDatum, BACnetStackDatatype::kLogDatum, BACnetLoggedValueChoice> {
    BACNET_LOG_CLASS(BACnetLogDatum)
public:
    enum Choice : std::uint8_t {
        kLogStatus = 0,
        kBooleanValue = 1,
        kRealValue = 2,
        kEnumeratedValue = 3,
        kUnsignedValue = 4,
        kIntegerValue = 5,
        kBitstringValue = 6,
        kNullValue = 7,
        kFailure = 8,
        kTimeChange = 9,
        kAnyValue = 10,
    };

    BACnetLogDatum();
    // The value a property read gave: a single boolean, real, enumerated,
    // unsigned, signed, bit string or NULL value becomes that arm (a real
    // never a time change, a bit string never a log status); anything else
    // the any-value arm.
    explicit BACnetLogDatum(const BACnetAbstractSyntaxType& value);
    // The error a property read gave.
    BACnetLogDatum(std::uint32_t errorClass, std::uint32_t errorCode);
    // `logDatumType` kRealValue or kTimeChange; any other leaves the datum
    // in its default state (logged).
    BACnetLogDatum(float value, std::uint8_t logDatumType);
    // `logDatumType` kLogStatus or kBitstringValue, `bits` one entry per bit,
    // bit 0 first; any other type leaves the datum in its default state
    // (logged).
    BACnetLogDatum(const bool* bits, std::uint32_t bitCount, std::uint8_t logDatumType);
    BACnetLogDatum(const BACnetLogDatum& other) = default;
    BACnetLogDatum& operator=(const BACnetLogDatum& other) = default;
    ~BACnetLogDatum() override = default;

    std::string GetName() const override { return "LogDatum"; }

    bool SetLogStatus(const bool* bits, std::uint32_t bitCount) { return SetBitString(kLogStatus, bits, bitCount); }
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
    bool SetTimeChange(float value) { return SetReal(kTimeChange, value); }

private:
    static const Arms kArms;
};

}  // namespace ZyrBACnetStack
