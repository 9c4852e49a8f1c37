#include "stack/datatypes/BACnetLogDatum.h"

#include "stack/encoding/DebugMessage.h"

#include <iterator>

namespace ZyrBACnetStack {

namespace {

using Kind = BACnetLoggedValueChoice::ArmKind;

constexpr BACnetLoggedValueChoice::Arm kArmTable[] = {
    {Kind::kBitString, false, "LogStatus", "could not get logStatus for encoding", "failed to encode logStatus",
     "failed to decode the log status", "failed to extract bitstring from log status", "failed to set the log status",
     "failed to insert a log status as a log datum"},
    {Kind::kBoolean, true, "BooleanValue", "could not get booleanValue for encoding", "failed to encode booleanValue",
     "failed to decode the boolean value", nullptr, "failed to set the boolean value",
     "failed to insert a boolean value as a log datum"},
    {Kind::kReal, true, "RealValue", "could not get realValue for encoding", "failed to encode realValue",
     "failed to decode the real value", nullptr, "failed to set the real value",
     "failed to insert a real value as a log datum"},
    {Kind::kEnumerated, true, "EnumeratedValue", "could not get enumeratedValue for encoding",
     "failed to encode enumeratedValue", "failed to decode the enumerated value", nullptr,
     "failed to set the enumerated value", "failed to insert an enumerated value as a log datum"},
    {Kind::kUnsigned, true, "UnsignedValue", "could not get unsignedValue for encoding",
     "failed to encode unsignedValue", "failed to decode the unsigned value", nullptr,
     "failed to set the unsigned value", "failed to insert an unsigned value as a log datum"},
    {Kind::kInteger, true, "IntegerValue", "could not get integerValue for encoding", "failed to encode integerValue",
     "failed to decode the integer value", nullptr, "failed to set the integer value",
     "failed to insert an integer value as a log datum"},
    {Kind::kBitString, true, "BitstringValue", "could not get bitstringValue for encoding",
     "failed to encode bitstringValue", "failed to decode the bitstring value",
     "failed to extract bitstring from bitstring value", "failed to set the bitstring value",
     "failed to insert a bitstring value as a log datum"},
    {Kind::kNull, true, "NullValue", "could not get nullValue for encoding", "failed to encode nullValue",
     "failed to decode the null value", nullptr, "failed to set the null value",
     "failed to insert a null value as a log datum"},
    {Kind::kFailure, false, "Failure", "could not get failure for encoding", "failed to encode failure",
     "failed to decode the failure", nullptr, "failed to set the failure", "failed to insert a failure as a log datum"},
    {Kind::kReal, false, "TimeChange", "could not get timeChange for encoding", "failed to encode timeChange",
     "failed to decode the time change", nullptr, "failed to set the time change",
     "failed to insert a time change as a log datum"},
    {Kind::kAny, false, "AnyValue", nullptr, "failed to encode anyValue", "failed to decode any value", nullptr,
     nullptr, nullptr},
};

static_assert(std::size(kArmTable) == BACnetLogDatum::kAnyValue + 1);

}  // namespace

const BACnetLoggedValueChoice::Arms BACnetLogDatum::kArms = {kArmTable, std::size(kArmTable), kLogScope,
                                                             "Invalid BACnetLogDatum object"};

BACnetLogDatum::BACnetLogDatum() : BACnetValue(kArms) {}

BACnetLogDatum::BACnetLogDatum(const BACnetAbstractSyntaxType& value) : BACnetLogDatum() {
    TakeGivenValue(value);
}

BACnetLogDatum::BACnetLogDatum(std::uint32_t errorClass, std::uint32_t errorCode) : BACnetLogDatum() {
    if (!SetFailure(errorClass, errorCode)) {
        BACNET_LOG_ERROR("failed to set failure");
    }
}

BACnetLogDatum::BACnetLogDatum(float value, std::uint8_t logDatumType) : BACnetLogDatum() {
    if (logDatumType == kRealValue) {
        if (!SetRealValue(value)) {
            BACNET_LOG_ERROR("failed to set real value");
        }
    } else if (logDatumType == kTimeChange) {
        if (!SetTimeChange(value)) {
            BACNET_LOG_ERROR("failed to set time change");
        }
    } else {
        BACNET_LOG_ERROR("invalid logDatumType for real value, need either realValue or timeChange");
    }
}

BACnetLogDatum::BACnetLogDatum(const bool* bits, std::uint32_t bitCount, std::uint8_t logDatumType) : BACnetLogDatum() {
    if (logDatumType == kLogStatus) {
        if (!SetLogStatus(bits, bitCount)) {
            BACNET_LOG_ERROR("failed to set log status");
        }
    } else if (logDatumType == kBitstringValue) {
        if (!SetBitstringValue(bits, bitCount)) {
            BACNET_LOG_ERROR("failed to set bitstring value");
        }
    } else {
        BACNET_LOG_ERROR("invalid logDatumType for bitstring value, need either logStatus or bitstringValue");
    }
}

}  // namespace ZyrBACnetStack
